#include "contacts/address_book.h"

namespace vox {

bool IsAddressBookUrl(std::string_view word) {
  return word.starts_with("https://") || word.starts_with("http://");
}

}  // namespace vox
