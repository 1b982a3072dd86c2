#pragma once
// The warnings of a contact import told on standard error: the first few of
// each kind in full, the rest only counted, so a file of two million broken
// cards gives a few lines, not two million.

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vox {

// A warning's kind: its text without the contact it names (what stands
// before the first ": "), quoted values and digits.
std::string WarningKind(const std::string& text);

class WarningTeller {
 public:
  static constexpr size_t kFirstFew = 20;

  WarningTeller(std::ostream& err, std::string lead) : err_(err), lead_(std::move(lead)) {}

  // Tells text (one line), or counts it when kFirstFew of its kind were told.
  void Tell(std::string_view kind, const std::string& text);
  // Tell of the kind WarningKind(text) says.
  void Tell(const std::string& text) { Tell(WarningKind(text), text); }
  // How many of each kind went untold, one line per kind.
  void Finish();

 private:
  struct Kind {
    std::string firstText;
    size_t count = 0;
  };
  std::ostream& err_;
  std::string lead_;
  std::map<std::string, Kind> kinds_;
  std::vector<std::string> order_;  // the kinds in the order first told
};

}  // namespace vox
