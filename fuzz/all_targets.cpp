/*
 * Gathers the targets in one table, each pairing a name with its function.
 */
#include "fuzz_targets.h"

namespace vox::fuzz {

std::span<const NamedTarget> AllTargets() {
  // Static storage keeps the table alive behind the span that is returned.
  static constexpr NamedTarget kTargets[] = {
      {"list_file", FuzzListFile},       {"settings_file", FuzzSettingsFile},
      {"command_line", FuzzCommandLine}, {"dial_string", FuzzDialString},
      {"key_decoder", FuzzKeyDecoder},   {"modem_response", FuzzModemResponse},
      {"log_record", FuzzLogRecord},     {"contact_file", FuzzContactFile},
      {"dav_answer", FuzzDavAnswer},
  };
  return kTargets;
}

}  // namespace vox::fuzz
