#pragma once
// A place on the screen: an area (its top-left corner and its size), a
// window's place, or a single cell. Rows and columns count from 1.

namespace vox {

struct Rect {
  int row = 1, col = 1;
  int width = 0, height = 0;
};

struct ScreenPoint {
  int row = 1, col = 1;
};

// A field typed into, one row high: its first cell and its width.
struct FieldPlace {
  int row = 1, col = 1, width = 1;
};

// Stands for a row or column that centres: a window on the screen, a text in
// its window.
struct Centred {};

// A row or column given either as a number or as centred. Both convert
// implicitly, so a place reads {9, Centred{}, 77, 6}.
class Position {
 public:
  constexpr Position(int number) : number_(number) {}
  constexpr Position(Centred) : centred_(true) {}

  constexpr bool IsCentred() const { return centred_; }
  // The number, or where centring puts it.
  constexpr int Or(int centredNumber) const { return centred_ ? centredNumber : number_; }

 private:
  int number_ = 1;
  bool centred_ = false;
};

// Where a window stands, its border counted; either corner coordinate may
// centre the window by its own size.
struct WindowPlace {
  Position row = 1, col = 1;
  int width = 0, height = 0;
};

}  // namespace vox
