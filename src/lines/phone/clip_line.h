#pragma once
// The caller a phone names with each ring once asked to (AT+CLIP=1).

#include <string>
#include <string_view>

namespace vox {

// What a "+CLIP: "<number>",<type>[,<subaddr>,<satype>[,"<name>"[,...]]]"
// line tells of the caller, printable characters only.
struct ClipCaller {
  std::string number;
  std::string name;
};
ClipCaller ReadClipLine(std::string_view line);

}  // namespace vox
