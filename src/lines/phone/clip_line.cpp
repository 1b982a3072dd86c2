/*
 * Splits a "+CLIP:" line into fields and takes the number and name from them; a field the phone
 * left out comes back empty.
 */
#include "lines/phone/clip_line.h"

#include <algorithm>
#include <vector>

#include "core/text.h"

namespace vox {

ClipCaller ReadClipLine(std::string_view line) {
  line.remove_prefix(std::min(line.size(), std::string_view("+CLIP:").size()));
  // The fields, split at the commas outside quotes.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) fields.emplace_back();
    else fields.back() += c;
  }
  // In "+CLIP: "123",129,,,"Ann"" the empty fields count too, so Ann is at index 4.
  constexpr size_t kNameField = 4;
  ClipCaller caller;
  caller.number = WithoutOuterBlanks(PrintableOnly(fields[0]));
  if (fields.size() > kNameField)
    caller.name = WithoutOuterBlanks(PrintableOnly(fields[kNameField]));
  return caller;
}

}  // namespace vox
