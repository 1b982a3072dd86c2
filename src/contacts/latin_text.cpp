#include "contacts/latin_text.h"

#include <optional>

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include "contacts/contact_text.h"
#include "platform/text/charset_conversion.h"
#include "platform/text/cp437.h"

namespace vox {
namespace {

// Any script into Latin, then Latin into plain letters: the second step
// only ever sees what the code page lacks, so it takes nothing the list
// could have held. The ayn and hamza marks of romanised Arabic have no
// plain form of their own; an apostrophe is how they are written without.
constexpr const char* kToLatin = R"(:: Any-Latin; :: Latin-ASCII; [\u02BE\u02BF] > \' ;)";

bool IsControl(UChar32 c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The letters of other scripts that code page 437 holds as symbols (its
// Greek alpha, pi, sigma) are transliterated with the rest of their word,
// so "Παπαδοπούλου" does not come out half Greek.
bool IsOfOtherScript(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(c, &status);
  return U_SUCCESS(status) && script != USCRIPT_LATIN && script != USCRIPT_COMMON &&
         script != USCRIPT_INHERITED;
}

std::optional<char> Cp437Byte(UChar32 c) {
  std::optional<uint8_t> byte = UnicodeToCp437(static_cast<char32_t>(c));
  // The glyphs of the control bytes (a heart is byte 3) would break a list
  // file's lines.
  if (!byte || *byte < 0x20 || *byte == 0x7F) return std::nullopt;
  return static_cast<char>(*byte);
}

bool AnyCased(const icu::UnicodeString& run) {
  for (int32_t i = 0; i < run.length(); i = run.moveIndex32(i, 1)) {
    if (u_hasBinaryProperty(run.char32At(i), UCHAR_CASED)) return true;
  }
  return false;
}

// Each word with a capital: scripts without capitals ("wang xiao ming")
// come out in small letters, and a name reads better as "Wang Xiao Ming".
void CapitaliseWords(std::string& text) {
  bool wordStart = true;
  for (char& c : text) {
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    wordStart = c == ' ' || c == '-';
  }
}

// What the transliterator gave, in the code page: what it still lacks
// through iconv ("€" gives "EUR"), else "?".
void AppendLatin(const icu::UnicodeString& latin, Cp437Text& out) {
  for (int32_t i = 0; i < latin.length(); i = latin.moveIndex32(i, 1)) {
    const UChar32 c = latin.char32At(i);
    if (std::optional<char> byte = Cp437Byte(c)) {
      out.text += *byte;
      continue;
    }
    std::string one;
    icu::UnicodeString(c).toUTF8String(one);
    const std::string converted = TransliterateToCp437(one);
    out.text += converted;
    if (converted == "?") ++out.unwritable;
  }
}

}  // namespace

struct LatinTransliterator::Rules {
  std::unique_ptr<icu::Transliterator> toLatin;  // none when ICU lacks the rules: iconv alone then
};

LatinTransliterator::LatinTransliterator() : rules_(std::make_unique<Rules>()) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  rules_->toLatin.reset(icu::Transliterator::createFromRules(
      "Voxtrel-Latin", icu::UnicodeString::fromUTF8(kToLatin), UTRANS_FORWARD, where, status));
  if (U_FAILURE(status)) rules_->toLatin.reset();
}

LatinTransliterator::~LatinTransliterator() = default;

Cp437Text LatinTransliterator::ToCp437(std::string_view utf8) const {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(WithoutInvisibleMarks(utf8));
  Cp437Text out;
  icu::UnicodeString
      run;  // characters the code page lacks, transliterated together for their context
  auto flush = [&] {
    if (run.isEmpty()) return;
    const bool caseless = !AnyCased(run);
    if (rules_->toLatin) rules_->toLatin->transliterate(run);
    std::string latin;
    run.toUTF8String(latin);
    if (caseless) CapitaliseWords(latin);
    AppendLatin(icu::UnicodeString::fromUTF8(latin), out);
    run.remove();
  };
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (IsControl(c)) {
      flush();
      out.text += ' ';
    } else if (std::optional<char> byte = Cp437Byte(c); byte && !IsOfOtherScript(c)) {
      flush();
      out.text += *byte;
    } else {
      run.append(c);
    }
  }
  flush();
  return out;
}

}  // namespace vox
