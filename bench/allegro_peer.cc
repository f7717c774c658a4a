// Allegro 4 as a benchmark peer; only built when the library is installed.
#include "bench/allegro_peer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

namespace kelmor::bench {
namespace {

// Wraps one 320 x 200 Allegro bitmap, kept as void* so that the header needs no Allegro types.
// Load fills it, Clip bounds the later drawing, and At reads a pixel back.
BITMAP* AsBitmap(void* bitmap) { return static_cast<BITMAP*>(bitmap); }

}  // namespace

AllegroPeer::AllegroPeer() {
  // SYSTEM_NONE starts the library without a system driver, enough for memory bitmaps.
  if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
    throw std::runtime_error("Allegro did not start");
  }
  // Must precede create_bitmap, which uses the current depth.
  set_color_depth(8);
  bitmap_ = create_bitmap(320, 200);
  if (bitmap_ == nullptr) throw std::runtime_error("no Allegro bitmap");
}

AllegroPeer::~AllegroPeer() { destroy_bitmap(AsBitmap(bitmap_)); }

void AllegroPeer::Load(const std::uint8_t* pixels) {
  for (int y = 0; y < 200; ++y) {
    // Rows are reached through `line`, one by one; row 2 comes from offset 640.
    std::memcpy(AsBitmap(bitmap_)->line[y], pixels + y * 320, 320);
  }
}

std::uint8_t AllegroPeer::At(int x, int y) const {
  return AsBitmap(bitmap_)->line[y][x];
}

void AllegroPeer::Clip(int left, int top, int right, int bottom) {
  set_clip_rect(AsBitmap(bitmap_), left, top, right, bottom);
}

void AllegroPeer::FloodFill(int x, int y, int color) {
  floodfill(AsBitmap(bitmap_), x, y, color);
}

void AllegroPeer::Circle(int x, int y, int radius, int color) {
  circle(AsBitmap(bitmap_), x, y, radius, color);
}

}  // namespace kelmor::bench
