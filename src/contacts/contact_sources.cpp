#include "contacts/contact_sources.h"

#include <algorithm>
#include <iterator>

#include "contacts/contact_file.h"
#include "contacts/contact_text.h"
#include "contacts/vcard_reader.h"
#include "contacts/warning_teller.h"
#include "platform/files/input_file.h"

namespace vox {

namespace fs = std::filesystem;

// The bytes of file, "-" standard input; the system's reason when it
// cannot be read.
std::optional<std::string> ContactSources::ReadBytes(const std::string& file) {
  if (file == "-") {
    std::string bytes(std::istreambuf_iterator<char>(in_), {});
    if (in_.bad()) {
      Fail("standard input could not be read; nothing written");
      return std::nullopt;
    }
    return bytes;
  }
  InputRead read = ReadInputFile(dir_ / file);
  if (read.error) {
    Fail(file + ": " + read.error.message());
    return std::nullopt;
  }
  return read.bytes;
}

bool ContactSources::Fail(const std::string& why) {
  err_ << "voxtrel-import: " << why << "\n";
  return false;
}

bool ContactSources::Read(const std::string& source, std::vector<Contact>& contacts) {
  if (IsAddressBookUrl(source)) return ReadAddressBook(source, contacts);
  std::error_code error;
  if (source != "-" && fs::is_directory(dir_ / source, error)) return ReadFolder(source, contacts);
  return ReadFile(source, contacts);
}

// Every card of a CardDAV address book (or of the books a server has).
bool ContactSources::ReadAddressBook(const std::string& url, std::vector<Contact>& contacts) {
  if (!books_) {
    Fail(url + ": this voxtrel-import reads no address books from servers; nothing written");
    return false;
  }
  // A certificate file is named as the contact files are, from dir.
  const std::string caFile = access_.caFile.empty() ? "" : (dir_ / access_.caFile).string();
  AddressBookCards book = books_->Read({url, access_.user, caFile}, err_);
  if (!book.problem.empty()) {
    Fail(book.problem + "; nothing written");
    return false;
  }
  if (book.cards.empty()) return true;  // an empty book: no contact, said as for any source
  std::string text;
  for (std::string& card : book.cards) {
    text += card;
    text += "\r\n";
    card = std::string();  // only one copy of the book held at a time
  }
  return ReadText(text, url, contacts, Unreadable::Fails);
}

// A vdir (one card per file, as vdirsyncer keeps it) or any folder of
// .vcf files: all of them in name order, so two imports of the same
// folder give the same list. A file that cannot be read is named and
// passed by; hidden files (a synchroniser's half-written ones) are not
// read.
bool ContactSources::ReadFolder(const std::string& folder, std::vector<Contact>& contacts) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir_ / folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!name.starts_with(".") && lower.ends_with(".vcf")) names.push_back(name);
  }
  if (error) {
    Fail(folder + ": " + error.message() + "; nothing written");
    return false;
  }
  std::sort(names.begin(), names.end());
  WarningTeller warnings(err_, "voxtrel-import: ");
  for (const std::string& name : names) {
    const std::string file = (fs::path(folder) / name).string();
    InputRead read = ReadInputFile(dir_ / file);
    if (read.error) {
      warnings.Tell("unreadable file", file + ": " + read.error.message() + "; skipped");
      continue;
    }
    if (!ReadText(DecodedBytes(read.bytes, file), file, contacts, Unreadable::Skipped))
      warnings.Tell("not a vcard", file + ": not a vCard file; skipped");
  }
  warnings.Finish();
  return true;
}

// The bytes as UTF-8 text, a guess at their character set said.
std::string ContactSources::DecodedBytes(std::string& bytes, const std::string& shownName) {
  DecodedText text = DecodeContactText(bytes);
  bytes = std::string();  // only one copy of a large file held at a time
  if (text.guessedWindows1252) {
    err_ << "voxtrel-import: " << shownName << ": not UTF-8; read as Windows-1252\n";
  }
  return std::move(text.utf8);
}

bool ContactSources::ReadFile(const std::string& file, std::vector<Contact>& contacts) {
  std::optional<std::string> bytes = ReadBytes(file);
  if (!bytes) return false;
  const std::string shownName = file == "-" ? "standard input" : file;
  return ReadText(DecodedBytes(*bytes, shownName), shownName, contacts, Unreadable::Fails);
}

bool ContactSources::ReadText(std::string_view utf8, const std::string& shownName,
                              std::vector<Contact>& contacts, Unreadable unreadable) {
  std::optional<ContactFormat> format = DetectContactFormat(utf8);
  if (unreadable == Unreadable::Skipped && format != ContactFormat::VCard) return false;
  std::optional<std::vector<Contact>> read;
  if (format) read = ReadContacts(utf8, *format);
  if (!read) {
    if (unreadable == Unreadable::Skipped) return false;
    Fail(shownName +
         ": not a vCard file, a CSV file with a header row naming the name and telephone "
         "columns, or an abook address book; nothing written");
    return false;
  }
  if (*format == ContactFormat::VCard && read->size() > kMostCardsInAFile) {
    read->resize(kMostCardsInAFile);
    err_ << "voxtrel-import: " << shownName << ": more than " << kMostCardsInAFile
         << " cards; those after the " << kMostCardsInAFile << "th are left out\n";
  }
  WarningTeller warnings(err_, "voxtrel-import: ");
  for (const Contact& contact : *read) {
    if (contact.unclosedCardLine == 0) continue;
    warnings.Tell(
        "unclosed card",
        shownName + ": the card of " +
            (contact.name.empty() ? std::string("(no name)") : WithoutControls(contact.name)) +
            " begun at line " + std::to_string(contact.unclosedCardLine) +
            " is not closed by END:VCARD; what it holds is read");
  }
  warnings.Finish();
  contacts.insert(contacts.end(), read->begin(), read->end());
  return true;
}

}  // namespace vox
