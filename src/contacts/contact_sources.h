#pragma once
// Where an import's contacts come from: a contact file ("-": standard
// input), a folder of .vcf files, or an address book on a server.

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/address_book.h"
#include "contacts/contact.h"

namespace vox {

struct SourceAccess {
  std::optional<std::string> user;  // --user
  std::string caFile;               // --cacert
};

class ContactSources {
 public:
  // Files and folders named relative to dir; a URL read through books
  // (none: refused). Warnings and reasons go to err.
  ContactSources(const std::filesystem::path& dir, std::istream& in, std::ostream& err,
                 AddressBookReader* books, SourceAccess access)
      : dir_(dir), in_(in), err_(err), books_(books), access_(std::move(access)) {}

  // Adds the contacts of source to contacts; false, with the reason told,
  // when the import has to stop.
  bool Read(const std::string& source, std::vector<Contact>& contacts);

 private:
  bool Fail(const std::string& why);
  bool ReadAddressBook(const std::string& url, std::vector<Contact>& contacts);
  bool ReadFolder(const std::string& folder, std::vector<Contact>& contacts);
  bool ReadFile(const std::string& file, std::vector<Contact>& contacts);
  std::optional<std::string> ReadBytes(const std::string& file);
  std::string DecodedBytes(std::string& bytes, const std::string& shownName);
  // What a source that is no contact file does: ends the import, or (a
  // file among a folder's) is passed by, said by the caller.
  enum class Unreadable { Fails, Skipped };
  bool ReadText(std::string_view utf8, const std::string& shownName, std::vector<Contact>& contacts,
                Unreadable unreadable);

  const std::filesystem::path& dir_;
  std::istream& in_;
  std::ostream& err_;
  AddressBookReader* books_;
  SourceAccess access_;
};

}  // namespace vox
