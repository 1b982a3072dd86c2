// The export as two other programs read it: python3-vobject with its
// validation, and abook's --convert. Each test is skipped only when its
// reader is not installed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "contacts/export_command.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

namespace fs = std::filesystem;

// program found on PATH, as a shell would find it.
std::optional<std::string> OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

std::string Entry(const std::string& name, const std::string& note, const std::string& number) {
  return name + std::string(36 - name.size(), ' ') + " 0\r\n" + note +
         std::string(60 - note.size(), ' ') + "\r\n" + number + "\r\n";
}

// A list of the numbers that are hard to read: macro letters, pauses, the
// bar, the tone switch, blanks, types in the notes; and texts with a comma,
// a semicolon and letters beyond ASCII.
const std::string kList =
    Entry("Ana Ruiz", "mobile: after 6, not before; thanks", "555-0100") +
    Entry("Bob O'Neil", "work", "T9,1-800-555-0199") +
    Entry("Caf\x82 M\x81ller", "home", "(555) 010 0102") + Entry("Voicemail", "", "*86~~|1234#") +
    Entry("Fax Machine", "work fax", "555-0103") + Entry("Via Macro", "", "A555-0104");

// The list exported in a fresh folder whose settings give macro A (as a
// vCard file unless another format is asked for).
std::string ExportedCards(const TempDir& dir, const std::string& format = "--vcard") {
  dir.Write("l.lst", kList);
  std::string settings;
  const char* lines[22] = {"1", "2400", "", "T", "2", "ATZ", "ATH0", "",  "1-800-", "", "",
                           "",  "",     "", "",  "",  "",    "",     "5", "",       "", ""};
  for (const char* line : lines) settings += std::string(line) + "\r\n";
  settings += " 0 \r\n 0 \r\n 0 \r\n";
  dir.Write("vxtr.cnf", settings);
  std::ostringstream out, err;
  EXPECT_EQ(RunExport({format, "L", "out.vcf"}, dir.path(), out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  return dir.Read("out.vcf");
}

// A python3 that has vobject: the system's, where the Debian package puts
// it, or the first on PATH.
std::optional<std::string> PythonWithVobject(const fs::path& dir) {
  std::vector<std::string> candidates = {"/usr/bin/python3"};
  if (std::optional<std::string> onPath = OnPath("python3")) candidates.push_back(*onPath);
  for (const std::string& python : candidates) {
    if (fs::exists(python) && RunChild(python, {"-c", "import vobject"}, dir).exitCode == 0)
      return python;
  }
  return std::nullopt;
}

TEST(ExportReaders, Python3VobjectValidatesEveryCardAndReadsItsNumbers) {
  TempDir dir;
  ExportedCards(dir);
  const std::optional<std::string> found = PythonWithVobject(dir.path());
  if (!found) GTEST_SKIP() << "python3-vobject is not installed";
  const std::string& python = *found;
  const char* script =
      "import vobject\n"
      "for card in vobject.readComponents(open('out.vcf', encoding='utf-8').read(), "
      "validate=True):\n"
      "    card.validate(raiseException=True)\n"
      "    tel = card.contents.get('tel', [])\n"
      "    print(card.fn.value, '|', ' '.join(t.value + '/' + ','.join(t.params.get('TYPE', [])) "
      "for t in tel))\n";
  ChildResult read = RunChild(python, {"-c", script}, dir.path());
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out,
            "Ana Ruiz | 555-0100/VOICE,CELL\n"
            "Bob O'Neil | 9p1-800-555-0199/VOICE,WORK\n"
            "Caf\xC3\xA9 M\xC3\xBCller | (555) 010 0102/VOICE,HOME\n"
            "Voicemail | *86ppw1234#/\n"
            "Fax Machine | 555-0103/FAX\n"
            "Via Macro | 1-800-555-0104/\n");
}

// abook reads every number of the vCard export, and of the export in its
// own format, under the key its type gives (read back as abook's address
// book and as abook's vCard: it converts into another format only).
TEST(ExportReaders, AbookReadsEveryNumberBack) {
  std::optional<std::string> abook = OnPath("abook");
  if (!abook) GTEST_SKIP() << "abook is not installed";
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> read;
  };
  const std::string cafeCard =
      "FN:Caf\xC3\xA9 M\xC3\xBCller\r\nN:M\xC3\xBCller;Caf\xC3\xA9\r\nTEL;HOME:(555) 010 0102\r\n";
  const Case cases[] = {
      {"vcard",
       "abook",
       {"name=Ana Ruiz\nmobile=555-0100\n", "name=Bob O'Neil\nworkphone=9p1-800-555-0199\n",
        "name=Caf\xC3\xA9 M\xC3\xBCller\nphone=(555) 010 0102\n",
        "name=Voicemail\nphone=*86ppw1234#\n", "name=Fax Machine\nfax=555-0103\n",
        "name=Via Macro\nphone=1-800-555-0104\n"}},
      {"abook",
       "vcard",
       {"FN:Ana Ruiz\r\nN:Ruiz;Ana\r\nTEL;CELL:555-0100\r\n", "TEL;WORK:9p1-800-555-0199\r\n",
        cafeCard, "FN:Voicemail\r\nN:Voicemail;Voicemail\r\nTEL;HOME:*86ppw1234#\r\n",
        "TEL;FAX:555-0103\r\n", "FN:Via Macro\r\nN:Macro;Via\r\nTEL;HOME:1-800-555-0104\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    TempDir dir;
    ExportedCards(dir, std::string("--") + c.from);
    ChildResult read = RunChild(*abook,
                                {"--convert", "--informat", c.from, "--infile", "out.vcf",
                                 "--outformat", c.to, "--outfile", "back"},
                                dir.path());
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const std::string back = dir.Read("back");
    for (const std::string& text : c.read)
      EXPECT_NE(back.find(text), std::string::npos) << text << "\nin\n" << back;
  }
}

}  // namespace
}  // namespace vox::test
