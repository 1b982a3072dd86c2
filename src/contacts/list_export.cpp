#include "contacts/list_export.h"

#include "contacts/csv_records.h"
#include "contacts/dial_number.h"
#include "core/text.h"
#include "platform/cp437.h"

namespace vox {
namespace {

constexpr size_t kFoldWidth = 75;

std::string Utf8Field(std::string_view cp437) { return Cp437ToUtf8(WithoutOuterBlanks(cp437)); }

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

std::string Card(const PhoneEntry& entry) {
  std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  card += Folded("FN:" + Escaped(Utf8Field(entry.name)));
  const std::string telephone = AsTelephoneNumber(entry.number);
  if (!telephone.empty()) card += Folded("TEL;VALUE=text:" + Escaped(telephone));
  const std::string note = Utf8Field(entry.note);
  if (!note.empty()) card += Folded("NOTE:" + Escaped(note));
  card += Folded("X-VOXTREL-NUMBER:" + Escaped(Utf8Field(entry.number)));
  card += "X-VOXTREL-CALLS:" + std::to_string(entry.calls) + "\r\n";
  return card + "END:VCARD\r\n";
}

}  // namespace

std::string ListAsVCards(const PhoneList& list) {
  std::string out;
  for (const PhoneEntry& entry : list.entries) out += Card(entry);
  return out;
}

std::string ListAsCsv(const PhoneList& list) {
  std::string out = CsvLine({"Name", "Phone", "Notes", "Voxtrel Number", "Voxtrel Calls"});
  for (const PhoneEntry& entry : list.entries) {
    out += CsvLine({Utf8Field(entry.name), AsTelephoneNumber(entry.number), Utf8Field(entry.note),
                    Utf8Field(entry.number), std::to_string(entry.calls)});
  }
  return out;
}

}  // namespace vox
