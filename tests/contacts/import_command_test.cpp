// voxtrel-import and voxtrel-export as a user runs them, in a directory of
// their own: contact files of real shape in, list files compared byte for
// byte.

#include "contacts/import_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "contacts/export_command.h"
#include "support/temp_dir.h"

namespace vox::test {
namespace {

namespace fs = std::filesystem;

std::string DataFile(const std::string& name) {
  std::ifstream in(fs::path(VOXTREL_CONTACTS_DATA) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome Import(const TempDir& dir, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = RunImport(args, dir.path(), out, err);
  return {status, out.str(), err.str()};
}

Outcome Export(const TempDir& dir, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = RunExport(args, dir.path(), out, err);
  return {status, out.str(), err.str()};
}

// Each file of the table, imported on its own, gives exactly the expected
// list; the warnings name the contact and what was left out. The kind of
// file is told by its content (two of them have no extension).
TEST(ContactImport, RealShapedFilesGiveTheExpectedLists) {
  struct Case {
    const char* file;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      // vCard 2.1, 3.0 and 4.0: quoted-printable names with a soft line
      // break, a folded photo and note, tel: URIs, extensions, a vanity
      // number, a card without a number, a number with characters to drop.
      {"phone.vcf",
       {"Bad Number: left out \"!!\" of the number \"555-0100!!\"",
        "1 contact has no telephone number and was left out"}},
      // A byte order mark, quoted commas, a quoted line break, doubled quotes,
      // a contact known only by its company.
      {"outlook.csv", {}},
      // Numbered phone columns with their types, two numbers in one cell.
      {"google-contacts", {}},
      {"addressbook", {"1 contact has no telephone number and was left out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    dir.Write(c.file, DataFile(c.file));
    Outcome run = Import(dir, {c.file, "FRIENDS"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.Read("FRIENDS.lst"), DataFile(std::string(c.file) + ".expected"));
    std::string expectedErr;
    for (const std::string& warning : c.warnings) expectedErr += "voxtrel-import: " + warning + "\n";
    EXPECT_EQ(run.err, expectedErr);
  }
}

TEST(ContactImport, SeveralFilesMakeOneList) {
  TempDir dir;
  dir.Write("a.csv", DataFile("outlook.csv"));
  dir.Write("b", DataFile("addressbook"));
  Outcome run = Import(dir, {"a.csv", "b", "both.lst"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "both.lst: 7 entries\n");
  EXPECT_EQ(dir.Read("both.lst"), DataFile("outlook.csv.expected") + DataFile("addressbook.expected"));
}

std::string Cards(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " + std::to_string(i) + "\r\nTEL:555-" +
            std::to_string(1000 + i) + "\r\nEND:VCARD\r\n";
  }
  return text;
}

// A list holds 300 entries: 301 are refused with the reason, and nothing is
// written (not the first 300 quietly).
TEST(ContactImport, MoreThanALimitOfEntriesIsRefusedAndSaid) {
  TempDir dir;
  dir.Write("many.vcf", Cards(301));
  Outcome run = Import(dir, {"many.vcf", "MANY"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "voxtrel-import: 301 entries make 301, and a list holds at most 300; nothing written "
            "(import the contacts into several lists)\n");
  EXPECT_FALSE(fs::exists(dir / "MANY.lst"));

  dir.Write("some.vcf", Cards(300));
  EXPECT_EQ(Import(dir, {"some.vcf", "MANY"}).status, 0);
  dir.Write("one.vcf", Cards(1));
  const std::string full = dir.Read("MANY.lst");
  run = Import(dir, {"--append", "one.vcf", "MANY"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("1 entries and the 300 in MANY.lst make 301"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Read("MANY.lst"), full);
}

// An existing list is replaced only when asked; --append adds after its
// entries (their calls kept), --force replaces it.
TEST(ContactImport, AnExistingListIsKeptUnlessAppendOrForceIsGiven) {
  TempDir dir;
  dir.Write("one.vcf", "BEGIN:VCARD\r\nFN:New One\r\nTEL:555-0200\r\nEND:VCARD\r\n");
  const std::string old = std::string("Old One") + std::string(29, ' ') + " 7\r\n" + std::string(60, ' ') +
                          "\r\n" + "555-0100" + std::string(52, ' ') + "\r\n";
  const std::string added = std::string("New One") + std::string(29, ' ') + " 0\r\n" + std::string(60, ' ') +
                            "\r\n" + "555-0200" + std::string(52, ' ') + "\r\n";
  dir.Write("friends.lst", old);

  Outcome run = Import(dir, {"one.vcf", "FRIENDS"});  // the name matches without regard to case
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "voxtrel-import: friends.lst already exists: --append adds to it, --force replaces it\n");
  EXPECT_EQ(dir.Read("friends.lst"), old);

  run = Import(dir, {"--append", "one.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "friends.lst: 2 entries (1 added)\n");
  EXPECT_EQ(dir.Read("friends.lst"), old + added);

  run = Import(dir, {"--force", "one.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Read("friends.lst"), added);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"friends.lst", "one.vcf"}));  // no scratch file left
}

TEST(ContactImport, WrongCommandLinesAndFilesWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errStart;
  };
  const Case cases[] = {
      {{"one.vcf"}, 2, "voxtrel-import: give one or more contact files and the list's name\n"},
      {{"--append", "--force", "one.vcf", "L"}, 2, "voxtrel-import: --append and --force exclude each other\n"},
      {{"--intl", "+1", "one.vcf", "L"}, 2, "voxtrel-import: the international prefix must be 1 to 10 digits"},
      {{"--bogus", "one.vcf", "L"}, 2, "voxtrel-import: unknown option --bogus\n"},
      {{"one.vcf", "TOOLONGNAME"}, 2, "voxtrel-import: \"TOOLONGNAME\" cannot name a list"},
      {{"one.vcf", "A;B"}, 2, "voxtrel-import: \"A;B\" cannot name a list"},
      {{"missing.vcf", "L"}, 1, "voxtrel-import: missing.vcf: cannot be read; nothing written\n"},
      {{"notes.txt", "L"}, 1, "voxtrel-import: notes.txt: not a vCard file, a CSV file"},
      {{"one.vcf", "notes.txt", "L"}, 1, "voxtrel-import: notes.txt: not a vCard file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempDir dir;
    dir.Write("one.vcf", "BEGIN:VCARD\r\nFN:New One\r\nTEL:555-0200\r\nEND:VCARD\r\n");
    dir.Write("notes.txt", "Buy milk\nCall Ana, 555-0101\n");
    Outcome run = Import(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"notes.txt", "one.vcf"}));
  }
}

// A name with letters code page 437 lacks: transliterated, not lost; with
// characters nothing can stand for, a "?" each.
TEST(ContactImport, NamesOutsideTheCodePageAreTransliterated) {
  TempDir dir;
  dir.Write("a.vcf", "BEGIN:VCARD\r\nFN:\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87 \xE6\x9D\xB1 \xE2\x82\xAC\r\n"
                     "TEL:555-0100\r\nEND:VCARD\r\n");
  ASSERT_EQ(Import(dir, {"a.vcf", "L"}).status, 0);
  EXPECT_EQ(dir.Read("L.lst").substr(0, 37), "Lukasz Z\xA2lc ? EUR" + std::string(19, ' ') + " ");
}

// Writing a list out and reading it back gives the same list: names and
// notes in code page 437, macro letters, pauses and the wait in numbers,
// call counts.
TEST(ContactExport, AnExportImportedAgainGivesTheSameList) {
  auto entry = [](const std::string& name, int calls, const std::string& note, const std::string& number) {
    std::string countText = " " + std::to_string(calls);
    return name + std::string(36 - name.size(), ' ') + countText + "\r\n" + note +
           std::string(60 - note.size(), ' ') + "\r\n" + number + std::string(60 - number.size(), ' ') + "\r\n";
  };
  const std::string list = entry("Andr\x82 M\x81ller", 12, "Caf\x82, \"the corner\"; ask for Bob", "9A(555)010-0100") +
                           entry("Line \xB3 Box", 0, "", "T~555-0101|*72#") +
                           entry("Backslash \\ Person", 32767, "Note with \\n inside", "555-0102");
  for (const char* format : {"--vcard", "--csv"}) {
    SCOPED_TRACE(format);
    TempDir dir;
    dir.Write("orig.lst", list);
    Outcome exported = Export(dir, {format, "ORIG", "out.txt"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    Outcome imported = Import(dir, {"out.txt", "COPY"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(dir.Read("COPY.lst"), list);
  }
}

TEST(ContactExport, WritesVCardsToStandardOutputAndKeepsFilesUnlessForced) {
  TempDir dir;
  const std::string number = "555-0100" + std::string(52, '1');  // 60 characters
  dir.Write("l.lst", "Ana\r\nA note\r\n" + number + "\r\n");
  const Outcome run = Export(dir, {"L"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ana\r\nTEL;VALUE=text:" + number +
                         "\r\nNOTE:A note\r\nX-VOXTREL-NUMBER:" + number.substr(0, 58) + "\r\n " +
                         number.substr(58) +  // folded at 75 bytes
                         "\r\nX-VOXTREL-CALLS:0\r\nEND:VCARD\r\n");

  dir.Write("out.vcf", "mine");
  Outcome toFile = Export(dir, {"L", "out.vcf"});
  EXPECT_EQ(toFile.status, 1);
  EXPECT_EQ(toFile.err, "voxtrel-export: out.vcf already exists: --force replaces it\n");
  EXPECT_EQ(dir.Read("out.vcf"), "mine");
  EXPECT_EQ(Export(dir, {"--force", "L", "out.vcf"}).status, 0);
  EXPECT_EQ(dir.Read("out.vcf"), run.out);

  Outcome missing = Export(dir, {"NOLIST"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "voxtrel-export: there is no list NOLIST.lst\n");
}

}  // namespace
}  // namespace vox::test
