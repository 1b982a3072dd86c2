#include "contacts/csv_reader.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "contacts/contact_text.h"
#include "contacts/csv_records.h"
#include "contacts/phone_label.h"
#include "core/text.h"

namespace vox {
namespace {

struct PhoneColumn {
  size_t value;
  std::optional<size_t> typeColumn;  // "Phone 1 - Type" beside "Phone 1 - Value"
  std::string type;                  // from the header itself ("Mobile Phone": mobile)
};

struct Columns {
  std::optional<size_t> name, first, middle, last, organisation, nickname, note;
  std::optional<size_t> listNumber, calls;
  std::vector<PhoneColumn> phones;
  bool Usable() const {
    return (name || first || last || organisation) && (!phones.empty() || listNumber);
  }
};

std::optional<size_t> Find(const std::vector<std::string>& header,
                           std::initializer_list<std::string_view> names) {
  for (std::string_view wanted : names) {
    for (size_t i = 0; i < header.size(); ++i) {
      if (header[i] == wanted) return i;
    }
  }
  return std::nullopt;
}

bool HasWord(const std::string& text, std::string_view word) {
  for (const std::string& piece : SplitAt(text, ' ')) {
    if (piece == word) return true;
  }
  return false;
}

// The type a telephone column's header gives: "mobile phone" mobile,
// "business fax" work fax, "phone" none.
std::string TypeFromHeader(const std::string& header) {
  std::string type;
  for (const std::string& word : SplitAt(header, ' ')) {
    if (word.empty() || word == "phone" || word == "number" || word == "telephone" ||
        word == "tel" || word == "-" || word == "value" ||
        std::isdigit(static_cast<unsigned char>(word[0])))
      continue;
    const std::string name = (word == "business" || word == "company") ? "work"
                             : (word == "cell" || word == "cellular")  ? "mobile"
                                                                       : word;
    type += (type.empty() ? "" : " ") + name;
  }
  return type;
}

// A column of telephone numbers: one whose header names a kind of telephone
// (Outlook's "Callback", "ISDN", "Telex", "TTY/TDD Phone" among them).
// "Number" alone counts; with another word only when that word names a
// telephone ("Mobile Number"), since "ID Number" or "Account Number" are none.
bool IsPhoneHeader(const std::string& header) {
  if (header.starts_with("voxtrel ") || HasWord(header, "type") || HasWord(header, "label"))
    return false;
  if (header == "number") return true;
  for (std::string_view word : {"phone", "telephone", "tel", "mobile", "cell", "fax", "pager",
                                "callback", "isdn", "telex"}) {
    if (HasWord(header, word)) return true;
  }
  return false;
}

// A header that names its telephone columns by their kind alone ("Home",
// "Work", "Other", "Primary" beside "Mobile" and "Fax", as a webmail export
// does): there those words are telephone columns too. Anywhere else a bare
// "Home" or "Work" may be anything.
bool NamesPhonesByKindAlone(const std::vector<std::string>& header) {
  return Find(header, {"mobile"}) && (Find(header, {"fax"}) || Find(header, {"pager"}));
}

bool IsKindAloneHeader(const std::string& header) {
  return header == "home" || header == "work" || header == "other" || header == "primary";
}

Columns ColumnsOf(const CsvRecord& record) {
  std::vector<std::string> header;
  for (const std::string& field : record) header.push_back(AsciiLower(OnOneLine(field)));
  Columns columns;
  columns.name = Find(header, {"name", "display name", "full name", "formatted name"});
  columns.first = Find(header, {"first name", "given name", "firstname", "first"});
  columns.middle = Find(header, {"middle name", "additional name", "middle"});
  columns.last = Find(header, {"last name", "family name", "surname", "lastname", "last"});
  columns.organisation = Find(header, {"organization 1 - name", "organization name", "organization",
                                       "company", "organisation"});
  columns.nickname = Find(header, {"nickname", "nick name"});
  columns.note = Find(header, {"notes", "note", "comments", "comment"});
  columns.listNumber = Find(header, {"voxtrel number"});
  columns.calls = Find(header, {"voxtrel calls"});
  const bool kindAlone = NamesPhonesByKindAlone(header);
  for (size_t i = 0; i < header.size(); ++i) {
    if (!IsPhoneHeader(header[i]) && !(kindAlone && IsKindAloneHeader(header[i]))) continue;
    PhoneColumn column{i, std::nullopt, TypeFromHeader(header[i])};
    if (header[i].ends_with(" - value")) {
      // Older exports name the type column "- Type", newer ones "- Label".
      const std::string stem = header[i].substr(0, header[i].size() - 8);
      column.typeColumn = Find(header, {stem + " - type", stem + " - label"});
    }
    columns.phones.push_back(column);
  }
  return columns;
}

std::string Field(const CsvRecord& record, std::optional<size_t> column) {
  return column && *column < record.size() ? Trimmed(record[*column]) : std::string();
}

std::string NameOf(const CsvRecord& record, const Columns& columns) {
  std::string name = Field(record, columns.name);
  if (name.empty()) {
    for (std::optional<size_t> part : {columns.first, columns.middle, columns.last}) {
      std::string piece = Field(record, part);
      if (!piece.empty()) name += (name.empty() ? "" : " ") + piece;
    }
  }
  if (name.empty()) name = Field(record, columns.organisation);
  if (name.empty()) name = Field(record, columns.nickname);
  return name;
}

// A type column's value: "* Mobile" (the starred one is the main number) as
// "mobile", a label carried over from an Apple book ("_$!<HomeFAX>!$_") as
// "home fax".
std::string TypeFromField(std::string field) {
  if (field.starts_with("* ")) field.erase(0, 2);
  return AsciiLower(PhoneLabelType(Trimmed(field)));
}

// A cell exactly as written, blanks kept (trailing ones excepted).
std::string ExactField(const CsvRecord& record, std::optional<size_t> column) {
  return column && *column < record.size() ? WithoutTrailingBlanks(record[*column]) : std::string();
}

// A row of a list's own export (it has the list's call counts): its name,
// note and number are the list's, taken exactly as they stand, an empty one
// included.
void TakeListFields(const CsvRecord& record, const Columns& columns, Contact& contact) {
  contact.name = ExactField(record, columns.name);
  contact.note = ExactField(record, columns.note);
  if (!contact.listNumber && contact.phones.empty()) contact.listNumber = "";
}

Contact ContactOf(const CsvRecord& record, const Columns& columns) {
  Contact contact;
  contact.name = NameOf(record, columns);
  contact.note = Field(record, columns.note);
  for (const PhoneColumn& column : columns.phones) {
    std::string type =
        column.typeColumn ? TypeFromField(Field(record, column.typeColumn)) : column.type;
    // A cell of several numbers ("555-0100 ::: 555-0101") is taken apart
    // with the numbers of every other file.
    std::string value = Field(record, column.value);
    if (!value.empty()) contact.phones.push_back({value, type});
  }
  if (columns.listNumber && *columns.listNumber < record.size()) {
    // Exactly as written: a list number may begin with blanks.
    const std::string& number = record[*columns.listNumber];
    if (!Trimmed(number).empty()) contact.listNumber = number;
  }
  if (columns.calls) {
    std::string calls = Field(record, columns.calls);
    if (!calls.empty()) contact.calls = std::atoi(calls.c_str());
  }
  if (contact.calls && columns.listNumber) TakeListFields(record, columns, contact);
  return contact;
}

}  // namespace

bool LooksLikeContactCsv(std::string_view text) {
  std::vector<CsvRecord> records =
      ParseCsv(text.substr(0, text.find_first_of("\r\n")), GuessCsvSeparator(text));
  return !records.empty() && ColumnsOf(records[0]).Usable();
}

std::optional<std::vector<Contact>> ReadCsvContacts(std::string_view text) {
  std::vector<CsvRecord> records = ParseCsv(text, GuessCsvSeparator(text));
  if (records.empty()) return std::nullopt;
  const Columns columns = ColumnsOf(records[0]);
  if (!columns.Usable()) return std::nullopt;
  std::vector<Contact> contacts;
  for (size_t i = 1; i < records.size(); ++i) {
    Contact contact = ContactOf(records[i], columns);
    if (contact.name.empty() && contact.phones.empty() && !contact.listNumber) continue;
    contacts.push_back(contact);
  }
  return contacts;
}

}  // namespace vox
