#include "calls/number_composition.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vox {

namespace {

constexpr char kFirstMacro = 'A';
constexpr int kMacroCount = 10;
// Macros that refer to each other in a circle would expand for ever. No
// sensible number needs more replacements or a longer text than this (a
// modem's command line holds far less), so the expansion stops there; the
// macro letters still left are dropped and the rest is dialled as it stands,
// and macrosCutOff tells the caller.
constexpr int kMaxReplacements = 1000;
constexpr size_t kMaxComposedLength = 500;

// The calling card pays for the number itself: its part goes right after
// the dialled number, before the number's own waits and tones (an extension
// after a "~" or a bar), which the far end only takes once the card has
// opened the line.
// A card number and a card prefix hold no "~" or bar, nor does a dial
// prefix a bar (the configure dialog allows none of them): one from a
// settings file edited by hand is dialled without them on a card call, since
// the card's bar must be the first one (it splits the call, and what follows
// it is cut from the log).
std::string WithoutMarks(std::string text, std::string_view marks) {
  std::erase_if(text, [marks](char c) { return marks.find(c) != std::string_view::npos; });
  return text;
}

// What the two toggles put around a number: before it, and after its part
// up to its own waits (the calling card's bar and number).
struct Surround {
  std::string before;
  std::string after;
};

Surround Prefixes(const Settings& s) {
  Surround around{s.options.prefixCall ? s.dialPrefix : "", ""};
  if (!s.options.cardCall) return around;
  around.before = WithoutMarks(around.before, std::string_view(&kCardBar, 1)) +
                  WithoutMarks(s.cardPrefix, kOwnWaits);
  around.after = kCardBar + WithoutMarks(s.cardNumber, kOwnWaits);
  return around;
}

std::string PutPrefixes(const std::string& number, const Settings& s) {
  const Surround around = Prefixes(s);
  const size_t own = std::min(number.find_first_of(kOwnWaits), number.size());
  return around.before + number.substr(0, own) + around.after + number.substr(own);
}

// A SIP address, from "sip:" before the number's own waits up to them or
// the end: what a SIP line dials, as it was typed. Its capitals are no
// macros and nothing in it is a number to ignore.
struct AddressSpan {
  size_t at = 0;
  size_t end = 0;
};

std::optional<AddressSpan> FindSipAddress(const std::string& text) {
  const size_t end = std::min(text.find_first_of(kOwnWaits), text.size());
  const size_t at = text.substr(0, end).find("sip:");
  if (at == std::string::npos) return std::nullopt;
  return AddressSpan{at, end};
}

bool IsMacroLetter(char c) { return c >= kFirstMacro && c < kFirstMacro + kMacroCount; }

// The leftmost occurrence of the first macro letter (in A..J order) present.
std::optional<size_t> NextMacro(const std::string& text) {
  for (char letter = kFirstMacro; letter < kFirstMacro + kMacroCount; ++letter) {
    size_t at = text.find(letter);
    if (at != std::string::npos) return at;
  }
  return std::nullopt;
}

// false when the expansion had to be cut off.
bool ExpandMacros(std::string& text, const Settings& s) {
  for (int replaced = 0; replaced < kMaxReplacements && text.size() <= kMaxComposedLength;
       ++replaced) {
    std::optional<size_t> at = NextMacro(text);
    if (!at) return true;
    text.replace(*at, 1, s.macros[static_cast<size_t>(text[*at] - kFirstMacro)]);
  }
  if (!NextMacro(text)) return true;
  std::erase_if(text, IsMacroLetter);
  return false;
}

// For each length k, the length of the longest proper prefix of
// pattern[0, k) that is also its suffix: where a partial match goes on after
// a character that does not continue it.
std::vector<size_t> PrefixFunction(const std::string& pattern) {
  std::vector<size_t> border(pattern.size() + 1, 0);
  for (size_t k = 2; k <= pattern.size(); ++k) {
    size_t b = border[k - 1];
    while (b > 0 && pattern[b] != pattern[k - 1]) b = border[b];
    border[k] = pattern[b] == pattern[k - 1] ? b + 1 : 0;
  }
  return border;
}

// Cutting out the leftmost occurrence and searching again from the start,
// done in one pass: the kept text grows like a stack, each character with
// the length of the pattern's prefix it ends; when that is the whole
// pattern, the occurrence is popped and matching goes on from the state of
// the character before it, so one that forms only by the cut is found too.
// The occurrence that ends first is the leftmost (all have one length), so
// the cuts are the same. Linear: a pop never raises the matched length, so
// the fallbacks along the prefix function are paid for by the pushes.
std::string WithoutEveryOccurrence(const std::string& text, const std::string& pattern) {
  const std::vector<size_t> border = PrefixFunction(pattern);
  std::string kept;
  std::vector<size_t> matched{0};  // matched[i]: the prefix length after kept[0, i)
  kept.reserve(text.size());
  matched.reserve(text.size() + 1);
  for (char c : text) {
    size_t m = matched.back();
    while (m > 0 && pattern[m] != c) m = border[m];
    if (pattern[m] == c) ++m;
    kept.push_back(c);
    matched.push_back(m);
    if (m == pattern.size()) {
      kept.resize(kept.size() - pattern.size());
      matched.resize(matched.size() - pattern.size());
    }
  }
  return kept;
}

}  // namespace

namespace {

// The address stays as it is; what the toggles put around it and the
// number's own waits and tones after it are composed as for any number.
ComposedNumber ComposeAroundAddress(const std::string& number, AddressSpan address,
                                    const Settings& settings) {
  const Surround around = Prefixes(settings);
  std::string before = around.before + number.substr(0, address.at);
  std::string after = around.after + number.substr(address.end);
  const bool beforeExpanded = ExpandMacros(before, settings);
  const bool afterExpanded = ExpandMacros(after, settings);
  ComposedNumber composed;
  composed.text = before + number.substr(address.at, address.end - address.at) + after;
  composed.macrosCutOff = !beforeExpanded || !afterExpanded;
  composed.cardUsed = settings.options.cardCall;
  return composed;
}

}  // namespace

ComposedNumber ComposeNumber(const std::string& number, const Settings& settings) {
  if (const std::optional<AddressSpan> address = FindSipAddress(number))
    return ComposeAroundAddress(number, *address, settings);
  ComposedNumber composed;
  // A macro may bring the number's own waits: they are looked for in the
  // expanded number. (Expanding a part first gives the same text as
  // expanding the whole, since every letter stands for one fixed text.)
  std::string own = number;
  const bool ownExpanded = !settings.options.cardCall || ExpandMacros(own, settings);
  composed.text = PutPrefixes(own, settings);
  composed.macrosCutOff = !ExpandMacros(composed.text, settings) || !ownExpanded;
  composed.cardUsed = settings.options.cardCall;
  return composed;
}

std::string RemoveIgnored(std::string text, const std::string& ignore) {
  if (ignore.empty()) return text;
  return WithoutEveryOccurrence(text, ignore);
}

std::string RemoveIgnoredFromCall(const std::string& text, const std::string& ignore,
                                  bool cardUsed) {
  if (const std::optional<AddressSpan> address = FindSipAddress(text))
    return RemoveIgnored(text.substr(0, address->at), ignore) +
           text.substr(address->at, address->end - address->at) +
           RemoveIgnoredFromCall(text.substr(address->end), ignore, cardUsed);
  const size_t bar = text.find(kCardBar);
  if (!cardUsed || bar == std::string::npos) return RemoveIgnored(text, ignore);
  return RemoveIgnored(text.substr(0, bar), ignore) + kCardBar +
         RemoveIgnored(text.substr(bar + 1), ignore);
}

}  // namespace vox
