#include "platform/terminal/typed_character_decoder.h"

namespace vox {

void TypedCharacterDecoder::Push(unsigned char byte, std::deque<wint_t>& out) {
  pending_.push_back(static_cast<char>(byte));
  while (!pending_.empty()) {
    std::mbstate_t state{};
    wchar_t character = 0;
    const size_t used = std::mbrtowc(&character, pending_.data(), pending_.size(), &state);
    if (used == static_cast<size_t>(-2)) return;  // more bytes of it to come
    if (used == static_cast<size_t>(-1)) {
      pending_.erase(0, 1);  // the bad byte alone; what follows is read anew
      continue;
    }
    out.push_back(static_cast<wint_t>(character));
    pending_.erase(0, used == 0 ? 1 : used);  // 0: the byte was NUL
  }
}

}  // namespace vox
