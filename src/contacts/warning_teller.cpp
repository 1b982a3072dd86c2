/*
 * Limits how often one kind of warning is printed: Tell counts every warning and prints the early
 * ones, and Finish sums up the rest and empties the tallies for another run.
 */
#include "contacts/warning_teller.h"

namespace vox {

std::string WarningKind(const std::string& text) {
  const size_t named = text.find(": ");
  const std::string what = named == std::string::npos ? text : text.substr(named + 2);
  std::string kind;
  bool quoted = false;
  // The text `Ann: bad "x1" at 12` becomes `bad "" at `: the quote marks stay, and an unclosed one
  // drops everything after it.
  for (char c : what) {
    if (c == '"') {
      quoted = !quoted;
      kind += c;
    } else if (!quoted && (c < '0' || c > '9')) {
      kind += c;
    }
  }
  return kind;
}

void WarningTeller::Tell(std::string_view kind, const std::string& text) {
  Kind& seen = kinds_[std::string(kind)];
  if (seen.count++ == 0) {
    seen.firstText = text;
    order_.emplace_back(kind);
  }
  if (seen.count <= kFirstFew) err_ << lead_ << text << "\n";
}

void WarningTeller::Finish() {
  for (const std::string& kind : order_) {
    const Kind& seen = kinds_[kind];
    if (seen.count <= kFirstFew) continue;
    // With 23 seen and 20 told, 3 are left.
    const size_t untold = seen.count - kFirstFew;
    err_ << lead_ << untold << (untold == 1 ? " more warning" : " more warnings")
         << " like this one left unsaid: " << seen.firstText << "\n";
  }
  kinds_.clear();
  order_.clear();
}

}  // namespace vox
