/*
 * The buffer has no put area, so each character arrives in overflow, which gathers a line; its
 * line end, a flush or destruction sends it out converted.
 */
#include "contacts/locale_messages.h"

#include "platform/text/charset_conversion.h"

namespace vox {

std::string MessageLineFor(const std::string& utf8Line, const std::string& charset) {
  if (charset == "UTF-8" || !IsValidUtf8(utf8Line)) return utf8Line;
  return TransliterateFromUtf8(utf8Line, charset);
}

LocaleMessages::LocaleMessages(std::ostream& target, std::string charset)
    : std::ostream(nullptr), buffer_(target, std::move(charset)) {
  // The base is built before buffer_ exists, hence its null buffer; setting the real one also
  // clears the error state that null left.
  rdbuf(&buffer_);
}

LocaleMessages::~LocaleMessages() { buffer_.Emit(); }

void LocaleMessages::Buffer::Emit() {
  if (line_.empty()) return;
  target_ << MessageLineFor(line_, charset_);
  line_.clear();
}

LocaleMessages::Buffer::int_type LocaleMessages::Buffer::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  line_ += traits_type::to_char_type(ch);
  if (ch == '\n') Emit();
  return ch;
}

int LocaleMessages::Buffer::sync() {
  Emit();
  target_.flush();
  return target_ ? 0 : -1;
}

}  // namespace vox
