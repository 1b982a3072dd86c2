#pragma once
// The contact commands' messages in the character set of the user's locale.
// They are made in UTF-8 (contact names come as UTF-8); a terminal in
// another locale (LC_ALL=C, ISO-8859-1) would show its bytes as garbage, so
// each line is converted on its way out, transliterated where the set lacks
// a letter ("Zoë" gives "Zoe" in ASCII). A line that is not UTF-8 (a file
// name typed in that locale) goes out as it is.

#include <ostream>
#include <streambuf>
#include <string>

namespace vox {

// The line as it goes out in charset.
std::string MessageLineFor(const std::string& utf8Line, const std::string& charset);

// Writes to target a line at a time, converted for charset; what is left
// goes out when it is destroyed or flushed.
class LocaleMessages : public std::ostream {
 public:
  LocaleMessages(std::ostream& target, std::string charset);
  ~LocaleMessages() override;

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer(std::ostream& target, std::string charset)
        : target_(target), charset_(std::move(charset)) {}
    void Emit();

   protected:
    int_type overflow(int_type ch) override;
    int sync() override;

   private:
    std::ostream& target_;
    std::string charset_;
    std::string line_;
  };
  Buffer buffer_;
};

}  // namespace vox
