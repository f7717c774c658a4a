// The enlargement's row loops.
#include "platform/view/enlarger_rows.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__linux__) && !defined(__EMSCRIPTEN__)
// Mixes pairs of pixel rows by weight and widens a row to more columns, with plain loops and AVX2
// versions of them. PlanColumnBlocks turns the per-column taps into groups of eight, and
// WidenBlocksAvx2 then applies that plan to a row, so one plan serves any number of rows of the
// same width. The AVX2 functions carry their own target attribute, so HasAvx2 has to be asked at
// run time before they are called. Elsewhere HasAvx2 is false, BlendRowAvx2 runs the plain loop
// and WidenBlocksAvx2 writes nothing.
#define KELMOR_AVX2 1
#include <immintrin.h>
#endif

namespace kelmor::platform::view {

// Byte by byte in 16-bit arithmetic, which vectorises well.
void BlendRow(const std::uint32_t* first, const std::uint32_t* second,
              std::uint32_t* out, int width, std::uint32_t weight) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(first);
  const auto* b = reinterpret_cast<const std::uint8_t*>(second);
  auto* target = reinterpret_cast<std::uint8_t*>(out);
  // The two factors add up to 256, so a sum is at most 255 * 256 = 65280 and fits 16 bits; this
  // needs a weight of 0 to 256. With bytes 100 and 200 and weight 64, (100 * 192 + 200 * 64) >> 8
  // gives 125.
  const auto keep = static_cast<std::uint16_t>(256 - weight);
  const auto gain = static_cast<std::uint16_t>(weight);
  for (int i = 0; i < width * 4; ++i) {
    target[i] = static_cast<std::uint8_t>((a[i] * keep + b[i] * gain) >> 8);
  }
}

ColumnBlocks PlanColumnBlocks(const std::vector<Tap>& columns, int in_width) {
  ColumnBlocks plan;
  // A block loads eight pixels at once, which a narrower row does not have.
  if (in_width < 8) return plan;
  const int count = static_cast<int>(columns.size());
  for (int from = 0; from < count; from += 8) {
    const int to = std::min(from + 8, count);
    // Starting from the last column's first pixel covers columns that do not blend. This and the
    // unsigned offsets below rely on `first` never falling from one column to the next.
    int last = columns[to - 1].first;
    for (int x = from; x < to; ++x) {
      const Tap& tap = columns[x];
      if (tap.weight == 0) continue;
      // The AVX2 loop finds the second pixel by adding one to the first's offset, so any other
      // pair makes the whole plan unusable, not just this block.
      if (tap.second != tap.first + 1) return {};
      last = std::max(last, tap.second);
    }
    // Near the right edge the base moves left so that the load ends inside the row. With in_width
    // 10 and a first pixel of 7, the base is 2 and the offset 5.
    const int base = std::min(columns[from].first, in_width - 8);
    if (last - base >= 8) return {};
    ColumnBlocks::Block block{base, -1, {}};
    ColumnBlocks::Mix mix{};
    for (int i = 0; i < 8; ++i) {
      // Columns past the output's width repeat its last one.
      const Tap& tap = columns[std::min(from + i, count - 1)];
      block.offset[i] = static_cast<std::uint8_t>(tap.first - base);
      // Bit 1 of the column picks the array, bits 2 and 0 the group of four words in it. Column 5
      // goes to low[12..15], column 6 to high[8..11].
      std::uint16_t* words = (i >> 1 & 1) == 0 ? mix.low : mix.high;
      std::fill_n(words + ((i >> 2) * 2 + (i & 1)) * 4, 4,
                  static_cast<std::uint16_t>(tap.weight));
      if (tap.weight != 0) {
        mix.opaque[i] = 0xFF000000u;
        // The mix is appended only after this loop, so each blending column of the block stores
        // the same index.
        block.mix = static_cast<int>(plan.mixes.size());
      }
    }
    if (block.mix >= 0) plan.mixes.push_back(mix);
    plan.blocks.push_back(block);
  }
  return plan;
}

#ifdef KELMOR_AVX2

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

namespace {

// Bytes of a and b mixed `gain` 256ths of the way to b (`keep` is 256 -
// `gain`), for the bytes that unpack to words `low` and `high`.
__attribute__((target("avx2"))) __m256i MixBytes(__m256i a, __m256i b,
                                                 __m256i keep_low,
                                                 __m256i gain_low,
                                                 __m256i keep_high,
                                                 __m256i gain_high) {
  const __m256i zero = _mm256_setzero_si256();
  // Unpacking and packing both work within each 128-bit half, so the bytes return to their places
  // without a further shuffle. The sums stay within 65280, so the low 16 bits of each product are
  // enough, and after the shift no value exceeds 255 for the pack to clip.
  const __m256i low = _mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), keep_low),
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), gain_low));
  const __m256i high = _mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), keep_high),
      _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), gain_high));
  return _mm256_packus_epi16(_mm256_srli_epi16(low, 8),
                             _mm256_srli_epi16(high, 8));
}

}  // namespace

__attribute__((target("avx2"))) void BlendRowAvx2(const std::uint32_t* first,
                                                  const std::uint32_t* second,
                                                  std::uint32_t* out, int width,
                                                  std::uint32_t weight) {
  const __m256i gain = _mm256_set1_epi16(static_cast<short>(weight));
  const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - weight));
  int x = 0;
  // Only whole groups of eight are loaded and stored here. A width of 19 takes two passes and
  // leaves three pixels to BlendRow, which rounds the same way, so no seam shows.
  for (; x + 8 <= width; x += 8) {
    const __m256i a =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + x));
    const __m256i b =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        MixBytes(a, b, keep, gain, keep, gain));
  }
  BlendRow(first + x, second + x, out + x, width - x, weight);
}

__attribute__((target("avx2"))) void WidenBlocksAvx2(const std::uint32_t* row,
                                                     const ColumnBlocks& plan,
                                                     int from, int to,
                                                     std::uint32_t* out) {
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i whole = _mm256_set1_epi16(256);
  // Each block stores eight pixels even when the output has fewer columns left: ten columns make
  // two blocks and write sixteen pixels. `out` needs room for that.
  for (int b = from; b < to; ++b, out += 8) {
    const ColumnBlocks::Block& block = plan.blocks[b];
    const __m256i pixels =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + block.base));
    const __m256i offsets = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(block.offset)));
    const __m256i firsts = _mm256_permutevar8x32_epi32(pixels, offsets);
    if (block.mix < 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), firsts);
      continue;
    }
    // A column that does not blend may have offset 7, making this index 8. The permute uses the
    // low three bits and picks pixel 0, which a gain of zero then cancels.
    const __m256i seconds =
        _mm256_permutevar8x32_epi32(pixels, _mm256_add_epi32(offsets, one));
    const ColumnBlocks::Mix& mix = plan.mixes[block.mix];
    const __m256i gain_low =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mix.low));
    const __m256i gain_high =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mix.high));
    const __m256i mixed =
        MixBytes(firsts, seconds, _mm256_sub_epi16(whole, gain_low), gain_low,
                 _mm256_sub_epi16(whole, gain_high), gain_high);
    const __m256i opaque =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mix.opaque));
    // Columns with weight 0 have a zero mask, so they keep the alpha of their first pixel.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_or_si256(mixed, opaque));
  }
}

#else

bool HasAvx2() { return false; }

void BlendRowAvx2(const std::uint32_t* first, const std::uint32_t* second,
                  std::uint32_t* out, int width, std::uint32_t weight) {
  BlendRow(first, second, out, width, weight);
}

void WidenBlocksAvx2(const std::uint32_t*, const ColumnBlocks&, int, int,
                     std::uint32_t*) {}

#endif

}  // namespace kelmor::platform::view
