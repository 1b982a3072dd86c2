#include "platform/text/charset_conversion.h"

#include <gtest/gtest.h>

namespace vox {
namespace {

TEST(CharsetConversion, TransliteratesWhatCodePage437Lacks) {
  struct Case {
    const char* utf8;
    const char* cp437;
  };
  const Case cases[] = {
      {"M\xC3\xBCller", "M\x81ller"},                                        // a glyph of its own
      {"\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "Lukasz Z\xA2lc"},  // none: transliterated
      {"\xE2\x82\xAC"
       "5",
       "EUR5"},
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "??"},  // nothing to stand for them
      {"a\tb\nc", "a b c"},                // no control bytes in a list line
      {"bad \xFF byte", "bad ? byte"},     // not UTF-8
      {"cut \xC3", "cut ?"},
  };
  for (const Case& c : cases) EXPECT_EQ(TransliterateToCp437(c.utf8), c.cp437) << c.utf8;
}

TEST(CharsetConversion, ConvertsNamedCharacterSetsToUtf8) {
  EXPECT_EQ(ConvertToUtf8("M\xFCller", "ISO-8859-1"), "M\xC3\xBCller");
  EXPECT_EQ(ConvertToUtf8(std::string("A\0", 2), "UTF-16LE"), "A");
  EXPECT_FALSE(ConvertToUtf8("x", "NO-SUCH-CHARSET"));
  EXPECT_TRUE(IsValidUtf8("M\xC3\xBCller"));
  EXPECT_FALSE(IsValidUtf8("M\xFCller"));
}

}  // namespace
// Into UTF-8 itself no converter is opened: well-formed text passes as it
// is, as through iconv (reached by the set's other name); a broken sequence,
// an overlong form or a surrogate does not.
TEST(EncodeExactly, IntoUtf8OnlyWellFormedTextPasses) {
  struct Case {
    std::string text;
    bool passes;
  };
  const Case cases[] = {
      {"plain", true},
      {"\u2591\u2588", true},
      {"\xC3\xA9", true},
      {"\xF0\x9F\x93\x9E", true},
      {"", true},
      {"\xC0\xAF", false},
      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},
      {"\xE2\x96", false},
      {"\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    const std::optional<std::string> encoded = EncodeExactly(c.text, "UTF-8");
    EXPECT_EQ(encoded, c.passes ? std::optional<std::string>(c.text) : std::nullopt);
    EXPECT_EQ(encoded, EncodeExactly(c.text, "UTF8"));
  }
  // Past U+10FFFF is no character, though glibc's iconv lets it through.
  EXPECT_EQ(EncodeExactly("\xF4\x90\x80\x80", "UTF-8"), std::nullopt);
}

}  // namespace vox
