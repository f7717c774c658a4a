// The program's fixed screen layout: where each picture goes, the canvas and
// its frame, the status rows and how screen positions are shown to the user.
#pragma once

#include "platform/display.h"

namespace kelmor::platform {

struct Origin {
  int x = 0;
  int y = 0;
};

// The canvas, bounds included: the clip rectangle of every drawing tool and
// the block copied as the picture of the canvas.
inline constexpr ClipRect kCanvas{51, 1, 318, 134};
// The frame drawn around the canvas, one pixel outside it.
inline constexpr ClipRect kCanvasFrame{50, 0, 319, 135};
inline constexpr int kFrameColor = 15;

// Top-left corners of the toolbox picture and of the colour strip.
inline constexpr Origin kToolboxOrigin{0, 0};
inline constexpr Origin kStripOrigin{50, 144};

// Text rows of the graphics screen that take all output: the status lines.
inline constexpr int kStatusTop = 24;
inline constexpr int kStatusBottom = 25;

// A screen point is shown to the user as (column - 51, row - 1): the
// canvas's top-left pixel is 0 0.
inline constexpr float kShownColumnOffset = 51;
inline constexpr float kShownRowOffset = 1;

}  // namespace kelmor::platform
