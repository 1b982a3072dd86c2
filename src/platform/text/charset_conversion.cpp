#include "platform/text/charset_conversion.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>

namespace vox {
namespace {

// An iconv descriptor and, for transliteration, the C.UTF-8 character
// classes for this thread only (iconv transliterates by the current locale,
// and the plain C locale knows almost no transliterations), both given back
// when the object goes.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; returns false at bytes that are not text in
  // the source set (in points at them) or on a truncated sequence.
  bool Convert(std::string_view& in, std::string& out) {
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    bool good = true;
    while (inLeft > 0) {
      char buffer[1024];
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t result = ::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (result == static_cast<size_t>(-1) && errno != E2BIG) {
        good = false;
        break;
      }
    }
    in = std::string_view(inPtr, inLeft);
    return good;
  }

 private:
  iconv_t cd_;
};

class ThreadLocaleUtf8 {
 public:
  ThreadLocaleUtf8() : utf8_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    if (utf8_) previous_ = ::uselocale(utf8_);
  }
  ~ThreadLocaleUtf8() {
    if (!utf8_) return;
    ::uselocale(previous_);
    ::freelocale(utf8_);
  }
  ThreadLocaleUtf8(const ThreadLocaleUtf8&) = delete;
  ThreadLocaleUtf8& operator=(const ThreadLocaleUtf8&) = delete;

 private:
  locale_t utf8_;
  locale_t previous_ = nullptr;
};

// The length of the UTF-8 sequence starting with lead, 0 for a byte that
// cannot start one.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// utf8 in charset, transliterated; "?" for each broken sequence.
std::string TransliterateTo(std::string_view utf8, const std::string& charset) {
  ThreadLocaleUtf8 locale;
  Converter converter((charset + "//TRANSLIT").c_str(), "UTF-8");
  std::string out;
  if (!converter.ok()) return std::string(utf8.size(), '?');
  std::string_view rest = utf8;
  while (!converter.Convert(rest, out)) {
    // Not UTF-8 here: one "?" for the broken sequence, then go on.
    out += '?';
    size_t skip = std::max<size_t>(1, SequenceLength(static_cast<unsigned char>(rest[0])));
    if (skip > 1) {
      size_t i = 1;
      while (i < skip && i < rest.size() && (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80)
        ++i;
      skip = i;
    }
    rest.remove_prefix(std::min(skip, rest.size()));
  }
  return out;
}

}  // namespace

namespace {

// Well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool IsWellFormedUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = SequenceLength(lead);
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      unsigned char low = 0x80, high = 0xBF;
      if (k == 1 && lead == 0xE0) low = 0xA0;
      if (k == 1 && lead == 0xED) high = 0x9F;
      if (k == 1 && lead == 0xF0) low = 0x90;
      if (k == 1 && lead == 0xF4) high = 0x8F;
      if (next < low || next > high) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

// Without a converter: opening one reads iconv's module list into memory.
bool IsValidUtf8(std::string_view bytes) { return IsWellFormedUtf8(bytes); }

std::string TransliterateToCp437(std::string_view utf8) {
  std::string out = TransliterateTo(utf8, "CP437");
  // Control characters (a tab, a line break inside a note) would break the
  // lines of a list file: they become blanks.
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return out;
}

std::optional<std::string> ConvertToUtf8(std::string_view bytes, const std::string& charset) {
  Converter converter("UTF-8", charset.c_str());
  if (!converter.ok()) return std::nullopt;
  std::string out;
  if (!converter.Convert(bytes, out)) return std::nullopt;
  return out;
}

std::string TransliterateFromUtf8(std::string_view utf8, const std::string& charset) {
  return TransliterateTo(utf8, charset);
}

std::optional<std::string> EncodeExactly(std::string_view utf8, const std::string& charset) {
  // The usual case needs no converter: opening one reads iconv's module
  // list into memory, and the screen's glyphs ask 256 times at start.
  if (charset == "UTF-8") {
    if (!IsWellFormedUtf8(utf8)) return std::nullopt;
    return std::string(utf8);
  }
  Converter converter(charset.c_str(), "UTF-8");
  if (!converter.ok()) return std::nullopt;
  std::string out;
  if (!converter.Convert(utf8, out) || !utf8.empty()) return std::nullopt;
  return out;
}

std::string LocaleCharset() { return ::nl_langinfo(CODESET); }

}  // namespace vox
