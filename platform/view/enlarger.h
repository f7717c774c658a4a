// Sharp enlargement of a frame: each pixel repeated a whole number of times
// (the smallest that reach the output size), then scaled smoothly to the
// output, so that pixel edges blend over one output pixel at most. Plain
// pixel arithmetic, no window system.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/view/view_mapping.h"

namespace kelmor::platform::view {

class Enlarger {
 public:
  Enlarger(int in_width, int in_height, int out_width, int out_height);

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
  // The two input pixels an output pixel blends, and the second's weight in
  // 256ths.
  struct Tap {
    int first;
    int second;
    int weight;
  };
  static std::vector<Tap> Taps(int in, int out);
  // The outputs [first, last) whose taps touch inputs [from, to).
  static std::pair<int, int> Touched(const std::vector<Tap>& taps, int from,
                                     int to);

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
  std::vector<std::uint32_t> widened_;  // two input rows at the output width
                                        // (and a run's step over)
};

}  // namespace kelmor::platform::view
