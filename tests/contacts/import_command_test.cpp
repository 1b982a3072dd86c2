// voxtrel-import and voxtrel-export as a user runs them, in a directory of
// their own: contact files of real shape in, list files compared byte for
// byte.

#include "contacts/import_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "contacts/export_command.h"
#include "phonelist/list_lock.h"
#include "phonelist/list_name.h"
#include "phonelist/phone_list.h"
#include "support/settings_file_bytes.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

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

Outcome Import(const TempDir& dir, const std::vector<std::string>& args,
               const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  int status = RunImport(args, dir.path(), in, out, err);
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
      // number, two numbers joined by Google's ":::", a card without a
      // number, a number with characters to drop.
      {"phone.vcf",
       {R"(Bad Number: left out "!!" of the number "555-0100!!")",
        "1 contact has no telephone number and was left out"}},
      // A byte order mark, quoted commas, a quoted line break, doubled quotes,
      // a contact known only by its company.
      {"outlook.csv", {}},
      // Numbered phone columns with their types, two numbers in one cell.
      {"google-contacts", {}},
      // The current export's header: "- Label" columns, "Organization
      // Name" naming a contact known only by its company.
      {"google-labels.csv", {}},
      {"addressbook", {"1 contact has no telephone number and was left out"}},
      // vCard 2.1 as mail programs and old phones write it: bare
      // QUOTED-PRINTABLE and BASE64, bare types, soft line breaks, a value
      // ending in "=" and a line holding a blank, no CHARSET.
      {"evolution-2.1.vcf", {}},
      // A card that swallows the next one, a file that ends inside a card.
      {"unterminated.vcf",
       {"unterminated.vcf: the card of Swallowing Card begun at line 6 is not closed by END:VCARD; "
        "what it "
        "holds is read",
        "unterminated.vcf: the card of Cut At The End begun at line 15 is not closed by END:VCARD; "
        "what it "
        "holds is read"}},
      // Pause and wait letters, commas and semicolons.
      {"android.vcf", {}},
      // Android's own pause and wait letters as the first character; a
      // doubled trunk "(0)".
      {"android-pauses.vcf", {}},
      // A card holding another (an agent): its own numbers after the inner
      // card are kept, and it is closed.
      {"nested.vcf", {}},
      // An iPhone's and a Mac's export: numbers of a group ("item1.TEL")
      // typed by the label beside them, built in or the user's.
      {"iphone.vcf", {}},
      // Every telephone column of the full 92-column header; the ID
      // numbers are no telephone numbers.
      {"outlook-2007.csv", {}},
      // Words in the telephone fields beside vanity numbers; two numbers in
      // one field (" / ", " & ", one on each line), and an area code after
      // which a "/" or a line break is no second number; a name and words
      // over two lines warned of on one.
      {"outlook-words.csv",
       {"Lisa Park: \"ask Jenny for Lisa's number\" is not a telephone number; left out",
        "Tom Ngata: \"BusinessPhone\" is not a telephone number; left out",
        "Tom Ngata: \"call me\" is not a telephone number; left out",
        "Tom Ngata: \"tom@example.org\" is not a telephone number; left out",
        "Tom Ngata: \"sip:tom@pbx.example.org\" is not a telephone number; left out",
        "Rae Quist: \"555-0120 after 6pm\" is not a telephone number; left out",
        "Kai Jo Ott: \"call me\" is not a telephone number; left out"}},
      // A webmail export naming its columns "First", "Last" and its
      // telephone columns by kind alone ("Home", "Work", "Other",
      // "Primary" beside "Mobile" and "Fax"); addresses are no numbers.
      {"yahoo.csv", {}},
      // Cards of one contact each, as a Windows address book exports them,
      // put into one file: UTF-16LE, each card after its own byte order
      // mark.
      {"windows-contacts.vcf", {}},
      // Direction marks around the numbers, a trunk "(0)".
      {"bidi-marks.vcf", {}},
      // Names in Greek, Cyrillic, Chinese, Japanese, Korean, Hebrew and
      // Arabic written in Latin; what the code page has kept as it is.
      {"scripts.vcf",
       {"Zo\xC3\xAB \xF0\x9F\x99\x82 \xC3\x91\xC3\xBA\xC3\xB1"
        "ez-Gro\xC3\x9F: the name has 1 character a list "
        "cannot hold, written \"?\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    dir.Write(c.file, DataFile(c.file));
    Outcome run = Import(dir, {c.file, "FRIENDS"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.Read("FRIENDS.lst"), DataFile(std::string(c.file) + ".expected"));
    std::string expectedErr;
    for (const std::string& warning : c.warnings)
      expectedErr += "voxtrel-import: " + warning + "\n";
    EXPECT_EQ(run.err, expectedErr);
  }
}

// A name in a contact file reaches the terminal in the warnings: its
// control characters (an escape sequence, a bell, a C1 control) come out as
// "?", so a file cannot drive the terminal it is imported in.
TEST(ContactImport, WarningsCarryNoControlCharacters) {
  TempDir dir;
  dir.Write("evil.vcf",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eve\x1b]0;owned\x07 \xC2\x9B"
            "2J\r\nTEL:call me\r\n"
            "TEL:555-0100\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cut\x1b[2J\r\nTEL:555-0101\r\n");
  Outcome run = Import(dir, {"evil.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.err,
      "voxtrel-import: evil.vcf: the card of Cut?[2J begun at line 7 is not closed by END:VCARD; "
      "what it holds is read\n"
      "voxtrel-import: Eve?]0;owned? ?2J: \"call me\" is not a telephone number; left out\n");
}

TEST(ContactImport, SeveralFilesMakeOneList) {
  TempDir dir;
  dir.Write("a.csv", DataFile("outlook.csv"));
  dir.Write("b", DataFile("addressbook"));
  Outcome run = Import(dir, {"a.csv", "b", "both.lst"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "both.lst: 7 entries\n");
  EXPECT_EQ(dir.Read("both.lst"),
            DataFile("outlook.csv.expected") + DataFile("addressbook.expected"));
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
            "voxtrel-import: 301 entries, and a list holds at most 300; nothing written "
            "(--split writes them into as many lists as they need)\n");
  EXPECT_FALSE(fs::exists(dir / "MANY.lst"));

  dir.Write("some.vcf", Cards(300));
  EXPECT_EQ(Import(dir, {"some.vcf", "MANY"}).status, 0);
  dir.Write("one.vcf", Cards(1));
  const std::string full = dir.Read("MANY.lst");
  run = Import(dir, {"--append", "one.vcf", "MANY"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("1 entry and the 300 in MANY.lst make 301, and a list"), std::string::npos)
      << run.err;
  EXPECT_EQ(dir.Read("MANY.lst"), full);

  // A list that already holds more than 300 is counted whole.
  const std::string record =
      full.substr(0, full.find("\r\n", full.find("\r\n", full.find("\r\n") + 2) + 2) + 2);
  dir.Write("B350.lst", full + record + record);
  run = Import(dir, {"--append", "one.vcf", "B350"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("1 entry and the 302 in B350.lst make 303"), std::string::npos) << run.err;
}

// --split: as many lists as needed, 300 entries each in name order, named
// from the list's name with a number; the lists in the way are named and
// nothing is written unless --append (onto the last list) or --force.
TEST(ContactImport, SplitWritesAsManyListsAsTheEntriesNeed) {
  TempDir dir;
  dir.Write("many.vcf", Cards(650));
  Outcome run = Import(dir, {"--split", "many.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  // "Person 1", "Person 10", "Person 100": names in the sort's order.
  EXPECT_EQ(run.out,
            "FRIENDS1.lst: 300 entries, Person 1 to Person 369\n"
            "FRIENDS2.lst: 300 entries, Person 37 to Person 639\n"
            "FRIENDS3.lst: 50 entries, Person 64 to Person 99\n");
  EXPECT_EQ(dir.Names(),
            (std::vector<std::string>{"FRIENDS1.lst", "FRIENDS2.lst", "FRIENDS3.lst", "many.vcf"}));
  EXPECT_EQ(dir.Read("FRIENDS1.lst").substr(0, 8), "Person 1");
  const std::string third = dir.Read("FRIENDS3.lst");

  run = Import(dir, {"--split", "many.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "voxtrel-import: FRIENDS1.lst, FRIENDS2.lst, FRIENDS3.lst already exist: --append adds "
            "to the last "
            "list, --force replaces them; nothing written\n");
  EXPECT_EQ(dir.Read("FRIENDS3.lst"), third);

  dir.Write("more.vcf", Cards(2));
  run = Import(dir, {"--split", "--append", "more.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS3.lst: 52 entries (2 added, Person 1 to Person 2)\n");
  EXPECT_EQ(dir.Read("FRIENDS3.lst").substr(0, third.size()), third);

  run = Import(dir, {"--split", "--force", "more.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS1.lst: 2 entries, Person 1 to Person 2\n");

  run = Import(dir, {"--split", "many.vcf", "ABCDEFGH"});  // a name of 8 is cut for the number
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("ABCDEFG3.lst: 50 entries"), std::string::npos) << run.out;
}

// An existing list is replaced only when asked; --append adds after its
// entries (their calls kept), --force replaces it.
TEST(ContactImport, AnExistingListIsKeptUnlessAppendOrForceIsGiven) {
  TempDir dir;
  dir.Write("one.vcf", "BEGIN:VCARD\r\nFN:New One\r\nTEL:555-0200\r\nEND:VCARD\r\n");
  const std::string old = std::string("Old One") + std::string(29, ' ') + " 7\r\n" +
                          std::string(60, ' ') + "\r\n" + "555-0100" + std::string(52, ' ') +
                          "\r\n";
  const std::string added = std::string("New One") + std::string(29, ' ') + " 0\r\n" +
                            std::string(60, ' ') + "\r\n" + "555-0200" + std::string(52, ' ') +
                            "\r\n";
  dir.Write("friends.lst", old);

  Outcome run = Import(dir, {"one.vcf", "FRIENDS"});  // the name matches without regard to case
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "voxtrel-import: friends.lst already exists: --append adds to it, --force replaces it, "
            "--update brings it up to date\n");
  EXPECT_EQ(dir.Read("friends.lst"), old);

  run = Import(dir, {"--append", "one.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "friends.lst: 2 entries (1 added)\n");
  EXPECT_EQ(dir.Read("friends.lst"), old + added);

  run = Import(dir, {"--force", "one.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Read("friends.lst"), added);
  EXPECT_EQ(dir.Names(),
            (std::vector<std::string>{"friends.lst", "one.vcf"}));  // no scratch file left
}

TEST(ContactImport, WrongCommandLinesAndFilesWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errStart;
  };
  const Case cases[] = {
      {{"one.vcf"},
       2,
       "voxtrel-import: give one or more contact files, folders or address books and the "
       "list's name\n"},
      {{"--append", "--force", "one.vcf", "L"},
       2,
       "voxtrel-import: --append, --force and --update exclude each other\n"},
      {{"--update", "--append", "one.vcf", "L"}, 2, "voxtrel-import: --append, --force and"},
      {{"--prune", "one.vcf", "L"}, 2, "voxtrel-import: --prune goes with --update\n"},
      {{"one.vcf", "L", "--user"}, 2, "voxtrel-import: --user needs a value\n"},
      {{"--user=", "one.vcf", "L"}, 2, "voxtrel-import: --user needs a name\n"},
      {{"https://example.org/dav/", "L"},
       1,
       "voxtrel-import: https://example.org/dav/: this voxtrel-import reads no address books"},
      {{"--intl", "+1", "one.vcf", "L"},
       2,
       "voxtrel-import: the international prefix must be 1 to 10 digits"},
      {{"--bogus", "one.vcf", "L"}, 2, "voxtrel-import: unknown option --bogus\n"},
      {{"one.vcf", "TOOLONGNAME"}, 2, "voxtrel-import: \"TOOLONGNAME\" cannot name a list"},
      {{"one.vcf", "A;B"}, 2, "voxtrel-import: \"A;B\" cannot name a list"},
      {{"missing.vcf", "L"}, 1, "voxtrel-import: missing.vcf: No such file or directory\n"},
      {{"folder", "L"}, 1, "voxtrel-import: no telephone number to import; nothing written\n"},
      {{"notes.txt", "L"}, 1, "voxtrel-import: notes.txt: not a vCard file, a CSV file"},
      {{"one.vcf", "notes.txt", "L"}, 1, "voxtrel-import: notes.txt: not a vCard file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempDir dir;
    dir.Write("one.vcf", "BEGIN:VCARD\r\nFN:New One\r\nTEL:555-0200\r\nEND:VCARD\r\n");
    dir.Write("notes.txt", "Buy milk\nCall Ana, 555-0101\n");
    fs::create_directory(dir / "folder");
    Outcome run = Import(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "notes.txt", "one.vcf"}));
  }
}

// A file the user may not read is named with the system's reason, another
// than a missing file's or a directory's.
TEST(ContactImport, AFileThatMayNotBeReadIsNamedWithTheReason) {
  TempDir dir;
  dir.Write("private.vcf", "BEGIN:VCARD\r\nFN:A\r\nTEL:555-0100\r\nEND:VCARD\r\n");
  fs::permissions(dir / "private.vcf", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(HoldsUnprivileged(dir.path(), [&] {
    Outcome run = Import(dir, {"private.vcf", "L"});
    return run.status == 1 && run.err == "voxtrel-import: private.vcf: Permission denied\n";
  }));
}

// "-" reads standard input, also beside files.
TEST(ContactImport, ADashReadsStandardInput) {
  TempDir dir;
  dir.Write("one.vcf", "BEGIN:VCARD\r\nFN:New One\r\nTEL:555-0200\r\nEND:VCARD\r\n");
  Outcome run = Import(dir, {"one.vcf", "-", "L"}, "Name,Phone\nPiped In,555-0300\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "L.lst: 2 entries\n");
  EXPECT_NE(dir.Read("L.lst").find("Piped In"), std::string::npos);
}

// A name with letters code page 437 lacks: the code page's own kept, the
// others in Latin letters, iconv's transliteration for the rest.
TEST(ContactImport, NamesOutsideTheCodePageAreTransliterated) {
  TempDir dir;
  dir.Write("a.vcf",
            "BEGIN:VCARD\r\nFN:\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87 \xE6\x9D\xB1 "
            "\xE2\x82\xAC\r\n"
            "TEL:555-0100\r\nEND:VCARD\r\n");
  Outcome run = Import(dir, {"a.vcf", "L"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.Read("L.lst").substr(0, 37),
            "Lukasz Z\xA2lc Dong EUR" + std::string(16, ' ') + " ");
}

std::string ListEntry(const std::string& name, int calls, const std::string& note,
                      const std::string& number) {
  // The count's sign place holds the minus of a negative count.
  return name + std::string(36 - name.size(), ' ') + (calls < 0 ? "" : " ") +
         std::to_string(calls) + "\r\n" + note + std::string(60 - note.size(), ' ') + "\r\n" +
         number + std::string(60 - number.size(), ' ') + "\r\n";
}

// Input past what any address book writes costs no memory beyond a bound:
// a value longer than a card's value can be is refused, naming the contact,
// and warnings of one kind are told only the first few times.
TEST(ContactImport, HugeValuesAndFloodsOfWarningsAreBounded) {
  TempDir dir;
  std::string cards = "BEGIN:VCARD\r\nFN:Ana Huge\r\nTEL:" + std::string(1 << 20, '5') +
                      "\r\nTEL:555-0100\r\nEND:VCARD\r\n";
  for (int i = 0; i < 25; ++i) cards += "BEGIN:VCARD\r\nFN:Open " + std::to_string(i) + "\r\n";
  dir.Write("flood.vcf", cards);
  Outcome run = Import(dir, {"flood.vcf", "L"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.err);
  std::vector<std::string> told;
  for (std::string line; std::getline(lines, line);) told.push_back(line);
  ASSERT_EQ(told.size(), 23u) << run.err;
  EXPECT_EQ(told[0],
            "voxtrel-import: flood.vcf: the card of Open 0 begun at line 6 is not closed by "
            "END:VCARD; what it holds is read");
  EXPECT_EQ(told[20],
            "voxtrel-import: 5 more warnings like this one left unsaid: flood.vcf: the card of "
            "Open 0 begun at line 6 is not closed by END:VCARD; what it holds is read");
  EXPECT_EQ(told[21], "voxtrel-import: Ana Huge: a TEL value longer than 4096 bytes; left out");
  EXPECT_EQ(told[22], "voxtrel-import: 25 contacts have no telephone number and were left out");
  EXPECT_EQ(dir.Read("L.lst"), ListEntry("Ana Huge", 0, "", "555-0100"));
}

// A number's type as the file wrote it ("Büro", a custom label) reaches
// the note in the code page, never as UTF-8 bytes or control characters.
TEST(ContactImport, TypesInOtherLettersAreWrittenInTheCodePage) {
  TempDir dir;
  dir.Write("g.csv",
            "Name,Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value\r\n"
            "Ana,B\xC3\xBCro,555-0100,\"Tab\there\",555-0101\r\n");
  ASSERT_EQ(Import(dir, {"g.csv", "L"}).status, 0);
  EXPECT_EQ(dir.Read("L.lst"), ListEntry("Ana", 0, "b\x81ro", "555-0100") +
                                   ListEntry("Ana", 0, "tab here", "555-0101"));
}

// Writing a list out and reading it back gives the same list, byte for
// byte: names and notes in code page 437, every character a number may hold
// (macro letters, the tone switch, pauses, the bar, commas, blanks,
// parentheses), call counts; with the folder's settings (whose macros the
// telephone numbers for others are expanded by) and without.
TEST(ContactExport, AnExportImportedAgainGivesTheSameList) {
  const std::string list =
      ListEntry("Andr\x82 M\x81ller", 12, "Caf\x82, \"the corner\"; ask for Bob",
                "9A(555)010-0100") +
      ListEntry("Line \xB3 Box", 0, "", "T~555-0101|*72#") +
      ListEntry("Backslash \\ Person", 32767, "Note with \\n inside", "555-0102") +
      ListEntry("Calling Card", 3, "work", "T9,1-800-555-0199") +
      ListEntry("Blanks", 0, "mobile: call late", " (555) 010 0103 ") +
      ListEntry("Plain", 1, "home 2", "555-0104") + ListEntry("Only Macros", 0, "fax", "J") +
      ListEntry("Voicemail", 0, "", "*86~~|1234#") + ListEntry("", 2, "no name", "555-0105") +
      ListEntry("No Number", 0, "kept all the same", "") +
      ListEntry("Owes Calls", -5, "", "555-0106") +
      ListEntry("  Indented", 0, "  an indented note", "555-0107") +
      ListEntry("Berlin", 0, "", "+4930123456") + ListEntry("Extension", 0, "", "555-0108 x12");
  for (bool withSettings : {false, true}) {
    for (const char* format : {"--vcard", "--csv"}) {
      SCOPED_TRACE(std::string(format) + (withSettings ? " with settings" : ""));
      TempDir dir;
      dir.Write("orig.lst", list);
      if (withSettings) dir.Write("vxtr.cnf", test::SettingsFileBytes());
      Outcome exported = Export(dir, {format, "ORIG", "out.txt"});
      ASSERT_EQ(exported.status, 0) << exported.err;
      // Without settings a macro letter cannot be expanded for others.
      EXPECT_EQ(
          exported.err,
          withSettings
              ? ""
              : "voxtrel-export: Andr\xC3\xA9 M\xC3\xBCller: the number \"9A(555)010-0100\" uses "
                "macros "
                "that cannot be expanded without vxtr.cnf; it is written for this program only\n"
                "voxtrel-export: Only Macros: the number \"J\" uses macros that cannot be expanded "
                "without vxtr.cnf; it is written for this program only\n");
      Outcome imported = Import(dir, {"out.txt", "COPY"});
      ASSERT_EQ(imported.status, 0) << imported.err;
      EXPECT_EQ(imported.err, "");
      EXPECT_EQ(dir.Read("COPY.lst"), list);
    }
  }
}

TEST(ContactExport, WritesVCardsToStandardOutputAndKeepsFilesUnlessForced) {
  TempDir dir;
  const std::string number =
      "T555-0100" + std::string(51, '1');  // 60 characters, a tone switch first
  dir.Write("l.lst", "Ana\r\nA note\r\n" + number + "\r\n");
  const Outcome run = Export(dir, {"L"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ana;;;;\r\nFN:Ana\r\nTEL:" + number.substr(1) +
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
  EXPECT_EQ(missing.err, "voxtrel-export: NOLIST.lst: No such file or directory\n");
}

// Every failure names the file and gives the system's reason; a missing
// list, a missing folder, a directory and a refused write say different
// things.
TEST(ContactExport, FailuresNameTheFileAndTheSystemsReason) {
  TempDir dir;
  dir.Write("l.lst", ListEntry("Ana", 0, "", "555-0100"));
  fs::create_directory(dir / "folder");
  fs::create_directory(dir / "closed");
  fs::permissions(dir / "closed", fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"NOLIST"}, "voxtrel-export: NOLIST.lst: No such file or directory\n"},
      {{"L", "nowhere/out.vcf"}, "voxtrel-export: nowhere/out.vcf: No such file or directory\n"},
      {{"--force", "L", "folder"}, "voxtrel-export: folder: Is a directory\n"},
      {{"L", "closed/out.vcf"}, "voxtrel-export: closed/out.vcf: Permission denied\n"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(HoldsUnprivileged(dir.path(), [&] {
      Outcome run = Export(dir, c.args);
      return run.status == 1 && run.err == c.err;
    })) << c.err;
  }
}

}  // namespace
}  // namespace vox::test

namespace vox::test {
namespace {

// While a Voxtrel has the list loaded, neither command touches it, and both
// name the program that holds it.
TEST(ContactLock, ImportAndExportRefuseAListAVoxtrelHolds) {
  TempDir dir;
  dir.Write("one.vcf", "BEGIN:VCARD\r\nFN:New One\r\nTEL:555-0200\r\nEND:VCARD\r\n");
  ASSERT_EQ(Import(dir, {"one.vcf", "FRIENDS"}).status, 0);
  const std::string before = dir.Read("FRIENDS.lst");
  const std::string pid = std::to_string(::getpid());
  {
    const LockHolderFile held = LockList("friends", dir.path());  // any case: one lock
    ASSERT_EQ(held.state(), LockHolderFile::State::Held);
    Outcome run = Import(dir, {"--append", "one.vcf", "FRIENDS"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "voxtrel-import: FRIENDS.lst is in use by Voxtrel (PID " + pid +
                           "); nothing written\n");
    run = Export(dir, {"FRIENDS", "out.vcf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "voxtrel-export: FRIENDS.lst is in use by Voxtrel (PID " + pid +
                           "); nothing written\n");
    EXPECT_EQ(dir.Read("FRIENDS.lst"), before);
    EXPECT_FALSE(fs::exists(dir / "out.vcf"));
  }
  EXPECT_EQ(Import(dir, {"--append", "one.vcf", "FRIENDS"}).status, 0);
  EXPECT_EQ(Export(dir, {"FRIENDS", "out.vcf"}).status, 0);
}

TEST(ContactExport, NeverWritesOverTheListItReads) {
  TempDir dir;
  dir.Write("one.vcf", "BEGIN:VCARD\r\nFN:New One\r\nTEL:555-0200\r\nEND:VCARD\r\n");
  ASSERT_EQ(Import(dir, {"one.vcf", "vxtr"}).status, 0);
  fs::create_symlink("vxtr.lst", dir / "linked.csv");
  fs::create_hard_link(dir / "vxtr.lst", dir / "hard.csv");
  fs::create_directory(dir / "sub");
  const std::string before = dir.Read("vxtr.lst");
  for (const char* output :
       {"VXTR.LST", "vxtr.lst", "./Vxtr.lst", "sub/../VXTR.lst", "linked.csv", "hard.csv"}) {
    Outcome run = Export(dir, {"--force", "--csv", "vxtr", output});
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_EQ(run.err,
              std::string("voxtrel-export: ") + output + " is the list itself; nothing written\n");
    EXPECT_EQ(dir.Read("vxtr.lst"), before) << output;
  }
  EXPECT_EQ(Export(dir, {"--force", "--csv", "vxtr", "sub/vxtr.lst"}).status, 0);
}

// The message names what a list's name may not hold: nothing it lists is
// allowed, and the names the program takes ("AT&T") pass.
TEST(ContactImport, TheListNameMessageListsOnlyRefusedCharacters) {
  TempDir dir;
  dir.Write("one.vcf", "BEGIN:VCARD\r\nFN:New One\r\nTEL:555-0200\r\nEND:VCARD\r\n");
  const std::string err = Import(dir, {"one.vcf", "A;B"}).err;
  const std::string listed = err.substr(err.find("any of ") + 7);
  for (char c : listed) {
    if (c == ' ' || c == '\n') continue;
    EXPECT_FALSE(IsUsableListName(std::string("A") + c)) << c << " is listed yet allowed";
  }
  for (const char* name : {"AT&T", "MOM'S", "A$B", "(X)!"})
    EXPECT_EQ(Import(dir, {"one.vcf", name}).status, 0) << name;
}

}  // namespace
}  // namespace vox::test

namespace vox::test {
namespace {

std::string Card(const std::string& uid, const std::string& name, const std::string& tel) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + (uid.empty() ? "" : "UID:" + uid + "\r\n") +
         "FN:" + name + "\r\nTEL:" + tel + "\r\nEND:VCARD\r\n";
}

// A vdir as a synchroniser keeps it: every .vcf file (any case) in name
// order, whatever order the folder lists them in; a file that cannot be read
// or holds no card is named and passed by, hidden ones are not read.
TEST(ContactImport, AFolderOfCardsIsReadInNameOrderPassingByWhatCannotBeRead) {
  TempDir dir;
  fs::create_directories(dir / "book" / "sub.vcf");
  dir.Write("book/b.vcf", Card("b", "Bea", "555-0102"));
  dir.Write("book/A.VCF", Card("a", "Al", "555-0101"));
  dir.Write("book/c.vcf", Card("c", "Cy", "555-0103"));
  dir.Write("book/.c.vcf.tmp.vcf", Card("h", "Hidden", "555-0109"));
  dir.Write("book/notes.txt", Card("t", "Text", "555-0108"));
  dir.Write("book/broken.vcf", "no card here\n");
  fs::create_symlink("nowhere.vcf", dir / "book" / "gone.vcf");

  Outcome run = Import(dir, {"book", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS.lst: 3 entries\n");
  EXPECT_EQ(run.err,
            "voxtrel-import: book/broken.vcf: not a vCard file; skipped\n"
            "voxtrel-import: book/gone.vcf: No such file or directory; skipped\n"
            "voxtrel-import: book/sub.vcf: Is a directory; skipped\n");
  PhoneList list;
  list.baseName = "FRIENDS";
  ASSERT_EQ(ReadPhoneList(list, dir.path()), ListRead::Read);
  ASSERT_EQ(list.count(), 3);
  const char* names[] = {"Al", "Bea", "Cy"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.entries[i].name, names[i]);
    EXPECT_EQ(list.entries[i].sourceId, std::string(1, static_cast<char>('a' + i)));
  }
}

class ListUpdate : public ::testing::Test {
 protected:
  PhoneList List() {
    PhoneList list;
    list.baseName = "FRIENDS";
    EXPECT_EQ(ReadPhoneList(list, dir.path()), ListRead::Read);
    return list;
  }
  // The user's own data on an entry: a note and calls.
  void Annotate(size_t index, const std::string& note, int16_t calls) {
    PhoneList list = List();
    list.entries[index].note = note + std::string(60 - note.size(), ' ');
    list.entries[index].calls = calls;
    WritePhoneList(list, dir.path());
  }
  TempDir dir;
};

// Re-importing a changed book: names and numbers follow it, notes, counts and
// places stay, new contacts come last, those gone are named (and kept unless
// pruned); a second run finds nothing to do and leaves the file alone.
TEST_F(ListUpdate, NamesAndNumbersFollowTheBookWhileTheListsOwnDataStays) {
  fs::create_directory(dir / "book");
  dir.Write("book/1.vcf", Card("u-ann", "Ann", "555-0101"));
  dir.Write("book/2.vcf", Card("u-bob", "Bob", "555-0102"));
  dir.Write("book/3.vcf", Card("u-cy", "Cy", "555-0103"));
  dir.Write("book/4.vcf", Card("u-bob2", "Bob", "555-0104"));         // another Bob
  ASSERT_EQ(Import(dir, {"--update", "book", "FRIENDS"}).status, 0);  // no list yet: made
  Annotate(0, "Ann's own note", 12);
  Annotate(3, "the other Bob", 2);

  dir.Write("book/1.vcf", Card("u-ann", "Ann Lee", "555-0111"));
  dir.Write("book/2.vcf", Card("u-bob", "Bob", "555-0122"));
  fs::remove(dir / "book" / "3.vcf");
  dir.Write("book/0.vcf", Card("u-dee", "Dee", "555-0105"));
  Outcome run = Import(dir, {"--update", "book", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS.lst: 5 entries (2 updated, 1 added)\n");
  EXPECT_EQ(run.err,
            "voxtrel-import: Cy (555-0103) is no longer in the source; kept (--prune leaves "
            "such entries out)\n");
  PhoneList list = List();
  ASSERT_EQ(list.count(), 5);
  const char* names[] = {"Ann Lee", "Bob", "Cy", "Bob", "Dee"};
  const char* numbers[] = {"555-0111", "555-0122", "555-0103", "555-0104", "555-0105"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list.entries[i].name, names[i]);
    EXPECT_EQ(list.entries[i].number, numbers[i]);
  }
  EXPECT_EQ(list.entries[0].note.substr(0, 14), "Ann's own note");
  EXPECT_EQ(list.entries[0].calls, 12);
  EXPECT_EQ(list.entries[3].note.substr(0, 13), "the other Bob");
  EXPECT_EQ(list.entries[3].calls, 2);

  const std::string written = dir.Read("FRIENDS.lst");
  run = Import(dir, {"--update", "book", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS.lst: 5 entries, up to date; nothing written\n");
  EXPECT_EQ(dir.Read("FRIENDS.lst"), written);
  EXPECT_EQ(List().readFrom, list.readFrom) << "the file was not replaced";

  run = Import(dir, {"--update", "--prune", "book", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS.lst: 4 entries (0 updated, 0 added, 1 removed)\n");
  EXPECT_EQ(run.err, "voxtrel-import: Cy (555-0103) is no longer in the source; removed\n");
  EXPECT_EQ(List().entries[2].name, "Bob");
}

// Without UIDs (a CSV, a list made before) an entry is found by its name and
// number together, and takes the UID a later source brings; by name alone
// never, so another person of that name (or the same one with a new number
// from a CSV) is a new entry and the old entry is named, not overwritten.
TEST_F(ListUpdate, EntriesWithoutAUidAreFoundByNameAndNumberTogether) {
  dir.Write("old.csv", "Name,Phone\r\nAnn,555-0101\r\nBob,555-0102\r\nDee,555-0104\r\n");
  ASSERT_EQ(Import(dir, {"old.csv", "FRIENDS"}).status, 0);
  Annotate(1, "Bob's note", 4);
  dir.Write("new.vcf", Card("", "Ann", "555-0101") + Card("u-bob", "Bob", "555-0102") +
                           Card("u-dee2", "Dee", "555-0199"));
  Outcome run = Import(dir, {"--update", "new.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "FRIENDS.lst: 4 entries (1 updated, 1 added)\n");
  EXPECT_EQ(run.err,
            "voxtrel-import: Dee (555-0104) is no longer in the source; kept (--prune leaves "
            "such entries out)\n");
  PhoneList list = List();
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.entries[1].sourceId, "u-bob");
  EXPECT_EQ(list.entries[1].calls, 4);
  EXPECT_EQ(list.entries[2].number, "555-0104") << "the other Dee's number is not put on it";
  EXPECT_EQ(list.entries[3].number, "555-0199");

  // Found by the UID it has now, Bob's entry follows a new number in place.
  dir.Write("new.vcf", Card("", "Ann", "555-0101") + Card("u-bob", "Bob", "555-0122") +
                           Card("u-dee2", "Dee", "555-0199"));
  run = Import(dir, {"--update", "new.vcf", "FRIENDS"});
  EXPECT_EQ(run.out, "FRIENDS.lst: 4 entries (1 updated, 0 added)\n");
  list = List();
  EXPECT_EQ(list.entries[1].number, "555-0122");
  EXPECT_EQ(list.entries[1].note.substr(0, 10), "Bob's note");
}

// Parts made by --split are brought up to date as one list: an entry stays
// in its part and place, new ones fill the last part and go on in a new one,
// and only the parts that change are written.
TEST_F(ListUpdate, PartsOfASplitAreUpdatedAsOneList) {
  std::string cards;
  for (int i = 100; i < 401; ++i)
    cards += Card("u" + std::to_string(i), "N" + std::to_string(i), "555-0" + std::to_string(i));
  dir.Write("book.vcf", cards);
  ASSERT_EQ(Import(dir, {"--split", "book.vcf", "BOOK"}).status, 0);
  const std::string firstPart = dir.Read("BOOK1.lst");

  std::string changed = cards;
  const std::string old = Card("u400", "N400", "555-0400");
  changed.replace(changed.find(old), old.size(), Card("u400", "N400", "555-0999"));
  for (int i = 0; i < 300; ++i) changed += Card("n" + std::to_string(i), "New", "555-1000");
  dir.Write("book.vcf", changed);
  Outcome run = Import(dir, {"--update", "--split", "book.vcf", "BOOK"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "BOOK2.lst: 300 entries\nBOOK3.lst: 1 entry\n1 updated, 300 added\n");
  EXPECT_EQ(dir.Read("BOOK1.lst"), firstPart) << "unchanged, so not written";
  PhoneList second;
  second.baseName = "BOOK2";
  ASSERT_EQ(ReadPhoneList(second, dir.path()), ListRead::Read);
  EXPECT_EQ(second.entries[0].number, "555-0999");

  run = Import(dir, {"--update", "--split", "book.vcf", "BOOK"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "BOOK1.lst to BOOK3.lst: 601 entries, up to date; nothing written\n");
}

// The export carries the UID an entry came from, so its cards are the same
// contacts again: imported, the list is the same byte for byte, and an
// update of the list from them has nothing to do.
TEST_F(ListUpdate, TheExportKeepsTheUidSoItsCardsAreTheSameContacts) {
  dir.Write("book.vcf", Card("urn:uuid:1 2", "Ann", "555-0101") + Card("", "Bob", "555-0102"));
  ASSERT_EQ(Import(dir, {"book.vcf", "FRIENDS"}).status, 0);
  Annotate(0, "a note", 3);
  ASSERT_EQ(Export(dir, {"--vcard", "FRIENDS", "out.vcf"}).status, 0);
  EXPECT_NE(dir.Read("out.vcf").find("\r\nUID:urn:uuid:1 2\r\n"), std::string::npos);
  ASSERT_EQ(Import(dir, {"out.vcf", "COPY"}).status, 0);
  EXPECT_EQ(dir.Read("COPY.lst"), dir.Read("FRIENDS.lst"));
  Outcome run = Import(dir, {"--update", "out.vcf", "FRIENDS"});
  EXPECT_EQ(run.out, "FRIENDS.lst: 2 entries, up to date; nothing written\n");
}

// What a server's address book gives is imported as a file's cards are;
// what it could not give ends the import with its reason, as does an empty
// book, and nothing is written. (The server itself: tests/carddav.)
TEST(ContactImport, AnAddressBooksCardsOrItsProblemAreTakenAsAFilesAre) {
  struct FixedBook : AddressBookReader {
    AddressBookCards cards;
    AddressBookRequest asked;
    AddressBookCards Read(const AddressBookRequest& request, std::ostream&) override {
      asked = request;
      return cards;
    }
  };
  struct Case {
    const char* what;
    AddressBookCards cards;
    int status;
    std::string out, err;
  };
  const Case cases[] = {
      {"two cards",
       {{Card("a", "Ann", "555-0101"), Card("b", "Bob", "555-0102")}, ""},
       0,
       "BOOK.lst: 2 entries\n",
       ""},
      {"a problem",
       {{}, "https://dav.example.org/c/: HTTP 403 Forbidden"},
       1,
       "",
       "voxtrel-import: https://dav.example.org/c/: HTTP 403 Forbidden; nothing written\n"},
      {"an empty book",
       {{}, ""},
       1,
       "",
       "voxtrel-import: no telephone number to import; nothing written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FixedBook book;
    book.cards = c.cards;
    std::istringstream in;
    std::ostringstream out, err;
    const int status =
        RunImport({"--user", "alice", "--cacert", "ca.pem", "https://dav.example.org/c/", "BOOK"},
                  dir.path(), in, out, err, &book);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(book.asked.url, "https://dav.example.org/c/");
    EXPECT_EQ(book.asked.user, "alice");
    EXPECT_EQ(book.asked.caFile, (dir / "ca.pem").string());
    EXPECT_EQ(fs::exists(dir / "BOOK.lst"), c.status == 0);
  }
}

// The merge keeps the limit: an update that would pass 300 entries writes
// nothing, as an import does.
TEST_F(ListUpdate, AnUpdatePastTheLimitWritesNothing) {
  std::string cards;
  for (int i = 0; i < 299; ++i)
    cards += Card("u" + std::to_string(i), "N" + std::to_string(i), "555-0100");
  dir.Write("book.vcf", cards);
  ASSERT_EQ(Import(dir, {"book.vcf", "FRIENDS"}).status, 0);
  const std::string before = dir.Read("FRIENDS.lst");
  dir.Write("book.vcf", cards + Card("x", "X", "555-0101") + Card("y", "Y", "555-0102"));
  Outcome run = Import(dir, {"--update", "book.vcf", "FRIENDS"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "voxtrel-import: FRIENDS.lst would hold 301 entries, and a list holds at most 300; "
            "nothing written\n");
  EXPECT_EQ(dir.Read("FRIENDS.lst"), before);
}

}  // namespace
}  // namespace vox::test
