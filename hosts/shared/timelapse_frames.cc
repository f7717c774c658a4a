// Choosing a time-lapse's frames and their rectangles.
#include "hosts/shared/timelapse_frames.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kelmor::shared {

TimelapseLook LookFor(int speed, int scale, bool four_by_three) {
  return {speed, (four_by_three ? 5 : 1) * scale,
          (four_by_three ? 6 : 1) * scale};
}

void CaptureShown(const platform::Screen& screen,
                  std::optional<CursorSpot> cursor, ShownScreen& out) {
  const int width = screen.pixel_width();
  out.width = width;
  out.pixels.assign(screen.pixels(),
                    screen.pixels() + width * platform::kScreenHeight);
  if (cursor) DrawCursorIndices(out.pixels.data(), width, width, *cursor);
}

FrameSelector::FrameSelector(TimelapseLook look, FrameSink sink)
    : look_(look), sink_(std::move(sink)) {}

void FrameSelector::Offer(Ticks ticks, const ShownScreen& shown) {
  const Ticks slot = ticks / SampleTicks();
  if (!started_) {
    started_ = true;
    pending_ = shown;
    pending_slot_ = 0;
    return;
  }
  if (shown == pending_) return;
  if (slot < pending_slot_ + kShortestDelay) {
    pending_ = shown;
    return;
  }
  Commit();
  pending_ = shown;
  pending_slot_ = slot;
}

void FrameSelector::Finish() {
  if (!started_) return;
  Commit();
  if (held_) Emit(*held_, kFinalHold);
  held_.reset();
  started_ = false;
}

// The pending screen becomes the held frame, unless the animation would show
// nothing new; the frame held until now goes out, its delay known.
void FrameSelector::Commit() {
  const Rect rect = Enlarged(Changed(), pending_.width);
  if (rect.empty()) return;
  if (held_) Emit(*held_, pending_slot_ - held_slot_);
  held_ = rect;
  held_slot_ = pending_slot_;
  std::swap(shown_, pending_);
}

// The pixels of the pending screen that differ from the shown one, in the
// screen's own pixels.
FrameSelector::Rect FrameSelector::Changed() const {
  const int width = pending_.width;
  if (shown_.width != width) return ChangedAcross();
  const std::uint8_t* was = shown_.pixels.data();
  const std::uint8_t* now = pending_.pixels.data();
  auto same_row = [&](int y) {
    return std::memcmp(was + y * width, now + y * width, width) == 0;
  };
  Rect rect{width, 0, 0, platform::kScreenHeight};
  while (rect.top < rect.bottom && same_row(rect.top)) ++rect.top;
  while (rect.bottom > rect.top && same_row(rect.bottom - 1)) --rect.bottom;
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint8_t* a = was + y * width;
    const std::uint8_t* b = now + y * width;
    int left = 0;
    while (left < rect.left && a[left] == b[left]) ++left;
    int right = width;
    while (right > rect.right && a[right - 1] == b[right - 1]) --right;
    rect.left = std::min(rect.left, left);
    rect.right = std::max(rect.right, right);
  }
  return rect;
}

// The same when the screen changed between the graphics and the text
// screen: the time-lapse's columns compared, the rectangle given in the
// pending screen's pixels. All of it when nothing was shown before.
FrameSelector::Rect FrameSelector::ChangedAcross() const {
  const int width = pending_.width;
  if (shown_.width == 0) return {0, 0, width, platform::kScreenHeight};
  const long long out_width = look_.width();
  Rect rect{width, platform::kScreenHeight, 0, 0};
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    const std::uint8_t* a = shown_.pixels.data() + y * shown_.width;
    const std::uint8_t* b = pending_.pixels.data() + y * width;
    for (long long x = 0; x < out_width; ++x) {
      const int column = static_cast<int>(x * width / out_width);
      if (a[x * shown_.width / out_width] == b[column]) continue;
      rect = {std::min(rect.left, column), std::min(rect.top, y),
              std::max(rect.right, column + 1), std::max(rect.bottom, y + 1)};
    }
  }
  return rect;
}

// A rectangle of a screen `width` pixels wide in the time-lapse's pixels.
// Column X of the time-lapse shows screen column X * width / look width
// (rounded down): crisp for the graphics screen, and for the text screen's
// half-width pixels where the pixel width is even.
FrameSelector::Rect FrameSelector::Enlarged(const Rect& rect, int width) const {
  const long long out_width = look_.width();
  auto column = [&](int x) {
    return static_cast<int>((x * out_width + width - 1) / width);
  };
  return {column(rect.left), rect.top * look_.pixel_height, column(rect.right),
          rect.bottom * look_.pixel_height};
}

void FrameSelector::Emit(const Rect& rect, Ticks delay) {
  TimelapseFrame frame{
      rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
      {},        0};
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  const long long out_width = look_.width();
  std::vector<int> columns(frame.width);
  for (int x = 0; x < frame.width; ++x) {
    columns[x] = static_cast<int>((rect.left + x) * shown_.width / out_width);
  }
  std::uint8_t* out = frame.pixels.data();
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint8_t* row =
        shown_.pixels.data() + (y / look_.pixel_height) * shown_.width;
    for (const int column : columns) *out++ = row[column];
  }
  // A pause longer than a GIF delay holds: the same pixel drawn again.
  while (delay > kLongestDelay) {
    frame.delay = kLongestDelay;
    sink_(frame);
    frame.width = frame.height = 1;
    frame.pixels.resize(1);
    delay -= kLongestDelay;
  }
  frame.delay = static_cast<int>(delay);
  sink_(frame);
}

}  // namespace kelmor::shared
