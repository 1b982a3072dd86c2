#include "contacts/contact_entries.h"

#include <algorithm>
#include <initializer_list>
#include <map>

#include "contacts/contact_text.h"
#include "contacts/dial_number.h"
#include "contacts/latin_text.h"
#include "core/text.h"
#include "platform/text/charset_conversion.h"

namespace vox {
namespace {

constexpr size_t kNameWidth = 36;
constexpr size_t kNoteWidth = 60;
constexpr size_t kNumberWidth = 60;

// Text on one line, cut to width, no trailing blanks.
std::string FieldText(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  return WithoutTrailingBlanks(text);
}

std::string NoteField(const std::string& text) {
  std::string note = FieldText(text, kNoteWidth);
  note.resize(kNoteWidth, ' ');
  return note;
}

// The labels that tell a contact's numbers apart: its types, with "2", "3"
// after a type that comes again, and "phone 1", "phone 2" where none is
// given.
std::vector<std::string> PhoneLabels(const std::vector<ContactPhone>& phones) {
  std::vector<std::string> labels;
  std::map<std::string, int> seen;
  for (size_t i = 0; i < phones.size(); ++i) {
    std::string label = phones[i].type.empty() ? "phone " + std::to_string(i + 1) : phones[i].type;
    int times = ++seen[label];
    labels.push_back(times > 1 ? label + " " + std::to_string(times) : label);
  }
  return labels;
}

// A list's own number field as an export wrote it: taken exactly (in code
// page 437, trailing blanks removed), so a round trip keeps every
// character, those only this program dials included.
DialNumber ListNumber(std::string_view utf8) {
  return DialNumber{WithoutTrailingBlanks(TransliterateToCp437(utf8)), ""};
}

int DigitCount(std::string_view text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The pieces of text between any of the separators, each trimmed.
std::vector<std::string> PiecesBetween(std::string_view text,
                                       std::initializer_list<std::string_view> separators) {
  std::vector<std::string> pieces;
  for (;;) {
    size_t at = std::string_view::npos;
    size_t length = 0;
    for (std::string_view separator : separators) {
      size_t found = text.find(separator);
      if (found < at) {
        at = found;
        length = separator.size();
      }
    }
    pieces.push_back(Trimmed(text.substr(0, at)));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + length);
  }
}

// Two numbers in one field, as people type them ("555-0100 / 555-0101",
// "555-0100 & 555-0101", one on each line), taken apart: joined, they
// would be dialled as one stranger's. Only a whole number (7 digits or
// more) on each side counts, so an area code written "030 / 555 0199"
// stays.
std::vector<std::string> TypedNumbers(const std::string& text) {
  constexpr int kWholeNumber = 7;
  std::vector<std::string> pieces = PiecesBetween(text, {" / ", " & ", "\r\n", "\n", "\r"});
  const bool whole = std::all_of(pieces.begin(), pieces.end(), [](const std::string& piece) {
    return DigitCount(piece) >= kWholeNumber;
  });
  if (pieces.size() == 1 || !whole) return {text};
  return pieces;
}

// Every number of every field: Google's ":::" between numbers (in any file,
// as its CSV has them and what was made from it keeps them) always
// separates, never being part of a number; then the separators people type.
std::vector<ContactPhone> SeparatedPhones(const std::vector<ContactPhone>& phones) {
  std::vector<ContactPhone> separated;
  for (const ContactPhone& phone : phones) {
    for (const std::string& piece : PiecesBetween(phone.number, {":::"})) {
      if (piece.empty()) continue;
      for (const std::string& number : TypedNumbers(piece))
        separated.push_back({number, phone.type});
    }
  }
  return separated;
}

// A contact that an export of a list wrote (it carries the list's call
// count) is that list's entry, to come back exactly as it was.
bool ListsOwn(const Contact& contact) { return contact.calls.has_value(); }

struct Builder {
  const std::string& intlPrefix;
  LatinTransliterator latin;
  EntryConversion result;

  // On one line: a name or number written over several lines of its field
  // would break the warning into lines that name no contact.
  void Warn(const std::string& who, const std::string& what) {
    result.warnings.push_back(
        WithoutControls(OnOneLine((who.empty() ? std::string("(no name)") : who) + ": " + what)));
  }

  // A contact's text in code page 437 on one line; what cannot be written
  // is said.
  std::string Cp437(const Contact& contact, const std::string& utf8, const char* what) {
    // A list's own text on one line already is taken with its leading blanks.
    const bool exact = ListsOwn(contact) && utf8.find_first_of("\r\n") == std::string::npos;
    Cp437Text text = latin.ToCp437(exact ? utf8 : OnOneLine(utf8));
    if (text.unwritable > 0) {
      Warn(contact.name, std::string(what) + " has " + std::to_string(text.unwritable) +
                             (text.unwritable == 1 ? " character" : " characters") +
                             " a list cannot hold, written \"?\"");
    }
    return text.text;
  }

  // A contact's name and note, as the list's fields hold them.
  struct EntryTexts {
    std::string name;
    std::string note;
  };
  // One of a contact's numbers: as it is dialled, as the file wrote it, and
  // its label.
  struct ContactNumber {
    DialNumber number;
    std::string written;
    std::string label;
  };

  void Add(const Contact& contact, const EntryTexts& texts, const ContactNumber& phone) {
    const DialNumber& number = phone.number;
    const std::string& name = texts.name;
    const std::string& note = texts.note;
    const std::string& label = phone.label;
    if (!number.warning.empty()) Warn(contact.name, number.warning);
    // A list's own entry comes back as it was, an empty number included.
    const bool listsOwn = ListsOwn(contact);
    if (number.number.empty() && !listsOwn) return;
    if (number.number.size() > kNumberWidth) {
      Warn(contact.name,
           "the number \"" + phone.written + "\" is longer than 60 characters; left out");
      return;
    }
    PhoneEntry entry;
    // An entry needs a name to be dialled by; a number is cut to a name's width.
    entry.name = name.empty() && !listsOwn ? FieldText(number.number, kNameWidth) : name;
    entry.note =
        NoteField(label.empty() ? note : label + (Trimmed(note).empty() ? "" : ": " + note));
    entry.number = number.number;
    // One that would not fit is not kept: the entry is then found by name and number.
    if (!SourceIdTail(contact.uid).empty()) entry.sourceId = contact.uid;
    // A count in the range a list holds, a negative one of a list's own too.
    entry.calls =
        static_cast<int16_t>(std::clamp(contact.calls.value_or(0), listsOwn ? -32768 : 0, 32767));
    result.entries.push_back(entry);
  }

  void Take(const Contact& contact) {
    for (const Contact::RefusedValue& refused : contact.refusedValues) {
      Warn(contact.name, "a " + refused.property + " value longer than " +
                             std::to_string(refused.limit) + " bytes; left out");
    }
    const std::vector<ContactPhone> phones = SeparatedPhones(contact.phones);
    if (!contact.listNumber && phones.empty()) {
      ++result.withoutNumber;
      return;
    }
    const EntryTexts texts{FieldText(Cp437(contact, contact.name, "the name"), kNameWidth),
                           Cp437(contact, contact.note, "the note")};
    if (contact.listNumber) {
      Add(contact, texts, {ListNumber(*contact.listNumber), *contact.listNumber, ""});
      return;
    }
    const std::vector<std::string> labels =
        phones.size() > 1 ? PhoneLabels(phones) : std::vector<std::string>{""};
    for (size_t i = 0; i < phones.size(); ++i) {
      const std::string& written = phones[i].number;
      const std::string label =
          latin.ToCp437(OnOneLine(labels[i])).text;  // a type as the file wrote it
      Add(contact, texts, {ToDialNumber(written, intlPrefix), written, label});
    }
  }
};

}  // namespace

EntryConversion ContactsToEntries(const std::vector<Contact>& contacts,
                                  const std::string& intlPrefix) {
  Builder builder{intlPrefix, {}, {}};
  for (const Contact& contact : contacts) builder.Take(contact);
  return builder.result;
}

}  // namespace vox
