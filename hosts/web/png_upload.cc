// PNG chunks read and rewritten for the browser's decoder.
#include "hosts/web/png_upload.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "convert/display_colors.h"
#include "convert/refusal.h"
#include "platform/png_encoder.h"

namespace kelmor::web {
namespace {

// Gets the palette indices of an indexed PNG out of a browser decoder that delivers only RGBA.
// ReadPngLayout takes the size, palette and alpha from the file, ForBrowserDecode writes a copy
// whose palette is greys, and FromBrowserPixels reads the indices back from the red bytes and
// joins them to the real palette. They work in that order on one file, with the same layout
// throughout. Chunks walks the file for the first two and refuses one that is cut short or has a
// damaged critical chunk.
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                    '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrame = 12;  // length, type and CRC
constexpr std::uint32_t kLargestDimension = 0x7FFFFFFF;

// Both members point into the file's bytes, so a chunk is valid only as long as those are.
struct Chunk {
  std::string_view type;
  std::span<const std::uint8_t> data;
};

// Reads four bytes, highest first, as PNG stores numbers: 00 00 01 40 gives 320. The caller makes
// sure that four are there.
std::uint32_t Word(std::span<const std::uint8_t> at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 |
         std::uint32_t{at[2]} << 8 | at[3];
}

[[noreturn]] void Damaged(const std::string& why) {
  throw convert::Refusal("damaged PNG (" + why + ")");
}

// The chunks after the signature, up to and with IEND, those whose CRC
// holds.
std::vector<Chunk> Chunks(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
    throw convert::Refusal("not a PNG");
  }
  std::vector<Chunk> chunks;
  std::span<const std::uint8_t> rest = bytes.subspan(kSignature.size());
  // At least one chunk is in the list on return, which ReadPngLayout relies on when it takes the
  // front one.
  while (chunks.empty() || chunks.back().type != "IEND") {
    if (rest.size() < kChunkFrame) Damaged("the file ends early");
    const std::uint32_t length = Word(rest);
    // Subtracting from the size, known to be 12 or more here, avoids the overflow that adding to a
    // huge length could bring. With 20 bytes left, a length of 8 is the largest accepted.
    if (length > rest.size() - kChunkFrame) Damaged("the file ends early");
    const Chunk chunk{
        std::string_view(reinterpret_cast<const char*>(rest.data() + 4), 4),
        rest.subspan(8, length)};
    // The CRC covers the type and the data but not the length, hence 4 + length bytes from offset
    // 4; the stored value follows the data.
    const bool intact = platform::PngCrc(rest.subspan(4, 4 + length)) ==
                        Word(rest.subspan(8 + length));
    rest = rest.subspan(kChunkFrame + length);
    // As libpng reads: a damaged critical chunk is an error, a damaged
    // ancillary one is left out.
    const bool critical = chunk.type[0] >= 'A' && chunk.type[0] <= 'Z';
    if (critical && !intact) Damaged(std::string(chunk.type) + ": CRC error");
    if (intact) chunks.push_back(chunk);
  }
  return chunks;
}

// The pairs the PNG standard allows. Palette images stop at 8 bits, as an index never needs more.
bool ValidDepth(int color_type, int depth) {
  switch (color_type) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 ||
             depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

void ReadHeader(const Chunk& chunk, PngLayout& layout) {
  // The length test comes before the fixed offsets below are read.
  if (chunk.type != "IHDR" || chunk.data.size() != 13) {
    Damaged("no header first");
  }
  const std::uint32_t width = Word(chunk.data);
  const std::uint32_t height = Word(chunk.data.subspan(4));
  const int depth = chunk.data[8];
  layout.color_type = chunk.data[9];
  // The sides are compared while still unsigned, so a value that would turn negative as an int is
  // refused before the casts.
  if (width == 0 || height == 0 || width > kLargestDimension ||
      height > kLargestDimension || !ValidDepth(layout.color_type, depth)) {
    Damaged("invalid header");
  }
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
}

bool ChangesColors(std::string_view type) {
  return type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP";
}

}  // namespace

PngLayout ReadPngLayout(std::span<const std::uint8_t> bytes) {
  const std::vector<Chunk> chunks = Chunks(bytes);
  PngLayout layout;
  ReadHeader(chunks.front(), layout);
  for (const Chunk& chunk : chunks) {
    if (chunk.type == "PLTE") {
      if (chunk.data.size() % 3 != 0 || chunk.data.size() > 3 * 256) {
        Damaged("invalid palette");
      }
      for (std::size_t i = 0; i < chunk.data.size(); i += 3) {
        layout.palette.push_back(
            platform::Rgb{chunk.data[i], chunk.data[i + 1], chunk.data[i + 2]});
      }
    } else if (chunk.type == "tRNS" && layout.indexed()) {
      // A longer chunk is cut to 256 entries, the size of the alpha table that FromBrowserPixels
      // fills from it.
      layout.palette_alpha.assign(
          chunk.data.begin(),
          chunk.data.begin() + std::min<std::size_t>(chunk.data.size(), 256));
    }
  }
  if (layout.indexed() && layout.palette.empty()) Damaged("no palette");
  return layout;
}

std::vector<std::uint8_t> ForBrowserDecode(std::span<const std::uint8_t> bytes,
                                           const PngLayout& layout) {
  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  for (const Chunk& chunk : Chunks(bytes)) {
    // Colour correction would shift the greys of a palette image, and a shifted grey is a wrong
    // index.
    if (ChangesColors(chunk.type)) continue;
    // A decoder that premultiplies alpha would lose the grey of a transparent pixel, and its index
    // with it; the alpha values are kept in the layout instead.
    if (layout.indexed() && chunk.type == "tRNS") continue;
    if (layout.indexed() && chunk.type == "PLTE") {
      std::vector<std::uint8_t> greys;
      for (std::size_t i = 0; i < layout.palette.size(); ++i) {
        // Three equal bytes for each entry: entry 5 becomes 5, 5, 5.
        greys.insert(greys.end(), 3, static_cast<std::uint8_t>(i));
      }
      platform::AppendPngChunk(out, "PLTE", greys);
    } else {
      platform::AppendPngChunk(out, chunk.type, chunk.data);
    }
  }
  return out;
}

convert::DecodedPng FromBrowserPixels(const PngLayout& layout,
                                      std::vector<std::uint8_t> rgba) {
  convert::DecodedPng image;
  image.width = layout.width;
  image.height = layout.height;
  image.indexed = layout.indexed();
  if (!image.indexed) {
    image.rgba = std::move(rgba);
    return image;
  }
  image.indices.resize(rgba.size() / 4);
  for (std::size_t i = 0; i < image.indices.size(); ++i) {
    // The red byte is the index: pixel 5 is read from byte 20.
    image.indices[i] = rgba[i * 4];
  }
  image.palette_size = static_cast<int>(layout.palette.size());
  image.palette.assign(256, platform::Rgb{0, 0, 0});
  std::copy(layout.palette.begin(), layout.palette.end(),
            image.palette.begin());
  // Entries that tRNS does not reach stay opaque: with three alpha values, entries 3 to 255 keep
  // 0xFF.
  image.palette_alpha.assign(256, 0xFF);
  std::copy(layout.palette_alpha.begin(), layout.palette_alpha.end(),
            image.palette_alpha.begin());
  // Comes last, when the indices, palette and alpha are all in place.
  convert::ExpandIndices(image);
  return image;
}

}  // namespace kelmor::web
