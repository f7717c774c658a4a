// The picture as shown: the screen's colour indices turned into 32-bit
// pixels, the driver's arrow drawn over them, and the smooth enlargement used
// for screenshots. Plain pixel arithmetic, no window system.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host.h"
#include "platform/screen.h"
#include "platform/view/shown_picture.h"
#include "platform/view/view_mapping.h"

namespace kelmor::shared {

// The graphics-screen pixel under the arrow's tip: the pixel where the
// pencil plots for this pointer position (column x / 2 rounded half to even).
struct CursorSpot {
  int x = 0;
  int y = 0;
  friend bool operator==(const CursorSpot&, const CursorSpot&) = default;
};
CursorSpot CursorSpotFor(const platform::PointerState& pointer);

// Writes the screen's pixels_width() x 200 pixels to `out` as `palette`
// pixels, `pitch` pixels a row.
void ConvertFrame(
    const platform::Screen& screen, std::uint32_t* out, int pitch,
    const platform::view::Palette32& palette = platform::view::ArgbPalette());
// The same for rows [first, last) only.
void ConvertRows(
    const platform::Screen& screen, std::uint32_t* out, int pitch, int first,
    int last,
    const platform::view::Palette32& palette = platform::view::ArgbPalette());
// The same for rectangle `part` of the screen only (clipped to it).
void ConvertPart(
    const platform::Screen& screen, std::uint32_t* out, int pitch,
    const platform::view::ViewRect& part,
    const platform::view::Palette32& palette = platform::view::ArgbPalette());

// Draws the arrow with its tip on `spot` into a frame `width` pixels wide
// (320, or 640 for the text screen, where each arrow pixel is two wide),
// clipped to the frame.
void DrawCursor(std::uint32_t* out, int pitch, int width, CursorSpot spot);
// The same arrow in display colour numbers (0 outline, 15 body), for
// pictures that keep the colour numbers.
void DrawCursorIndices(std::uint8_t* out, int pitch, int width,
                       CursorSpot spot);
// The rectangle of such a frame that DrawCursor covers, clipped.
platform::view::ViewRect CursorRect(int width, CursorSpot spot);

using platform::view::RgbImage;

// The screen enlarged to `width` x `height` as the window shows it: each
// pixel repeated a whole number of times, then scaled smoothly.
RgbImage ScaleScreen(const platform::Screen& screen, int width, int height);

}  // namespace kelmor::shared
