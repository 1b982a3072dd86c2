#pragma once
// How a settings dialog ended. The dialogs change the settings in memory
// only; the caller saves them.

namespace vox {

enum class DialogOutcome {
  Accepted,   // F1, every check passed: the settings hold the new values
  Abandoned,  // Esc: the settings hold what they held before the dialog
};

}  // namespace vox
