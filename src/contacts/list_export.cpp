#include "contacts/list_export.h"

#include <optional>

#include "contacts/csv_records.h"
#include "contacts/dial_number.h"
#include "contacts/telephone_form.h"
#include "core/text.h"
#include "platform/text/cp437.h"

namespace vox {
namespace {

constexpr size_t kFoldWidth = 75;

// Leading blanks are the entry's own: only the padding goes.
std::string Utf8Field(std::string_view cp437) {
  return Cp437ToUtf8(WithoutTrailingBlanks(std::string(cp437)));
}

// The kind of number an entry's note begins with, as the import writes it
// for a contact of several numbers ("mobile: ...", "work fax", "home 2").
enum class PhoneKind { None, Home, Work, Mobile, Fax };

PhoneKind KindOfNote(std::string_view note) {
  std::string label = AsciiLower(WithoutOuterBlanks(note.substr(0, note.find(':'))));
  bool home = false, work = false, mobile = false, fax = false;
  size_t start = 0;
  while (start < label.size()) {
    size_t end = label.find(' ', start);
    if (end == std::string::npos) end = label.size();
    const std::string word = label.substr(start, end - start);
    start = end + 1;
    if (word.empty() || (word.size() == 1 && word[0] >= '2' && word[0] <= '9')) continue;
    if (word == "home") home = true;
    else if (word == "work") work = true;
    else if (word == "mobile" || word == "cell") mobile = true;
    else if (word == "fax") fax = true;
    else return PhoneKind::None;  // a note of its own, or a kind others would not read
  }
  if (fax) return PhoneKind::Fax;  // a home or work fax is a fax first
  if (mobile) return PhoneKind::Mobile;
  if (work) return PhoneKind::Work;
  if (home) return PhoneKind::Home;
  return PhoneKind::None;
}

// An entry as the writers need it, texts in UTF-8.
struct ExportedEntry {
  std::string name;
  std::string note;
  std::string telephone;  // empty: none that others could dial
  PhoneKind kind = PhoneKind::None;
  std::optional<std::string> listNumber;  // where the telephone form would not come back as it is
  int calls = 0;
  std::string uid;  // the card the entry came from
};

struct Exporter {
  const Settings* settings;
  ExportFormat format;
  ExportedList result;

  ExportedEntry Prepare(const PhoneEntry& entry) {
    ExportedEntry out;
    out.name = Utf8Field(entry.name);
    out.note = Utf8Field(entry.note);
    out.kind = KindOfNote(entry.note);
    out.calls = entry.calls;
    out.uid = entry.sourceId;
    std::optional<std::string> telephone = TelephoneForm(entry.number, settings);
    if (!telephone) {
      const std::string why =
          settings ? "name each other in a circle" : "cannot be expanded without vxtr.cnf";
      const std::string what =
          format == ExportFormat::Abook ? "it is left out" : "it is written for this program only";
      result.warnings.push_back((out.name.empty() ? std::string("(no name)") : out.name) +
                                ": the number \"" + Cp437ToUtf8(entry.number) +
                                "\" uses macros that " + why + "; " + what);
    }
    out.telephone = WithoutOuterBlanks(telephone.value_or(""));
    if (out.telephone.empty() || ToDialNumber(out.telephone, "00").number != entry.number) {
      out.listNumber = Cp437ToUtf8(entry.number);
    }
    return out;
  }
};

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == ',' || c == ';') out += '\\';
    out += c;
  }
  return out;
}

// A content line cut into lines of at most 75 bytes, each continuation
// starting with a blank, never inside a UTF-8 sequence.
std::string Folded(const std::string& line) {
  std::string out;
  size_t start = 0;
  size_t width = kFoldWidth;
  while (line.size() - start > width) {
    size_t cut = start + width;
    while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out += line.substr(start, cut - start) + "\r\n ";
    start = cut;
    width = kFoldWidth - 1;  // the leading blank counts
  }
  return out + line.substr(start) + "\r\n";
}

// TEL with the types that readers know. A voice number says so; one without
// a type is voice by default and stays without: some readers (abook) drop a
// number whose only type is VOICE.
std::string TelProperty(PhoneKind kind) {
  switch (kind) {
    case PhoneKind::Home: return "TEL;TYPE=VOICE,HOME";
    case PhoneKind::Work: return "TEL;TYPE=VOICE,WORK";
    case PhoneKind::Mobile: return "TEL;TYPE=VOICE,CELL";
    // Readers that keep one type (abook) would file a work fax among the
    // voice numbers: a fax is written as one alone.
    case PhoneKind::Fax: return "TEL;TYPE=FAX";
    case PhoneKind::None: break;
  }
  return "TEL";
}

std::string Card(const ExportedEntry& entry) {
  std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  card += Folded("N:" + Escaped(entry.name) + ";;;;");
  card += Folded("FN:" + Escaped(entry.name));
  if (!entry.telephone.empty()) card += Folded(TelProperty(entry.kind) + ":" + entry.telephone);
  if (!entry.note.empty()) card += Folded("NOTE:" + Escaped(entry.note));
  if (entry.listNumber) card += Folded("X-VOXTREL-NUMBER:" + Escaped(*entry.listNumber));
  // The card's own UID again, so that the address book's copy and this one
  // are the same contact to both.
  if (!entry.uid.empty()) card += Folded("UID:" + Escaped(entry.uid));
  card += "X-VOXTREL-CALLS:" + std::to_string(entry.calls) + "\r\n";
  return card + "END:VCARD\r\n";
}

std::string CsvRow(const ExportedEntry& entry) {
  return CsvLine({entry.name, entry.telephone, entry.note, entry.listNumber.value_or(""),
                  std::to_string(entry.calls)});
}

const char* AbookKey(PhoneKind kind) {
  switch (kind) {
    case PhoneKind::Work: return "workphone";
    case PhoneKind::Mobile: return "mobile";
    case PhoneKind::Fax: return "fax";
    case PhoneKind::Home:
    case PhoneKind::None: break;
  }
  return "phone";
}

std::string AbookSection(const ExportedEntry& entry, size_t index) {
  std::string section = "[" + std::to_string(index) + "]\nname=" + entry.name + "\n";
  if (!entry.telephone.empty())
    section += std::string(AbookKey(entry.kind)) + "=" + entry.telephone + "\n";
  if (!entry.note.empty()) section += "notes=" + entry.note + "\n";
  return section + "\n";
}

}  // namespace

ExportedList ExportList(const PhoneList& list, ExportFormat format, const Settings* settings) {
  Exporter exporter{settings, format, {}};
  std::string& out = exporter.result.text;
  if (format == ExportFormat::Csv)
    out = CsvLine({"Name", "Phone", "Notes", "Voxtrel Number", "Voxtrel Calls"});
  if (format == ExportFormat::Abook) {
    out = "# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n\n";
  }
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const ExportedEntry entry = exporter.Prepare(list.entries[i]);
    switch (format) {
      case ExportFormat::VCard: out += Card(entry); break;
      case ExportFormat::Csv: out += CsvRow(entry); break;
      case ExportFormat::Abook: out += AbookSection(entry, i); break;
    }
  }
  return exporter.result;
}

}  // namespace vox
