// Sharp enlargement of a frame: each pixel repeated a whole number of times
// (the smallest that reach the output size), then scaled smoothly to the
// output, so that pixel edges blend over one output pixel at most. Plain
// pixel arithmetic, no window system.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/view/enlarger_rows.h"
#include "platform/view/view_mapping.h"

namespace kelmor::platform::view {

class Enlarger {
 public:
  // Which row loops it runs: the fastest this processor has, or the plain
  // ones (the same pixels).
  enum class Loops { kFastest, kPlain };

  Enlarger(int in_width, int in_height, int out_width, int out_height,
           Loops loops = Loops::kFastest);

  // `in` and `out` are 0xAARRGGBB pixels, `in_pitch` and `out_pitch` pixels
  // a row.
  void Enlarge(const std::uint32_t* in, int in_pitch, std::uint32_t* out,
               int out_pitch);

  // Enlarges again only what input rectangle `changed` (input pixels) takes
  // part in, and returns that output rectangle (empty when `changed` is).
  // `in` is the whole input; the rest of `out` must hold this enlarger's
  // earlier output of the same input outside `changed`.
  ViewRect EnlargePart(const std::uint32_t* in, int in_pitch,
                       std::uint32_t* out, int out_pitch,
                       const ViewRect& changed);

  bool Fits(int in_width, int in_height, int out_width, int out_height) const {
    return in_width == in_width_ && in_height == in_height_ &&
           out_width == static_cast<int>(columns_.size()) &&
           out_height == static_cast<int>(rows_.size());
  }

 private:
  static std::vector<Tap> Taps(int in, int out);
  // The outputs [first, last) whose taps touch inputs [from, to).
  static std::pair<int, int> Touched(const std::vector<Tap>& taps, int from,
                                     int to);
  void Widen(const std::uint32_t* row, int left, int right,
             std::uint32_t* widened) const;

  int in_width_;
  int in_height_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // Output columns [from, from + length) start as a copy of input column
  // `input`; the columns that blend are then written over.
  struct Run {
    int input;
    int from;
    int length;
  };
  std::vector<Run> runs_;
  std::vector<int> blended_columns_;
  bool avx2_;                           // the AVX2 row loops
  ColumnBlocks blocks_;                 // the AVX2 widening, when it applies
  std::vector<std::uint32_t> widened_;  // two input rows at the output width
                                        // (and a run's step over)
};

}  // namespace kelmor::platform::view
