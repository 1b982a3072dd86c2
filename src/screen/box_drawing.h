#pragma once
// Code page 437 line characters for window borders and dividers, and the
// drawing of frames and shadows.

#include <cstdint>

#include "platform/terminal/text_screen.h"
#include "screen/window_frame.h"

namespace vox {

struct BorderChars {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Border::None gives blanks.
BorderChars BorderCharsFor(Border border);

struct DividerChars {
  uint8_t left, line, right;  // left and right join the window's sides
};

// A single or double divider line across the frame's window. Without a
// border the ends are plain line characters.
DividerChars DividerCharsFor(const WindowFrame& frame, Border line);

// Fills the frame in its colour and draws its border (blank edges when it has
// none).
void DrawFrame(TextScreen& screen, const WindowFrame& frame);

// Cells to the right (two columns) and below (one row, shifted right by two)
// keep their characters and take the shadow colour.
void DrawShadow(TextScreen& screen, const WindowFrame& frame, uint8_t shadowColour);

// Draws the divider on a screen row of the frame: joints on the sides and
// the line across the inside; Border::None blanks the inside.
void DrawDividerRow(TextScreen& screen, const WindowFrame& frame, int screenRow, Border line,
                    uint8_t colour);

}  // namespace vox
