#pragma once
// Conversions between character sets through the C library's iconv, for text
// that comes from other programs (contact files).

#include <optional>
#include <string>
#include <string_view>

namespace vox {

// UTF-8 text as code page 437 bytes. A character without a code page 437
// glyph is transliterated the way iconv's //TRANSLIT does in a UTF-8 locale
// ("Ł" gives "L", "€" gives "EUR"); one it cannot transliterate gives "?".
// Bytes that are not UTF-8 give "?" each; control characters give blanks, so
// the result never holds a byte below 32 or 127.
std::string TransliterateToCp437(std::string_view utf8);

// Text in the named character set (an iconv name: "ISO-8859-1",
// "WINDOWS-1252", "UTF-16LE") as UTF-8; nothing when the set is unknown or
// the bytes are not text in it.
std::optional<std::string> ConvertToUtf8(std::string_view bytes, const std::string& charset);

// UTF-8 text in the named character set, for a message to show: what the
// set lacks transliterated as above ("é" gives "e" in ASCII), else "?".
std::string TransliterateFromUtf8(std::string_view utf8, const std::string& charset);

// UTF-8 text in the named character set exactly; nothing when the set
// lacks one of its characters.
std::optional<std::string> EncodeExactly(std::string_view utf8, const std::string& charset);

// The character set of the locale's character classes (LC_CTYPE), as iconv
// names it: "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968" for the C locale.
std::string LocaleCharset();

// True when bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace vox
