// The span flood fill: runs found in the rows next to a parent run are filled
// and queued; parts sticking out beyond the parent are sent back the other way.
#include "platform/flood_fill.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/failure.h"

namespace kelmor::platform {
namespace {

struct PendingRun {
  std::int16_t left;
  std::int16_t right;
  std::int16_t row;
  std::int8_t direction;  // +1 down, -1 up: the row to scan next
};

// A ring of waiting runs; overflowing it is failure 7.
class RunQueue {
 public:
  explicit RunQueue(std::size_t capacity)
      : capacity_(capacity), runs_(new PendingRun[capacity]) {}

  bool empty() const { return count_ == 0; }
  const SpanFillStats& stats() const { return stats_; }

  void Push(int left, int right, int row, int direction) {
    if (count_ == capacity_) throw Failure(kOutOfMemory);
    std::size_t tail = head_ + count_;
    if (tail >= capacity_) tail -= capacity_;
    runs_[tail] = {
        static_cast<std::int16_t>(left), static_cast<std::int16_t>(right),
        static_cast<std::int16_t>(row), static_cast<std::int8_t>(direction)};
    ++count_;
    ++stats_.pushes;
    stats_.peak_pending = std::max(stats_.peak_pending, count_);
  }

  PendingRun Pop() {
    PendingRun run = runs_[head_];
    if (++head_ == capacity_) head_ = 0;
    --count_;
    return run;
  }

 private:
  std::size_t capacity_;
  std::unique_ptr<PendingRun[]> runs_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  SpanFillStats stats_;
};

// True when some pixel of p[0..n) is not `colour`.
bool AnyDiffers(const std::uint8_t* p, int n, std::uint8_t color) {
  const std::uint64_t pattern = 0x0101010101010101ull * color;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if (word != pattern) return true;
  }
  for (; i < n; ++i) {
    if (p[i] != color) return true;
  }
  return false;
}

// One bit per pixel of the clip's rows, set over every run once it has been
// found. Finding such a run again changes nothing (it holds only the fill
// colour and is not followed), so it is stepped over instead of scanned.
class FoundRuns {
 public:
  FoundRuns(int top, int bottom)
      : top_(top), bits_((bottom - top + 1) * kWordsPerRow, 0) {}

  bool Has(int x, int y) const { return (Words(y)[x >> 6] >> (x & 63)) & 1; }

  void Add(int left, int right, int y) {
    std::uint64_t* words = Words(y);
    const int first = left >> 6;
    const int last = right >> 6;
    const std::uint64_t head = ~0ull << (left & 63);
    const std::uint64_t tail = ~0ull >> (63 - (right & 63));
    if (first == last) {
      words[first] |= head & tail;
      return;
    }
    words[first] |= head;
    for (int w = first + 1; w < last; ++w) words[w] = ~0ull;
    words[last] |= tail;
  }

 private:
  static constexpr int kWordsPerRow = (kScreenWidth + 63) / 64;

  std::uint64_t* Words(int y) { return &bits_[(y - top_) * kWordsPerRow]; }
  const std::uint64_t* Words(int y) const {
    return &bits_[(y - top_) * kWordsPerRow];
  }

  int top_;
  std::vector<std::uint64_t> bits_;
};

class Filler {
 public:
  Filler(std::uint8_t* pixels, const ClipRect& clip, std::uint8_t fill,
         std::uint8_t border, std::size_t capacity)
      : pixels_(pixels),
        clip_(clip),
        fill_(fill),
        border_(border),
        found_(clip.top, clip.bottom),
        queue_(capacity) {}

  // (x, y) lies inside the clip and is not a border pixel.
  SpanFillStats Run(int x, int y) {
    std::uint8_t* row = Row(y);
    const int left = ExtendLeft(row, x);
    const int right = ExtendRight(row, x);
    std::memset(row + left, fill_, right - left + 1);
    found_.Add(left, right, y);
    queue_.Push(left, right, y, -1);
    queue_.Push(left, right, y, +1);
    while (!queue_.empty()) ScanNextRow(queue_.Pop());
    return queue_.stats();
  }

 private:
  std::uint8_t* Row(int y) { return pixels_ + y * kScreenWidth; }

  int ExtendLeft(const std::uint8_t* row, int x) const {
    while (x > clip_.left && row[x - 1] != border_) --x;
    return x;
  }

  int ExtendRight(const std::uint8_t* row, int x) const {
    if (x == clip_.right || row[x + 1] == border_) return x;
    const void* hit = std::memchr(row + x + 1, border_, clip_.right - x);
    if (hit == nullptr) return clip_.right;
    return static_cast<int>(static_cast<const std::uint8_t*>(hit) - row) - 1;
  }

  // Fills row[left..right]; true when some pixel did not hold the fill
  // colour before.
  bool FillRun(std::uint8_t* row, int left, int right) {
    const int n = right - left + 1;
    if (!AnyDiffers(row + left, n, fill_)) return false;
    std::memset(row + left, fill_, n);
    return true;
  }

  // Finds, fills and follows the runs of the next row under `parent`.
  void ScanNextRow(const PendingRun& parent) {
    const int y = parent.row + parent.direction;
    if (y < clip_.top || y > clip_.bottom) return;
    std::uint8_t* row = Row(y);
    for (int x = parent.left; x <= parent.right; ++x) {
      if (row[x] == border_) continue;
      if (found_.Has(x, y)) {
        x = ExtendRight(row, x) + 1;
        continue;
      }
      const int left = ExtendLeft(row, x);
      const int right = ExtendRight(row, x);
      found_.Add(left, right, y);
      if (FillRun(row, left, right)) {
        queue_.Push(left, right, y, parent.direction);
        if (left <= parent.left - 2) {
          queue_.Push(left, parent.left - 1, y, -parent.direction);
        }
        if (right >= parent.right + 2) {
          queue_.Push(parent.right + 1, right, y, -parent.direction);
        }
      }
      x = right + 1;  // a border pixel or past the clip
    }
  }

  std::uint8_t* pixels_;
  ClipRect clip_;
  std::uint8_t fill_;
  std::uint8_t border_;
  FoundRuns found_;
  RunQueue queue_;
};

}  // namespace

std::size_t SpanFillQueueBound(const ClipRect& clip) {
  const std::size_t width = clip.right - clip.left + 1;
  const std::size_t height = clip.bottom - clip.top + 1;
  return 3 * height * ((width + 1) / 2);
}

SpanFillStats SpanFill(std::span<std::uint8_t> pixels, const ClipRect& clip,
                       int x, int y, std::uint8_t fill, std::uint8_t border,
                       std::size_t capacity) {
  if (!clip.Contains(x, y)) return {};
  if (pixels[y * kScreenWidth + x] == border) return {};
  capacity = std::min(capacity, SpanFillQueueBound(clip));
  Filler filler(pixels.data(), clip, fill, border, capacity);
  return filler.Run(x, y);
}

}  // namespace kelmor::platform
