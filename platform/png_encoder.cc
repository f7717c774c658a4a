// PNG encoding with stored deflate blocks.
#include "platform/png_encoder.h"

#include <algorithm>
#include <string_view>

namespace kelmor::platform {
namespace {

// Builds a whole PNG in memory without compressing it. The three Stored functions hand their
// colour type, row size and palette to Encode, which writes the signature and then the chunks in
// the order the format demands, palette and aspect before the pixels. AppendPngChunk frames each
// chunk, and StoredZlib wraps the filtered rows for IDAT. Output is only ever appended, so the
// order of calls is the order of bytes in the file.
constexpr int kColorRgb = 2;
constexpr int kColorIndexed = 3;
constexpr int kColorRgba = 6;
// The most bytes one stored deflate block holds.
constexpr std::size_t kStoredBlock = 65535;

// Entry n is the CRC remainder of the single byte n, worked out bit by bit with the reflected
// polynomial. The table is built once, on first use.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> result{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      result[n] = c;
    }
    return result;
  }();
  return table;
}

// Most significant byte first, as PNG wants; push_back keeps the low 8 bits of each shift, so 320
// goes out as 0, 0, 1, 64.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(value >> shift);
}

}  // namespace

void AppendPngChunk(std::vector<std::uint8_t>& out, std::string_view type,
                    std::span<const std::uint8_t> data) {
  // The length counts the data alone, while the CRC covers type and data but not the length. That
  // is why start is taken after this word.
  PutWord(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutWord(out, PngCrc(std::span(out).subspan(start)));
}

std::uint32_t PngCrc(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc = CrcTable()[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

namespace {

// A zlib stream of stored blocks holding `raw`.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  // The zlib header: deflate with a 32K window. The two bytes read as one number, 30721, must be a
  // multiple of 31, so they can't be changed separately.
  std::vector<std::uint8_t> out = {0x78, 0x01};
  std::size_t at = 0;
  // The body runs at least once, so empty input still gets the final block that a deflate stream
  // must have. 192200 bytes make three blocks: 65535, 65535 and 61130.
  do {
    const std::size_t size = std::min(kStoredBlock, raw.size() - at);
    const bool last = at + size == raw.size();
    out.push_back(last ? 1 : 0);
    // Block length and then its complement, both low byte first, unlike the words from PutWord.
    out.push_back(size & 0xFF);
    out.push_back(size >> 8);
    out.push_back(~size & 0xFF);
    out.push_back((~size >> 8) & 0xFF);
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + size);
    at += size;
  } while (at < raw.size());
  // Adler-32 of the raw bytes, without the block headers. Reducing at each step keeps both sums
  // below 65536, so they fit side by side in one word.
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutWord(out, b << 16 | a);
  return out;
}

std::vector<std::uint8_t> Encode(int width, int height, int color_type,
                                 const std::uint8_t* rows, int row_bytes,
                                 const std::array<Rgb, 256>* palette,
                                 PixelAspect aspect) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutWord(header, width);
  PutWord(header, height);
  // Eight bits a sample, the colour type, then zeros for compression, filter method and no
  // interlace: 13 header bytes with the two sizes.
  header.insert(header.end(),
                {8, static_cast<std::uint8_t>(color_type), 0, 0, 0});
  AppendPngChunk(png, "IHDR", header);
  if (palette) {
    std::vector<std::uint8_t> colors;
    for (const Rgb& c : *palette) colors.insert(colors.end(), {c.r, c.g, c.b});
    AppendPngChunk(png, "PLTE", colors);
  }
  if (!(aspect == PixelAspect{})) {
    std::vector<std::uint8_t> phys;
    PutWord(phys, static_cast<std::uint32_t>(aspect.across));
    PutWord(phys, static_cast<std::uint32_t>(aspect.down));
    phys.push_back(0);  // no unit: the ratio alone
    AppendPngChunk(png, "pHYs", phys);
  }
  std::vector<std::uint8_t> raw;
  // One extra byte a row for the filter type that precedes its pixels.
  raw.reserve(static_cast<std::size_t>(row_bytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), rows + y * row_bytes, rows + (y + 1) * row_bytes);
  }
  AppendPngChunk(png, "IDAT", StoredZlib(raw));
  AppendPngChunk(png, "IEND", {});
  return png;
}

}  // namespace

std::vector<std::uint8_t> StoredIndexedPng(int width, int height,
                                           const std::uint8_t* pixels,
                                           const std::array<Rgb, 256>& palette,
                                           PixelAspect aspect) {
  return Encode(width, height, kColorIndexed, pixels, width, &palette, aspect);
}

std::vector<std::uint8_t> StoredRgbPng(int width, int height,
                                       const std::uint8_t* rgb) {
  return Encode(width, height, kColorRgb, rgb, width * 3, nullptr, {});
}

std::vector<std::uint8_t> StoredRgbaPng(int width, int height,
                                        const std::uint8_t* rgba) {
  return Encode(width, height, kColorRgba, rgba, width * 4, nullptr, {});
}

}  // namespace kelmor::platform
