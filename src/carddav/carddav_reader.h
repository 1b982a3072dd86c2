#pragma once
// CardDAV address books read for voxtrel-import: the book a URL names, or,
// from a server's address alone, every book of the user found through
// .well-known/carddav, the principal and its address book home.

#include <ostream>

#include "contacts/address_book.h"

namespace vox {

class CardDavReader : public AddressBookReader {
 public:
  // The password for --user is asked on the terminal.
  AddressBookCards Read(const AddressBookRequest& request, std::ostream& err) override;
};

}  // namespace vox
