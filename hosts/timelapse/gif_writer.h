// A time-lapse as an animated GIF, encoded with giflib: the display palette
// as the one colour table (so every frame keeps the screen's colour numbers),
// each frame the rectangle that changed, its unchanged pixels transparent
// where that encodes smaller, the LZW code size of each frame from the
// highest colour number it uses, looping for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "hosts/shared/timelapse_frames.h"

struct GifFileType;

namespace kelmor::timelapse {

class GifWriter {
 public:
  // Receives the GIF's bytes in order; returns false when they could not be
  // taken (the writer then fails).
  using Output = std::function<bool(const std::uint8_t* data, std::size_t)>;

  // Writes the header: a `width` x `height` picture of colour 0, looping.
  // Throws std::runtime_error when giflib or the output fails, here and in
  // every call below.
  GifWriter(int width, int height, Output output);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  void Add(const shared::TimelapseFrame& frame);
  // Writes the trailer.
  void Close();

 private:
  void Check(int result, const char* what) const;

  Output output_;
  GifFileType* gif_ = nullptr;
  int width_;
  std::vector<std::uint8_t> canvas_;  // what a viewer shows so far
  bool output_failed_ = false;
};

}  // namespace kelmor::timelapse
