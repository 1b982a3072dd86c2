/*
 * Reads the fake screen back as text: columns count from 1, and the cells' bytes are converted
 * together once all are gathered.
 */
#include "support/fake_devices.h"

#include "platform/text/cp437.h"

namespace vox::test {

std::string FakeMachine::Row(int row) const { return TextAt({row, 1}, kScreenCols); }

std::string FakeMachine::TextAt(ScreenCell from, int length) const {
  std::string bytes;
  for (int c = from.col; c < from.col + length; ++c)
    bytes += static_cast<char>(screen.At(from.row, c).ch);
  return Cp437ToUtf8(bytes);
}

}  // namespace vox::test
