/*
 * Checks the rules for a newly typed list name, which is rewritten in place while it is judged,
 * and the deletion of a single list file.
 */
#include "phonelist/list_creation.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace vox {
namespace {

TEST(NewListName, IsCutAtItsFirstDotAndChecked) {
  struct Case {
    std::string typed;
    NameCheck check;
    std::string name;  // as it then stands
  };
  // The name is cut before it is checked: "A.B.C" becomes "A", and "FRIENDS " loses its trailing
  // blank. A dot in first place gives Ends and leaves the text alone, but "  .X" is cut to blanks,
  // ends up empty and is asked for again.
  const Case cases[] = {
      {"PHONE.TX", NameCheck::Accepted, "PHONE"},
      {"A.B.C", NameCheck::Accepted, "A"},
      {"FRIENDS ", NameCheck::Accepted, "FRIENDS"},
      {"12345678", NameCheck::Accepted, "12345678"},
      {".ABC", NameCheck::Ends, ".ABC"},
      {"A*B", NameCheck::AskAgain, "A*B"},
      {"A B", NameCheck::AskAgain, "A B"},
      {"A?", NameCheck::AskAgain, "A?"},
      {"A>B", NameCheck::AskAgain, "A>B"},
      {"A\\B", NameCheck::AskAgain, "A\\B"},
      {"-X", NameCheck::AskAgain, "-X"},
      {"AT&T", NameCheck::Accepted, "AT&T"},
      {"MOM'S", NameCheck::Accepted, "MOM'S"},
      {"$(X)!`", NameCheck::Accepted, "$(X)!`"},
      {"   ", NameCheck::AskAgain, ""},
      {"  .X", NameCheck::AskAgain, ""},
  };
  for (const Case& c : cases) {
    // A copy, since the check changes the string it is given and c.typed still labels a failure.
    std::string name = c.typed;
    EXPECT_EQ(CheckNewListName(name), c.check) << c.typed;
    EXPECT_EQ(name, c.name) << c.typed;
  }
}

TEST(DeleteListFile, RemovesJustThatFile) {
  test::TempDir dir;
  dir.Write("OLD.lst", "x");
  dir.Write("OLD.log", "log");
  EXPECT_TRUE(DeleteListFile(dir / "OLD.lst"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"OLD.log"});
  std::filesystem::create_directory(dir / "full");
  dir.Write("full/A.lst", "x");
  EXPECT_FALSE(DeleteListFile(dir / "full"));  // a directory with a file in it stays
}

}  // namespace
}  // namespace vox
