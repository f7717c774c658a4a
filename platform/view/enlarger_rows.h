// The enlargement's loops over one row of pixels: plain ones for every
// processor, and AVX2 ones for x86-64 processors that have it.
#pragma once

#include <cstdint>
#include <vector>

namespace kelmor::platform::view {

// The two input pixels an output pixel blends, and the second's weight in
// 256ths (0 when both are the same pixel).
struct Tap {
  int first;
  int second;
  int weight;
};

// Each byte of `out` `weight` 256ths of the way from `first`'s to
// `second`'s, rounded down; `width` pixels.
void BlendRow(const std::uint32_t* first, const std::uint32_t* second,
              std::uint32_t* out, int width, std::uint32_t weight);

// True when this processor runs the AVX2 loops below (never in the page).
bool HasAvx2();

// BlendRow with AVX2.
void BlendRowAvx2(const std::uint32_t* first, const std::uint32_t* second,
                  std::uint32_t* out, int width, std::uint32_t weight);

// How a row is widened eight output columns at a time: block b makes
// columns [8b, 8b + 8) from the eight input pixels from its `base`.
struct ColumnBlocks {
  struct Block {
    int base;
    int mix;  // where its blends are in `mixes`, -1 when none of the eight
              // columns blends
    std::uint8_t offset[8];  // each column's first input pixel from `base`
  };
  // The blends of a block: each column's weight, repeated for the four
  // bytes of its pixel, of columns 0, 1, 4, 5 (`low`) and 2, 3, 6, 7
  // (`high`), the order in which AVX2 widens bytes to words within each
  // half; and the alpha made opaque where a column blends.
  struct Mix {
    std::uint16_t low[16];
    std::uint16_t high[16];
    std::uint32_t opaque[8];
  };
  std::vector<Block> blocks;
  std::vector<Mix> mixes;
};

// The blocks of the `columns` of rows `in_width` pixels wide; none when a
// column blends other than neighbouring input pixels or some eight columns
// reach beyond eight input pixels.
ColumnBlocks PlanColumnBlocks(const std::vector<Tap>& columns, int in_width);

// The output pixels of blocks [from, to) of input `row`, into `out` from
// block `from`'s first column on.
void WidenBlocksAvx2(const std::uint32_t* row, const ColumnBlocks& plan,
                     int from, int to, std::uint32_t* out);

}  // namespace kelmor::platform::view
