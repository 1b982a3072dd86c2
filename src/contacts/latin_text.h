#pragma once
// Text from address books, in any script, as code page 437: what the code
// page has is kept (é ü Ñ ß and the rest), other letters are written in
// Latin by ICU's transliterator ("Ελένη" gives "Elene", "Иван" "Ivan",
// "王小明" "Wang Xiao Ming"), and what is still left gets iconv's
// transliteration ("€" gives "EUR") or "?".

#include <memory>
#include <string>
#include <string_view>

namespace vox {

struct Cp437Text {
  std::string text;    // code page 437, no control characters
  int unwritable = 0;  // characters written as "?"
};

class LatinTransliterator {
 public:
  LatinTransliterator();
  ~LatinTransliterator();
  LatinTransliterator(const LatinTransliterator&) = delete;
  LatinTransliterator& operator=(const LatinTransliterator&) = delete;

  // utf8 in code page 437; invisible marks go, control characters become
  // blanks, bytes that are not UTF-8 "?".
  Cp437Text ToCp437(std::string_view utf8) const;

 private:
  struct Rules;  // ICU's transliterator (its headers stay out of this one)
  std::unique_ptr<Rules> rules_;
};

}  // namespace vox
