#include "contacts/script_letters.h"

#include <limits>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace vox {

bool HasLetterBeyondAscii(std::string_view utf8) {
  // ICU counts in int32_t: a longer text is taken to hold such a letter, so
  // it is never read as a number.
  if (utf8.size() > std::numeric_limits<int32_t>::max()) return true;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (c >= 0x80 && u_isalpha(c)) return true;
  }
  return false;
}

}  // namespace vox
