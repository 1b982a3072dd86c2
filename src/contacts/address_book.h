#pragma once
// An address book on a server (CardDAV), as the import reads it. The
// reader itself lives outside this layer, linked into voxtrel-import alone,
// so nothing else that uses contacts carries an HTTP library.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vox {

struct AddressBookRequest {
  std::string url;                  // an address book, or a server to discover them on
  std::optional<std::string> user;  // --user: the password is asked on the terminal
  std::string caFile;               // --cacert: the certificates to trust instead of the system's
};

struct AddressBookCards {
  std::vector<std::string> cards;  // each card's vCard text
  std::string problem;             // why nothing was read, naming the URL; empty on success
};

class AddressBookReader {
 public:
  virtual ~AddressBookReader() = default;
  // Every card of the book (of every book the server has for the user, when
  // the URL names none); progress and notes go to err.
  virtual AddressBookCards Read(const AddressBookRequest& request, std::ostream& err) = 0;
};

// An argument that names a server rather than a file: http:// or https://.
bool IsAddressBookUrl(std::string_view word);

}  // namespace vox
