// voxtrel-import, the real program, reading address books from a real
// CardDAV server (Radicale on a loopback port, its storage filled by the
// test) and the same cards as a folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "carddav/faulty_proxy.h"
#include "carddav/radicale_server.h"
#include "phonelist/phone_list.h"
#include "support/child_process.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

namespace fs = std::filesystem;

std::string Card(const std::string& uid, const std::string& name, const std::string& tel) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name +
         ";;;;\r\nTEL;TYPE=CELL:" + tel + "\r\nEND:VCARD\r\n";
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// count cards in book, as Radicale keeps them: one file per card.
void FillBook(const fs::path& book, int count) {
  for (int i = 1; i <= count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", i);
    WriteFile(book / ("card-" + std::string(number) + ".vcf"),
              Card("uid-" + std::string(number), "Person " + std::string(number),
                   "+1 555 " + std::string(number)));
  }
}

class CardDavImport : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work);
    fs::create_directories(home);
    // The import reads ~/.netrc: this test's own.
    ::setenv("HOME", home.c_str(), 1);
  }

  // The import's report, without the progress lines a server slow under
  // the test machine's load may bring (their form: transfer_progress_test).
  ChildResult Import(const std::vector<std::string>& args) {
    ChildResult run = RunChild(VOXTREL_IMPORT, args, work);
    std::istringstream lines(run.err);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
      if (line.find(" KiB received in ") == std::string::npos) kept += line + "\n";
    }
    run.err = kept;
    return run;
  }

  void Netrc(const std::string& user, const std::string& password) {
    WriteFile(home / ".netrc", "machine 127.0.0.1 login " + user + " password " + password + "\n");
    fs::permissions(home / ".netrc", fs::perms::owner_read | fs::perms::owner_write);
  }

  PhoneList List(const std::string& name) {
    PhoneList list;
    list.baseName = name;
    EXPECT_EQ(ReadPhoneList(list, work), ListRead::Read) << name;
    return list;
  }

  TempDir dir;
  const fs::path work = dir.path() / "work";
  const fs::path home = dir.path() / "home";
};

// From the server's address alone the import finds the user's books
// (.well-known/carddav, the principal, its address book home) and reads
// every one, as from the principal's own URL; another user's book is not
// the user's to read.
TEST_F(CardDavImport, DiscoveryFromTheServersAddressReadsEveryBookOfTheUser) {
  RadicaleServer server(dir.path() / "server", {.user = "alice", .password = "s3cret"});
  WriteFile(server.AddBook("alice", "contacts") / "a.vcf", Card("a", "Ann", "555-0101"));
  WriteFile(server.AddBook("alice", "contacts") / "b.vcf", Card("b", "Bob", "555-0102"));
  WriteFile(server.AddBook("alice", "family") / "m.vcf", Card("m", "Mum", "555-0103"));
  WriteFile(server.AddBook("bob", "contacts") / "x.vcf", Card("x", "Xavier", "555-0109"));
  ASSERT_EQ(server.Start(), "");
  Netrc("alice", "s3cret");

  // The server's address, and the user's own folder (the principal).
  for (const char* path : {"/", "/alice/"}) {
    SCOPED_TRACE(path);
    fs::remove(work / "FRIENDS.lst");
    ChildResult run = Import({server.Url(path), "FRIENDS"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "FRIENDS.lst: 3 entries\n");
    EXPECT_EQ(run.err, "");
    PhoneList list = List("FRIENDS");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.entries[0].name, "Ann");
    EXPECT_EQ(list.entries[1].name, "Bob");
    EXPECT_EQ(list.entries[2].name, "Mum");
    EXPECT_EQ(list.entries[2].sourceId, "m");
  }
}

// A refused password ends the import with the URL and the server's answer,
// and no list is written; so does a user the server does not know.
TEST_F(CardDavImport, AWrongPasswordIsNamedWithTheUrlAndTheStatusAndWritesNothing) {
  RadicaleServer server(dir.path() / "server", {.user = "alice", .password = "s3cret"});
  WriteFile(server.AddBook("alice", "contacts") / "a.vcf", Card("a", "Ann", "555-0101"));
  ASSERT_EQ(server.Start(), "");
  for (const char* user : {"alice", "mallory"}) {
    SCOPED_TRACE(user);
    Netrc(user, "wrong");
    const std::string url = server.Url("/alice/contacts/");
    ChildResult run = Import({url, "FRIENDS"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "voxtrel-import: " + url +
                           ": HTTP 401 Unauthorized (the user name or password was refused); "
                           "nothing written\n");
    EXPECT_FALSE(fs::exists(work / "FRIENDS.lst"));
  }
}

// A thousand cards come in whole (over 300: in parts), and the same cards
// read as a folder (Radicale's storage is one, as a synchroniser's is) give
// the same lists.
TEST_F(CardDavImport, AThousandCardBookGivesWhatTheSameCardsAsAFolderGive) {
  RadicaleServer server(dir.path() / "server");
  const fs::path book = server.AddBook("alice", "contacts");
  FillBook(book, 1000);
  ASSERT_EQ(server.Start(), "");

  ChildResult run = Import({"--split", server.Url("/alice/contacts/"), "BOOK"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "BOOK1.lst: 300 entries, Person 0001 to Person 0300\n"
            "BOOK2.lst: 300 entries, Person 0301 to Person 0600\n"
            "BOOK3.lst: 300 entries, Person 0601 to Person 0900\n"
            "BOOK4.lst: 100 entries, Person 0901 to Person 1000\n");
  EXPECT_EQ(List("BOOK4").entries.back().number, "001-555-1000");

  run = Import({"--split", book.string(), "FOLDER"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (int part = 1; part <= 4; ++part) {
    const std::string n = std::to_string(part);
    EXPECT_EQ(ReadFile(work / ("FOLDER" + n + ".lst")), ReadFile(work / ("BOOK" + n + ".lst")))
        << part;
  }
}

// A card changed on the server: --update brings the entry's name and number
// up to date and keeps what the list added (note, calls, place); a second
// run has nothing to do.
TEST_F(CardDavImport, ACardChangedOnTheServerIsUpdatedInTheListKeepingItsOwnData) {
  RadicaleServer server(dir.path() / "server");
  const fs::path book = server.AddBook("alice", "contacts");
  FillBook(book, 3);
  ASSERT_EQ(server.Start(), "");
  const std::string url = server.Url("/alice/contacts/");
  ASSERT_EQ(Import({url, "FRIENDS"}).exitCode, 0);
  PhoneList list = List("FRIENDS");
  list.entries[1].note = "rings back on Fridays" + std::string(39, ' ');
  list.entries[1].calls = 7;
  WritePhoneList(list, work);

  WriteFile(book / "card-0002.vcf", Card("uid-0002", "Person Two", "+1 555 0222"));
  WriteFile(book / "card-0004.vcf", Card("uid-0004", "Person 0004", "+1 555 0004"));
  ChildResult run = Import({"--update", url, "FRIENDS"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS.lst: 4 entries (1 updated, 1 added)\n");
  list = List("FRIENDS");
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.entries[1].name, "Person Two");
  EXPECT_EQ(list.entries[1].number, "001-555-0222");
  EXPECT_EQ(list.entries[1].calls, 7);
  EXPECT_EQ(list.entries[1].note.substr(0, 21), "rings back on Fridays");
  EXPECT_EQ(list.entries[3].name, "Person 0004");

  const std::string written = ReadFile(work / "FRIENDS.lst");
  run = Import({"--update", url, "FRIENDS"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS.lst: 4 entries, up to date; nothing written\n");
  EXPECT_EQ(ReadFile(work / "FRIENDS.lst"), written);
}

// A server that stops in the middle of its answer: the import says where
// and why (curl's reason), and writes nothing, not the cards that came.
TEST_F(CardDavImport, AServerThatStopsMidTransferIsNamedAndNothingIsWritten) {
  RadicaleServer server(dir.path() / "server");
  FillBook(server.AddBook("alice", "contacts"), 1000);
  ASSERT_EQ(server.Start(), "");
  FaultyProxy proxy(server.Port(), {.cutAfter = 40000});
  const std::string url = "http://127.0.0.1:" + std::to_string(proxy.Port()) + "/alice/contacts/";
  ChildResult run = Import({url, "FRIENDS"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("voxtrel-import: " + url + ": transfer closed with ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("; nothing written\n"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(work / "FRIENDS.lst"));
}

// A server without the REPORT: the book is listed with PROPFIND and each
// card fetched with GET, and gives the same list.
TEST_F(CardDavImport, AServerWithoutReportIsListedAndEachCardFetched) {
  RadicaleServer server(dir.path() / "server");
  FillBook(server.AddBook("alice", "contacts"), 5);
  ASSERT_EQ(server.Start(), "");
  ASSERT_EQ(Import({server.Url("/alice/contacts/"), "DIRECT"}).exitCode, 0);
  FaultyProxy proxy(server.Port(), {.refuseReport = true});
  ChildResult run =
      Import({"http://127.0.0.1:" + std::to_string(proxy.Port()) + "/alice/contacts/", "LISTED"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "LISTED.lst: 5 entries\n");
  EXPECT_EQ(proxy.RefusedReports(), 1);
  EXPECT_EQ(ReadFile(work / "LISTED.lst"), ReadFile(work / "DIRECT.lst"));
}

// TLS is verified: a server whose certificate the system does not trust is
// refused with curl's reason, unless --cacert names it.
TEST_F(CardDavImport, TheServersCertificateIsVerifiedAgainstTheSystemsOrTheNamedOnes) {
  const fs::path key = dir.path() / "key.pem", certificate = dir.path() / "cert.pem";
  ChildResult made = RunChild("/usr/bin/openssl",
                              {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                               key.string(), "-out", certificate.string(), "-days", "2", "-subj",
                               "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                              dir.path());
  ASSERT_EQ(made.exitCode, 0) << made.err;
  RadicaleServer server(dir.path() / "server",
                        {.certificate = certificate.string(), .key = key.string()});
  FillBook(server.AddBook("alice", "contacts"), 2);
  ASSERT_EQ(server.Start(), "");
  const std::string url = server.Url("/alice/contacts/");
  ASSERT_EQ(url.rfind("https://", 0), 0u);

  ChildResult run = Import({url, "FRIENDS"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("voxtrel-import: " + url + ": SSL certificate problem: ", 0), 0u)
      << run.err;
  EXPECT_FALSE(fs::exists(work / "FRIENDS.lst"));

  run = Import({"--cacert", certificate.string(), url, "FRIENDS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS.lst: 2 entries\n");
}

// --user: the password is asked on the terminal, not shown while typed, and
// never put in a file; the terminal's modes come back after it, also when
// Ctrl-C ends the import at the question.
TEST_F(CardDavImport, UserAsksThePasswordOnTheTerminalWithoutEchoingIt) {
  RadicaleServer server(dir.path() / "server", {.user = "alice", .password = "s3cret"});
  FillBook(server.AddBook("alice", "contacts"), 2);
  ASSERT_EQ(server.Start(), "");
  const std::string url = server.Url("/alice/contacts/");
  struct Case {
    const char* typed;
    bool interrupted;  // Ctrl-C instead of Enter
    int exitCode;
  };
  const Case cases[] = {{"s3cret", false, 0}, {"guess", false, 1}, {"s3c", true, SIGINT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::remove(work / "FRIENDS.lst");
    PtyTerminal terminal;
    const std::string modes = terminal.Modes();
    const std::string workDir = work.string();
    terminal.Start({{"TERM", "xterm-256color"}}, [workDir, url](int) {
      if (::chdir(workDir.c_str()) != 0) return 126;
      ::execl(VOXTREL_IMPORT, "voxtrel-import", "--user", "alice", url.c_str(), "FRIENDS",
              static_cast<char*>(nullptr));
      return 127;
    });
    const std::string prompt = "Password for alice at 127.0.0.1: ";
    ASSERT_TRUE(terminal.PumpUntil([&] {
      return terminal.TextAt({1, 1}, static_cast<int>(prompt.size())) == prompt;
    }));
    terminal.Send(std::string(c.typed) + (c.interrupted ? "\x03" : "\r"));
    std::optional<PtyTerminal::Ending> end = terminal.WaitForEnd(20000);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exited, !c.interrupted);
    EXPECT_EQ(end->code, c.exitCode);
    EXPECT_EQ(terminal.OutputFrom(0).find(c.typed), std::string::npos) << "echoed";
    EXPECT_EQ(terminal.Modes(), modes);
    EXPECT_EQ(fs::exists(work / "FRIENDS.lst"), c.exitCode == 0);
    for (const fs::path& folder : {work, home}) {
      for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder))
        EXPECT_EQ(ReadFile(file.path()).find(c.typed), std::string::npos) << file.path();
    }
  }
}

}  // namespace
}  // namespace vox::test
