// Fuzz target for kelmor-bsv's from-png input path: any bytes as a PNG,
// decoded, mapped onto the display palette and built into a picture file.
// Refusals are the expected outcome for most inputs; anything else (a
// crash, a sanitizer report, a picture the program would not load) is a
// fault. Links zlib for the chunk checksums.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "convert/palette_map.h"
#include "convert/picture_build.h"
#include "convert/picture_verdict.h"
#include "convert/png_decode.h"
#include "convert/refusal.h"

namespace {

std::uint32_t BigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
         std::uint32_t{p[2]} << 8 | p[3];
}

// The input with every whole chunk's checksum made right, so that mutations
// reach the decoder instead of stopping at the checksum test.
std::vector<std::uint8_t> WithChunkChecksums(const std::uint8_t* data,
                                             std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::size_t length = BigEndian(&bytes[at]);
    if (length > bytes.size() - at - 12) break;
    const uLong crc = crc32(0, &bytes[at + 4], static_cast<uInt>(length + 4));
    std::uint8_t* out = &bytes[at + 8 + length];
    for (int i = 0; i < 4; ++i) {
      out[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    at += length + 12;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelmor::convert;
  const std::vector<std::uint8_t> bytes = WithChunkChecksums(data, size);
  try {
    const DecodedPng png = DecodePng(bytes, RequireLoadable);
    // The last byte picks dithering, so that both mappings are explored.
    const bool dither = size > 0 && (data[size - 1] & 1) != 0;
    const IndexedImage picture = MapToDisplay(png, dither);
    const PictureVerdict verdict = JudgePicture(BuildPictureFile(picture));
    if (verdict.failure != 0) std::abort();
  } catch (const Refusal&) {
  }
  return 0;
}
