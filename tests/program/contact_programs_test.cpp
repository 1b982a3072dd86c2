// voxtrel-import and voxtrel-export as built, run as a user runs them: the
// lists in the folder VOXTREL_DIR names, as for voxtrel, and the files
// named on the command line taken from the current directory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vox::test {
namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

// program run in dir with the variables env (name to value) added to the
// test's; standard output goes to "out" there.
Outcome RunIn(const char* program, const std::filesystem::path& dir,
              const std::map<std::string, std::string>& env, const std::vector<std::string>& args) {
  TempDir logs;
  const std::string err = (logs / "err").string();
  const std::string out = (dir / "out").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  variables.reserve(env.size());
  for (const auto& [name, value] : env)
    variables.push_back(std::string(name).append("=").append(value));
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("VOXTREL_DIR=", 0) != 0) variables.emplace_back(*e);
  std::vector<char*> envp;
  envp.reserve(variables.size() + 1);
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  Outcome run;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = logs.Read("err");
  return run;
}

TEST(ContactPrograms, TheListsAreInTheFolderVoxtrelDirNames) {
  TempDir lists, work;
  work.Write("one.vcf", "BEGIN:VCARD\r\nFN:Imported\r\nTEL:555-0200\r\nEND:VCARD\r\n");
  const std::map<std::string, std::string> dir{{"VOXTREL_DIR", lists.path().string()}};

  Outcome imported = RunIn(VOXTREL_IMPORT, work.path(), dir, {"one.vcf", "friends"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(lists.Read("friends.lst").find("Imported"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(work / "friends.lst"));

  Outcome exported = RunIn(VOXTREL_EXPORT, work.path(), dir, {"friends", "back.vcf"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(work.Read("back.vcf").find("FN:Imported"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(lists / "back.vcf"));

  // Without it, the current directory, as before.
  ASSERT_EQ(RunIn(VOXTREL_IMPORT, work.path(), {}, {"one.vcf", "here"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(work / "here.lst"));
}

TEST(ContactPrograms, AVoxtrelDirThatIsNoFolderEndsWithAMessage) {
  TempDir work;
  work.Write("one.vcf", "BEGIN:VCARD\r\nFN:Imported\r\nTEL:555-0200\r\nEND:VCARD\r\n");
  const std::string missing = (work / "missing").string();
  for (const char* program : {VOXTREL_IMPORT, VOXTREL_EXPORT}) {
    SCOPED_TRACE(program);
    const std::vector<std::string> args = program == std::string(VOXTREL_IMPORT)
                                              ? std::vector<std::string>{"one.vcf", "friends"}
                                              : std::vector<std::string>{"friends"};
    Outcome run = RunIn(program, work.path(), {{"VOXTREL_DIR", missing}}, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot work in the folder VOXTREL_DIR names, \"" + missing +
                           "\": No such file or directory"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(missing));
    // --help is answered all the same, and names the variable.
    Outcome help = RunIn(program, work.path(), {{"VOXTREL_DIR", missing}}, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(work.Read("out").find("Environment: VOXTREL_DIR"), std::string::npos);
  }
}

// The messages are in the character set of the user's locale: a name the
// set lacks a letter of is transliterated, one it has is in its own bytes.
TEST(ContactPrograms, MessagesFollowTheLocalesCharacterSet) {
  TempDir work, locales;
  const std::string latin1 = "en_US.ISO-8859-1";
  const std::string make =
      "localedef -i en_US -f ISO-8859-1 " + (locales / latin1).string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "localedef could not make an ISO-8859-1 locale";
  // "Zoë" (code page 437 0x89), a number of a macro that cannot be expanded
  // without the settings: a warning that names her.
  auto padded = [](std::string text, size_t width) {
    return text.append(width - text.size(), ' ');
  };
  work.Write("zoe.lst", padded("Zo\x89", 36) + " 0\r\n" + padded("", 60) + "\r\n" +
                            padded("A555", 60) + "\r\n");
  struct Case {
    std::string locale;
    std::string named;
  };
  const Case cases[] = {
      {"C.UTF-8", "Zo\xC3\xAB: the number"},
      {"C", "Zoe: the number"},
      {latin1, "Zo\xEB: the number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    Outcome run = RunIn(VOXTREL_EXPORT, work.path(),
                        {{"LC_ALL", c.locale}, {"LOCPATH", locales.path().string()}},
                        {"--force", "zoe", "zoe.vcf"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.rfind("voxtrel-export: " + c.named, 0), 0u) << run.err;
    EXPECT_NE(work.Read("zoe.vcf").find("FN:Zo\xC3\xAB"), std::string::npos);  // the file is UTF-8
  }
}

}  // namespace
}  // namespace vox::test
