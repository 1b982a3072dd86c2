#include "platform/terminal/escape_sequence_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vox {
namespace {

// The characters of text as plain inputs, through the filter, back as text.
std::string Filtered(const std::string& text) {
  size_t next = 0;
  std::string out;
  FilterEscapeSequences(
      [&](TerminalInput& in) {
        if (next == text.size()) return false;
        in = {false, static_cast<wint_t>(static_cast<unsigned char>(text[next++]))};
        return true;
      },
      [&](const TerminalInput& in) { out += static_cast<char>(in.code); });
  return out;
}

TEST(EscapeSequenceFilter, DropsUnknownSequencesAndKeepsTypedKeys) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"ab", "ab"},
      {"\x1b", "\x1b"},           // Esc alone is the Esc key
      {"\x1b[1;5Ax", "x"},        // a control sequence up to its final byte
      {"\x1bOPx", "x"},           // SS3 and one character
      {"\x1bx", "\x1bx"},         // Esc then a letter: both kept
      {"\x1b\x1b[1;5A", "\x1b"},  // Esc typed, then a sequence of its own
      {"\x1b[12\x1b[Ay", "y"},    // an Esc inside a sequence starts a new one
  };
  for (const Case& c : cases) EXPECT_EQ(Filtered(c.in), c.out) << c.in.size();
}

}  // namespace
}  // namespace vox
