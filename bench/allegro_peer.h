// Allegro 4's floodfill and circle on an 8-bit memory bitmap, as the peer
// that the drawing benchmarks are measured beside.
#pragma once

#include <cstdint>

namespace kelmor::bench {

class AllegroPeer {
 public:
  AllegroPeer();  // 320 x 200 bitmap, 8 bits per pixel
  ~AllegroPeer();
  AllegroPeer(const AllegroPeer&) = delete;
  AllegroPeer& operator=(const AllegroPeer&) = delete;

  // Copies 200 rows of 320 pixels into the bitmap.
  void Load(const std::uint8_t* pixels);
  std::uint8_t At(int x, int y) const;
  void Clip(int left, int top, int right, int bottom);
  // Fills the area of the start pixel's colour.
  void FloodFill(int x, int y, int color);
  void Circle(int x, int y, int radius, int color);

 private:
  void* bitmap_;
};

}  // namespace kelmor::bench
