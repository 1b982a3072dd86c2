#include "shell/banner.h"

#include <string_view>

#include "screen/background_pattern.h"

namespace vox {
namespace {

// The picture: '#' a full block, '.' a light shade (both white on grey, so the
// shades are the background pattern itself), ' ' a black blank (the letters'
// shadow).
constexpr std::array<std::string_view, 6> kPicture = {
    ".............##..##...####...##..##..######..#####...######..##.................",
    ".............## .## .##  ##...####  .. ##   .##  ##..##     .## ................",
    ".............## .## .## .## ...##  ....## ...#####  .####....## ................",
    "..............####  .## .## ..####.....## ...## ## ..##   ...## ................",
    "...............##  ...####  .##  ##....## ...## .##..######..######.............",
    "................  .....    ...  ..  ....  ....  ..  ..      ..      ............",
};

constexpr uint8_t kFullBlock = 219;

}  // namespace

BannerCells BannerTable() {
  BannerCells cells{};
  size_t i = 0;
  for (std::string_view row : kPicture) {
    for (char c : row) {
      cells[i++] = {.ch = c == '#'   ? kFullBlock
                          : c == '.' ? kShadeChar
                                     : uint8_t{' '},
                    .attr = c == ' ' ? attr::kBlackOnBlack : kPatternAttr};
    }
  }
  return cells;
}

void DrawBanner(TextScreen& screen, const BannerCells& cells) {
  for (int cell = 0; cell < kBannerCellCount; ++cell) {
    int row = kBannerTopRow + cell / kScreenCols;
    int col = 1 + cell % kScreenCols;
    screen.Put(row, col, cells[cell].ch, cells[cell].attr);
  }
}

}  // namespace vox
