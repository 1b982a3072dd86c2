#pragma once
// Code page 437 line characters for window borders and dividers, and the
// drawing of frames and shadows.

#include <cstdint>

#include "platform/text_screen.h"
#include "screen/window_frame.h"

namespace vox {

struct BorderChars {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// kind 1 single, 2 double; anything else gives blanks.
BorderChars BorderCharsFor(int kind);

struct DividerChars {
  uint8_t left, line, right;  // left and right join the window's sides
};

// A divider of lineKind (1 single, 2 double) across a window whose border is
// borderKind (0 none, 1 single, 2 double). Without a border the ends are
// plain line characters.
DividerChars DividerCharsFor(int borderKind, int lineKind);

// Fills the frame in its colour and draws its border (blank edges when it has
// none).
void DrawFrame(TextScreen& screen, const WindowFrame& frame);

// Cells to the right (two columns) and below (one row, shifted right by two)
// keep their characters and take the shadow colour.
void DrawShadow(TextScreen& screen, const WindowFrame& frame, uint8_t shadowColour);

// Draws the divider on a screen row of the frame: joints on the sides and
// the line across the inside; kind 0 blanks the inside.
void DrawDividerRow(TextScreen& screen, const WindowFrame& frame, int screenRow, int kind,
                    uint8_t colour);

}  // namespace vox
