#include "contacts/address_book.h"

#include <cctype>
#include <string>

namespace vox {

bool IsAddressBookUrl(std::string_view word) {
  // Schemes are read without regard to case.
  std::string lead(word.substr(0, 8));
  for (char& c : lead) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lead.starts_with("https://") || lead.starts_with("http://");
}

}  // namespace vox
