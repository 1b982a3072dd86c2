/*
 * Parses the input as a command tail, checks the list name it yields, then builds a tail from that
 * result and parses it again to see that both agree.
 */
#include <string_view>

#include "core/text.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "phonelist/command_line.h"
#include "phonelist/list_name.h"

namespace vox::fuzz {

int FuzzCommandLine(const uint8_t* data, size_t size) {
  std::string_view tail(reinterpret_cast<const char*>(data), size);
  CommandLine line = ParseCommandLine(tail);
  Require(IsUsableListName(line.listBaseName), "the command line gave an unusable list name");
  // The default name is exempt from the capitals check, so it may hold small letters.
  if (line.listBaseName != kDefaultListName) {
    for (char c : line.listBaseName)
      Require(!(c >= 'a' && c <= 'z'), "a list name from the command line in small letters");
  }
  // The name and option it gave, typed again, give the same.
  CommandLine again = ParseCommandLine(line.listBaseName + (line.hangUpSuppressed ? " /H" : ""));
  Require(EqualsIgnoringCase(again.listBaseName, line.listBaseName) &&
              again.hangUpSuppressed == line.hangUpSuppressed,
          "the list name does not read back as itself");
  return 0;
}

}  // namespace vox::fuzz
