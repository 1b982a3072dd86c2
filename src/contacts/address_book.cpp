#include "contacts/address_book.h"

#include <cctype>

namespace vox {

bool IsAddressBookUrl(std::string_view word) {
  // Schemes are read without regard to case.
  auto startsWith = [word](std::string_view scheme) {
    if (word.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(word[i])) != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("https://") || startsWith("http://");
}

}  // namespace vox
