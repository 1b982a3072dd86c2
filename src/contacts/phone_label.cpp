#include "contacts/phone_label.h"

#include "contacts/contact_text.h"
#include "core/text.h"

namespace vox {
namespace {

constexpr std::string_view kOpen = "_$!<";
constexpr std::string_view kClose = ">!$_";

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// "HomeFAX" as "home fax": a word begins where a capital follows a small
// letter.
std::string SpacedWords(std::string_view name) {
  std::string words;
  for (size_t i = 0; i < name.size(); ++i) {
    if (i > 0 && IsUpper(name[i]) && IsLower(name[i - 1])) words += ' ';
    words += name[i];
  }
  return AsciiLower(words);
}

}  // namespace

std::string PhoneLabelType(std::string_view label) {
  if (label.size() <= kOpen.size() + kClose.size() || !label.starts_with(kOpen) ||
      !label.ends_with(kClose))
    return OnOneLine(label);
  const std::string_view name =
      label.substr(kOpen.size(), label.size() - kOpen.size() - kClose.size());
  // The phone's own name is one word, a mobile number as its TYPE says.
  if (EqualsIgnoringCase(name, "iPhone")) return "mobile";
  return SpacedWords(name);
}

}  // namespace vox
