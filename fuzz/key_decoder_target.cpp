/*
 * Turns raw bytes into terminal inputs, passes them through the escape sequence filter and maps
 * what comes out to key events. The filter pulls from one callback and pushes to another, so the
 * checks can compare what went in with what was taken. They cover three things: the whole input is
 * consumed, no more Esc keys come out than stood alone, and each mapped key is of a kind and code
 * the program knows.
 */
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "platform/terminal/escape_sequence_filter.h"
#include "platform/terminal/key_event.h"
#include "platform/terminal/key_map.h"

namespace vox::fuzz {

namespace {

constexpr uint8_t kFunctionKeyMark = 0xFF;

// Raw bytes as curses would hand them over: UTF-8 sequences as wide
// characters, a stray byte as itself; 0xFF and two bytes after it stand for
// a function key code (curses' KEY_ codes lie from 0401 to 0777 octal).
std::vector<TerminalInput> InputsFrom(const uint8_t* data, size_t size) {
  std::vector<TerminalInput> inputs;
  for (size_t i = 0; i < size;) {
    uint8_t b = data[i];
    // A mark with fewer than two bytes after it falls through and, as no four-byte sequence fits
    // there, becomes the plain code 0xFF.
    if (b == kFunctionKeyMark && i + 2 < size) {
      inputs.push_back(
          {true, static_cast<wint_t>(0400 + ((data[i + 1] << 8 | data[i + 2]) & 0777))});
      i += 3;
      continue;
    }
    size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // The mask keeps the lead byte's payload bits: for C3 A9 the length is 2, C3 & 1F gives 3, and
    // 3 << 6 | 29 gives E9.
    wint_t code = length == 1 ? b : b & (0x3F >> (length - 1));
    bool whole = i + length <= size;
    for (size_t k = 1; whole && k < length; ++k) {
      if ((data[i + k] & 0xC0) != 0x80) whole = false;
      code = code << 6 | (data[i + k] & 0x3F);
    }
    // Only the lead byte is used up when a sequence is cut short or broken, so the bytes after it
    // are decoded afresh.
    if (!whole) {
      length = 1;
      code = b;
    }
    inputs.push_back({false, code});
    i += length;
  }
  return inputs;
}

bool IsKnownExtended(uint8_t scan) {
  switch (scan) {
    case scan::kUp:
    case scan::kDown:
    case scan::kLeft:
    case scan::kRight:
    case scan::kPgUp:
    case scan::kPgDn:
    case scan::kHome:
    case scan::kEnd:
    case scan::kIns:
    case scan::kDel:
    case scan::kShiftTab: return true;
    default: return scan >= scan::kF1 && scan <= scan::kF10;
  }
}

bool IsEsc(const TerminalInput& in) { return !in.functionKey && in.code == ascii::kEsc; }
bool StartsSequence(const TerminalInput& in) {
  return !in.functionKey && (in.code == '[' || in.code == 'O');
}

}  // namespace

int FuzzKeyDecoder(const uint8_t* data, size_t size) {
  const std::vector<TerminalInput> inputs = InputsFrom(data, size);
  size_t next = 0;
  std::vector<TerminalInput> taken;
  FilterEscapeSequences(
      [&](TerminalInput& in) {
        if (next == inputs.size()) return false;
        in = inputs[next++];
        return true;
      },
      [&](const TerminalInput& in) { taken.push_back(in); });
  Require(next == inputs.size(), "the filter stopped before the input was read");
  Require(taken.size() <= inputs.size(), "the filter made up inputs");

  // An Esc followed by "[" or "O" starts a sequence and is never a key.
  size_t loneEscs = 0;
  // Of Esc Esc "[", the first counts as lone and the second does not, so at most one Esc may be
  // taken.
  for (size_t i = 0; i < inputs.size(); ++i)
    if (IsEsc(inputs[i]) && !(i + 1 < inputs.size() && StartsSequence(inputs[i + 1]))) ++loneEscs;
  size_t escsTaken = 0;
  for (const TerminalInput& in : taken) escsTaken += IsEsc(in);
  Require(escsTaken <= loneEscs, "an escape sequence was read as Esc");

  for (const TerminalInput& in : taken) {
    std::optional<KeyEvent> key = MapTerminalKey(static_cast<int>(in.code), in.functionKey);
    // An input that maps to no key is allowed and has nothing to check.
    if (!key) continue;
    Require(key->kind == KeyEvent::Kind::Plain || key->kind == KeyEvent::Kind::Extended,
            "a key became a mouse event");
    if (key->kind == KeyEvent::Kind::Extended)
      Require(IsKnownExtended(key->code), "a key with a scan code no screen knows");
    else Require(key->code != 0 && key->code != '\n', "a key gave byte 0 or a line feed");
  }
  return 0;
}

}  // namespace vox::fuzz
