#include "screen/exit_keys.h"

#include "screen/screen_kit.h"

namespace vox {

ExitKeys::ExitKeys(std::string_view letters) {
  for (char c : letters) {
    if (c >= '1' && c <= '9') fKeys_[c - '0'] = true;
    switch (c) {
      case '0': fKeys_[10] = true; break;
      case 'E': case 'e': esc_ = true; break;
      case 'R': case 'r': enter_ = true; break;
      case 'T': case 't': tab_ = true; break;
      case 'M': case 'm': mouse_ = true; break;
      case 'C': case 'c': doubleClick_ = true; break;
      default: break;
    }
  }
}

int FunctionKeyNumber(const KeyEvent& key) {
  if (key.kind != KeyEvent::Kind::Extended) return 0;
  if (key.code < scan::kF1 || key.code > scan::kF10) return 0;
  return key.code - scan::kF1 + 1;
}

std::optional<int> ExitKeys::CodeFor(const KeyEvent& key) const {
  if (int n = FunctionKeyNumber(key); n != 0) return fKeys_[n] ? std::optional<int>(n) : std::nullopt;
  if (esc_ && key.IsPlain(ascii::kEsc)) return keycode::kEsc;
  if (enter_ && key.IsPlain(ascii::kEnter)) return keycode::kEnter;
  if (tab_ && key.IsPlain(ascii::kTab)) return keycode::kTab;
  return std::nullopt;
}

}  // namespace vox
