// Sharp enlargement.
#include "platform/view/enlarger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/view/view_mapping.h"

namespace kelmor::platform::view {
namespace {

// Pixels a run's copy writes at a time (up to this many past its end).
constexpr int kRunStep = 8;

// Blends two pixels, `weight` 256ths of the way from a to b.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t red_blue =
      ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
  const std::uint32_t green =
      ((a & 0xFF00) * keep + (b & 0xFF00) * weight) >> 8;
  return 0xFF000000u | (red_blue & 0xFF00FF) | (green & 0xFF00);
}

}  // namespace

std::vector<Tap> Enlarger::Taps(int in, int out) {
  const int factor = WholeFactor(in, out);
  const int repeated = in * factor;
  std::vector<Tap> taps(out);
  for (int i = 0; i < out; ++i) {
    const double u =
        std::clamp((i + 0.5) * repeated / out - 0.5, 0.0, repeated - 1.0);
    const int low = static_cast<int>(u);
    const int high = std::min(low + 1, repeated - 1);
    const int weight = static_cast<int>(std::lround((u - low) * 256));
    taps[i] = {low / factor, high / factor,
               low / factor == high / factor ? 0 : weight};
  }
  return taps;
}

Enlarger::Enlarger(int in_width, int in_height, int out_width, int out_height,
                   Loops loops)
    : in_width_(in_width),
      in_height_(in_height),
      columns_(Taps(in_width, out_width)),
      rows_(Taps(in_height, out_height)),
      avx2_(loops == Loops::kFastest && HasAvx2()),
      widened_(2 * static_cast<std::size_t>(out_width + kRunStep)) {
  if (avx2_) blocks_ = PlanColumnBlocks(columns_, in_width);
  for (int x = 0; x < out_width; ++x) {
    if (runs_.empty() || runs_.back().input != columns_[x].first) {
      runs_.push_back({columns_[x].first, x, 0});
    }
    ++runs_.back().length;
    if (columns_[x].weight != 0) blended_columns_.push_back(x);
  }
}

std::pair<int, int> Enlarger::Touched(const std::vector<Tap>& taps, int from,
                                      int to) {
  // Both taps grow with the output index.
  const auto first =
      std::partition_point(taps.begin(), taps.end(),
                           [&](const Tap& tap) { return tap.second < from; });
  const auto last = std::partition_point(
      first, taps.end(), [&](const Tap& tap) { return tap.first < to; });
  return {static_cast<int>(first - taps.begin()),
          static_cast<int>(last - taps.begin())};
}

void Enlarger::Enlarge(const std::uint32_t* in, int in_pitch,
                       std::uint32_t* out, int out_pitch) {
  EnlargePart(in, in_pitch, out, out_pitch, {0, 0, in_width_, in_height_});
}

// Output columns [left, right) of input `row` into `widened` (indexed by
// output column), and up to a block or a run's step on either side.
void Enlarger::Widen(const std::uint32_t* row, int left, int right,
                     std::uint32_t* widened) const {
  if (!blocks_.blocks.empty()) {
    WidenBlocksAvx2(row, blocks_, left / 8, (right + 7) / 8,
                    widened + left / 8 * 8);
    return;
  }
  // Whole runs, in order, so that what one writes past its end the next
  // writes again.
  for (auto run = std::partition_point(
           runs_.begin(), runs_.end(),
           [&](const Run& run) { return run.from + run.length <= left; });
       run != runs_.end() && run->from < right; ++run) {
    const std::uint32_t pixel = row[run->input];
    std::uint32_t* target = widened + run->from;
    for (int done = 0; done < run->length; done += kRunStep) {
      for (int i = 0; i < kRunStep; ++i) target[done + i] = pixel;
    }
  }
  for (auto x = std::lower_bound(blended_columns_.begin(),
                                 blended_columns_.end(), left);
       x != blended_columns_.end() && *x < right; ++x) {
    const Tap& tap = columns_[*x];
    widened[*x] = Blend(row[tap.first], row[tap.second], tap.weight);
  }
}

ViewRect Enlarger::EnlargePart(const std::uint32_t* in, int in_pitch,
                               std::uint32_t* out, int out_pitch,
                               const ViewRect& changed) {
  const int from_x = std::max(changed.x, 0);
  const int to_x = std::min(changed.x + changed.width, in_width_);
  const int from_y = std::max(changed.y, 0);
  const int to_y = std::min(changed.y + changed.height, in_height_);
  if (from_x >= to_x || from_y >= to_y) return {};
  // Plain names, not bindings, so that the lambda below may capture them.
  const std::pair<int, int> columns = Touched(columns_, from_x, to_x);
  const int left = columns.first;
  const int right = columns.second;
  const auto [top, bottom] = Touched(rows_, from_y, to_y);
  const int stride = static_cast<int>(columns_.size()) + kRunStep;
  // An output row blends input rows next to each other, so two widened rows
  // (even and odd) are enough, each widened once and still hot when copied.
  int held[2] = {-1, -1};
  auto widened = [&](int y) {
    std::uint32_t* widened = &widened_[(y & 1) * stride];
    if (held[y & 1] != y) {
      Widen(in + y * in_pitch, left, right, widened);
      held[y & 1] = y;
    }
    return widened + left;
  };
  const int width = right - left;
  for (int y = top; y < bottom; ++y) {
    const Tap& tap = rows_[y];
    std::uint32_t* target = out + y * out_pitch + left;
    if (tap.weight == 0) {
      std::memcpy(target, widened(tap.first), width * sizeof *target);
    } else {
      const std::uint32_t* first = widened(tap.first);
      const std::uint32_t* second = widened(tap.second);
      if (avx2_) {
        BlendRowAvx2(first, second, target, width, tap.weight);
      } else {
        BlendRow(first, second, target, width, tap.weight);
      }
    }
  }
  return {left, top, width, bottom - top};
}

}  // namespace kelmor::platform::view
