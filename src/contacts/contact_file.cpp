/*
 * Takes a contact file from raw bytes to contacts. The bytes are first decoded to UTF-8, then the
 * format is detected from that text, and the text goes to that format's reader. Nothing is kept
 * between the steps, so the caller passes each result on.
 */
#include "contacts/contact_file.h"

#include "contacts/abook_reader.h"
#include "contacts/contact_text.h"
#include "contacts/csv_reader.h"
#include "contacts/vcard_reader.h"
#include "platform/text/charset_conversion.h"

namespace vox {

DecodedText DecodeContactText(std::string_view bytes) {
  static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  static constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
  static constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
    const char* charset = bytes.starts_with(kUtf16LeMark) ? "UTF-16LE" : "UTF-16BE";
    // The mark is cut off before conversion. When conversion gives nothing, the bytes go on to the
    // checks below, mark included.
    if (std::optional<std::string> text = ConvertToUtf8(bytes.substr(2), charset)) {
      return {*text, false};
    }
  }
  if (IsValidUtf8(bytes)) return {std::string(bytes), false};
  if (std::optional<std::string> text = ConvertToUtf8(bytes, "WINDOWS-1252")) return {*text, true};
  return {std::string(bytes), false};  // left for the transliteration to mark
}

std::optional<ContactFormat> DetectContactFormat(std::string_view utf8) {
  LineViews lines(utf8);
  for (std::string_view line; lines.Next(line);) {
    const std::string text = Trimmed(line);
    if (text.empty()) continue;
    if (StartsWithIgnoringCase(text, "BEGIN:VCARD")) return ContactFormat::VCard;
    // Only the first line that is not blank decides: a BEGIN:VCARD further down, in a CSV cell
    // say, makes no vCard.
    break;
  }
  // The first match wins, so abook marks outrank a CSV header.
  if (LooksLikeAbook(utf8)) return ContactFormat::Abook;
  if (LooksLikeContactCsv(utf8)) return ContactFormat::Csv;
  return std::nullopt;
}

std::optional<std::vector<Contact>> ReadContacts(std::string_view utf8, ContactFormat format) {
  switch (format) {
    case ContactFormat::VCard: return ReadVCards(utf8);
    case ContactFormat::Abook: return ReadAbookContacts(utf8);
    case ContactFormat::Csv: return ReadCsvContacts(utf8);
  }
  return std::nullopt;
}

}  // namespace vox
