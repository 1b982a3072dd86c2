/*
 * Normalizes the text with ICU, then swaps the decimal digits still in other scripts for ASCII
 * ones; the input comes back unchanged when ICU fails.
 */
#include "contacts/plain_digits.h"

#include <limits>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace vox {

std::string WithPlainDigits(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* compatibility = icu::Normalizer2::getNFKCInstance(status);
  // ICU counts in int32_t: a longer text is left as it is.
  if (U_FAILURE(status) || utf8.size() > std::numeric_limits<int32_t>::max())
    return std::string(utf8);
  const icu::UnicodeString text =
      compatibility->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                   utf8.data(), static_cast<int32_t>(utf8.size()))),
                               status);
  if (U_FAILURE(status)) return std::string(utf8);
  icu::UnicodeString plain;
  // moveIndex32 steps by whole code points, so a digit that takes two UTF-16 units is read as one.
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    // Arabic-Indic five (U+0665) has the value 5, so u'0' + 5 appends "5".
    if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER)
      plain.append(static_cast<UChar>(u'0' + u_charDigitValue(c)));
    else plain.append(c);
  }
  std::string out;
  plain.toUTF8String(out);
  return out;
}

}  // namespace vox
