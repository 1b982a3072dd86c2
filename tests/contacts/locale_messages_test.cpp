/*
 * Checks that UTF-8 message lines leave in the locale's character set, first one line at a time
 * through MessageLineFor, then through a LocaleMessages stream that holds text back until a line
 * end arrives or the stream is destroyed.
 */
#include "contacts/locale_messages.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vox {
namespace {

TEST(LocaleMessages, EachLineGoesOutInTheLocalesCharacterSet) {
  struct Case {
    const char* what;
    std::string line, charset, shown;
  };
  const Case cases[] = {
      {"UTF-8 as it is", "Zo\xC3\xAB: no number\n", "UTF-8", "Zo\xC3\xAB: no number\n"},
      {"ASCII transliterated", "Zo\xC3\xAB: no number\n", "ANSI_X3.4-1968", "Zoe: no number\n"},
      {"ISO-8859-1 in its own byte", "Zo\xC3\xAB\n", "ISO-8859-1", "Zo\xEB\n"},
      {"a letter no set has", "\xCE\xB1\n", "ISO-8859-1", "?\n"},
      {"a name typed in the locale, as it is", "caf\xE9.vcf: missing\n", "ISO-8859-1",
       "caf\xE9.vcf: missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MessageLineFor(c.line, c.charset), c.shown);
  }
}

TEST(LocaleMessages, TheStreamConvertsALineAtATimeAndTheRestAtTheEnd) {
  std::ostringstream target;
  {
    LocaleMessages messages(target, "ANSI_X3.4-1968");
    messages << "Zo\xC3";  // half a letter: nothing goes out yet
    EXPECT_EQ(target.str(), "");
    messages << "\xAB: one\nand no line end";
    EXPECT_EQ(target.str(), "Zoe: one\n");
  }
  // The last text has no line end, so it goes out only when messages is destroyed at the inner
  // brace; this check has to stand after it.
  EXPECT_EQ(target.str(), "Zoe: one\nand no line end");
}

}  // namespace
}  // namespace vox
