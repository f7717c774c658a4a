// Fuzz target for kelmor-bsv's from-png input path: any bytes as a PNG,
// decoded, mapped onto the display palette and built into a picture file.
// Refusals are the expected outcome for most inputs; anything else (a
// crash, a sanitizer report, a picture the program would not load) is a
// fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "convert/palette_map.h"
#include "convert/picture_build.h"
#include "convert/picture_verdict.h"
#include "convert/png_decode.h"
#include "convert/refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelmor::convert;
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    const DecodedPng png = DecodePng(bytes, RequireLoadable);
    // The last byte picks dithering, so both mappings are explored.
    const bool dither = size > 0 && (data[size - 1] & 1) != 0;
    const IndexedImage picture = MapToDisplay(png, dither);
    const PictureVerdict verdict = JudgePicture(BuildPictureFile(picture));
    if (verdict.failure != 0) std::abort();
  } catch (const Refusal&) {
  }
  return 0;
}
