#include "contacts/contact_entries.h"

#include <algorithm>
#include <map>

#include "contacts/contact_text.h"
#include "contacts/dial_number.h"
#include "core/text.h"
#include "platform/charset_conversion.h"

namespace vox {
namespace {

constexpr size_t kNameWidth = 36;
constexpr size_t kNoteWidth = 60;
constexpr size_t kNumberWidth = 60;

// UTF-8 text as a field: code page 437 on one line, cut to width, no
// trailing blanks.
std::string FieldText(std::string_view utf8, size_t width) {
  std::string text = TransliterateToCp437(OnOneLine(utf8));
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

struct Builder {
  const std::string& intlPrefix;
  EntryConversion result;

  void Warn(const std::string& who, const std::string& what) {
    result.warnings.push_back((who.empty() ? std::string("(no name)") : who) + ": " + what);
  }

  void Add(const Contact& contact, const std::string& name, const DialNumber& number,
           const std::string& written, const std::string& label) {
    if (!number.dropped.empty()) {
      Warn(contact.name, "left out \"" + number.dropped + "\" of the number \"" + written + "\"");
    }
    if (number.number.empty()) {
      Warn(contact.name, "the number \"" + written + "\" has nothing to dial; left out");
      return;
    }
    if (number.number.size() > kNumberWidth) {
      Warn(contact.name, "the number \"" + written + "\" is longer than 60 characters; left out");
      return;
    }
    PhoneEntry entry;
    entry.name = name.empty() ? number.number : name;  // an entry needs a name to be dialled by
    entry.note = NoteField(label.empty() ? contact.note
                                         : label + (Trimmed(contact.note).empty() ? "" : ": " + contact.note));
    entry.number = number.number;
    entry.calls = static_cast<int16_t>(std::clamp(contact.calls.value_or(0), 0, 32767));
    result.entries.push_back(entry);
  }

  void Take(const Contact& contact) {
    const std::string name = FieldText(contact.name, kNameWidth);
    if (contact.listNumber) {
      Add(contact, name, AsListNumber(*contact.listNumber), *contact.listNumber, "");
      return;
    }
    if (contact.phones.empty()) {
      ++result.withoutNumber;
      return;
    }
    const std::vector<std::string> labels =
        contact.phones.size() > 1 ? PhoneLabels(contact.phones) : std::vector<std::string>{""};
    for (size_t i = 0; i < contact.phones.size(); ++i) {
      const std::string& written = contact.phones[i].number;
      Add(contact, name, ToDialNumber(written, intlPrefix), written, labels[i]);
    }
  }
};

}  // namespace

EntryConversion ContactsToEntries(const std::vector<Contact>& contacts, const std::string& intlPrefix) {
  Builder builder{intlPrefix, {}};
  for (const Contact& contact : contacts) builder.Take(contact);
  return builder.result;
}

}  // namespace vox
