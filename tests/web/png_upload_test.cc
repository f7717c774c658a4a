// PNG uploads: the chunks read, the copy the browser decodes, and the
// picture made of its pixels.
#include "hosts/web/png_upload.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/display_colors.h"
#include "convert/refusal.h"
#include "platform/png_encoder.h"

namespace kelmor::web {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Part {
  std::string type;
  Bytes data;
};

// The 13 data bytes of an IHDR chunk. Width and height are four-byte big-endian numbers whose
// upper two bytes are fixed at 0, so sizes up to 65535 come out right: 300 gives 0, 0, 1, 44. The
// three closing zeros are the compression, filter and interlace methods.
Bytes Header(int width, int height, int depth, int color_type) {
  return {0,
          0,
          std::uint8_t(width >> 8),
          std::uint8_t(width),
          0,
          0,
          std::uint8_t(height >> 8),
          std::uint8_t(height),
          std::uint8_t(depth),
          std::uint8_t(color_type),
          0,
          0,
          0};
}

// Puts the eight signature bytes before the chunks and checks nothing about their order or
// presence, so the tests can also build files that must be refused.
Bytes File(const std::vector<Part>& parts) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Part& part : parts)
    platform::AppendPngChunk(out, part.type, part.data);
  return out;
}

// The chunk types of a PNG file, in order.
std::string Types(const Bytes& file) {
  std::string types;
  // A chunk is 12 bytes plus its data: length, type and CRC take four each. Starting after the
  // signature, a 13-byte IHDR moves the position from 8 to 33. The bound keeps the length and type
  // reads inside the file.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::size_t length = std::size_t{file[at]} << 24 |
                               std::size_t{file[at + 1]} << 16 |
                               std::size_t{file[at + 2]} << 8 | file[at + 3];
    types += std::string(file.begin() + at + 4, file.begin() + at + 8) + " ";
    at += 12 + length;
  }
  return types;
}

const Bytes kPixels = {1, 2, 3};  // stands for IDAT: never inflated here

// A 3 by 2 palette image with three colours but only two alpha values, and a gAMA chunk placed
// straight after the header. The damage offsets in the refusal test depend on this order and on
// IEND coming last.
Bytes IndexedFile() {
  return File({{"IHDR", Header(3, 2, 8, 3)},
               {"gAMA", {0, 0, 0xB1, 0x8F}},
               {"PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}},
               {"tRNS", {0, 128}},
               {"IDAT", kPixels},
               {"IEND", {}}});
}

// Turns the exception into text that a table can compare; an empty string means the file was
// accepted.
std::string RefusalOf(const Bytes& file) {
  try {
    ReadPngLayout(file);
  } catch (const convert::Refusal& refusal) {
    return refusal.what();
  }
  return "";
}

TEST(PngUpload, ReadsSizePaletteAndTransparency) {
  const PngLayout layout = ReadPngLayout(IndexedFile());
  EXPECT_EQ(layout.width, 3);
  EXPECT_EQ(layout.height, 2);
  EXPECT_TRUE(layout.indexed());
  EXPECT_EQ(layout.palette, (std::vector<platform::Rgb>{
                                {10, 20, 30}, {40, 50, 60}, {70, 80, 90}}));
  // tRNS may be shorter than the palette: the third entry has no alpha here and the list is not
  // padded.
  EXPECT_EQ(layout.palette_alpha, (Bytes{0, 128}));
}

TEST(PngUpload, RefusesWhatLibpngRefuses) {
  const Bytes good = IndexedFile();
  // IEND is 12 bytes long, so dropping 5 leaves its length and three letters of its type.
  Bytes cut(good.begin(), good.end() - 5);
  Bytes bad_idat = good;
  // IEND fills the last 12 bytes and the CRC of IDAT the 4 before them, so size - 14 falls within
  // that stored CRC, which then no longer matches the chunk.
  bad_idat.at(bad_idat.size() - 14) ^= 1;  // IDAT's last data byte
  Bytes bad_gamma = good;
  // 8 signature bytes, 25 for the whole IHDR chunk (12 + 13), then 8 for the length and type of
  // gAMA give offset 41. Damage in this optional chunk does not refuse the file.
  bad_gamma[8 + 25 + 8] ^= 1;  // gAMA's first data byte: only left out
  struct Case {
    const char* what;
    Bytes file;
    std::string refusal;
  };
  for (const Case& c : {
           Case{"empty", {}, "not a PNG"},
           {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r'},
            "not a PNG"},
           {"signature only", Bytes(good.begin(), good.begin() + 8),
            "damaged PNG (the file ends early)"},
           {"cut short", cut, "damaged PNG (the file ends early)"},
           {"damaged IDAT", bad_idat, "damaged PNG (IDAT: CRC error)"},
           {"damaged gAMA", bad_gamma, ""},
           {"no header first", File({{"PLTE", {0, 0, 0}}, {"IEND", {}}}),
            "damaged PNG (no header first)"},
           {"zero width", File({{"IHDR", Header(0, 2, 8, 2)}, {"IEND", {}}}),
            "damaged PNG (invalid header)"},
           {"16-bit palette",
            File({{"IHDR", Header(1, 1, 16, 3)}, {"IEND", {}}}),
            "damaged PNG (invalid header)"},
           {"no palette", File({{"IHDR", Header(1, 1, 8, 3)}, {"IEND", {}}}),
            "damaged PNG (no palette)"},
       }) {
    EXPECT_EQ(RefusalOf(c.file), c.refusal) << c.what;
  }
}

// The copy's palette is replaced by greys in which entry i is (i, i, i), so the decoded grey level
// of a pixel is its palette index. Chunks that could alter those levels, gAMA and tRNS, are gone
// from the copy; the real colours and alpha stay in the layout read from the original file.
TEST(PngUpload, PaletteImagesDecodeToTheirIndices) {
  const Bytes file = IndexedFile();
  const Bytes decodable = ForBrowserDecode(file, ReadPngLayout(file));
  EXPECT_EQ(Types(decodable), "IHDR PLTE IDAT IEND ");
  const PngLayout greys = ReadPngLayout(decodable);
  EXPECT_EQ(greys.palette,
            (std::vector<platform::Rgb>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}));
  EXPECT_TRUE(greys.palette_alpha.empty());
}

// With no palette the pixels themselves carry the colours, so tRNS, which here names the colour
// (1, 2, 3) as transparent, has to reach the browser. The colour space chunks sRGB and iCCP are
// left out, while tEXt passes through.
TEST(PngUpload, TrueColorKeepsItsTransparency) {
  const Bytes file = File({{"IHDR", Header(2, 1, 8, 2)},
                           {"sRGB", {0}},
                           {"tRNS", {0, 1, 0, 2, 0, 3}},
                           {"iCCP", {'x', 0, 0}},
                           {"IDAT", kPixels},
                           {"tEXt", {'a', 0, 'b'}},
                           {"IEND", {}}});
  EXPECT_EQ(Types(ForBrowserDecode(file, ReadPngLayout(file))),
            "IHDR tRNS IDAT tEXt IEND ");
}

// The first display index whose colour an earlier index also has.
int DuplicateIndex() {
  // Returns the later index of an equal pair, or -1 when all 256 colours differ, which the caller
  // must rule out before using it as an index.
  for (int i = 1; i < 256; ++i) {
    for (int j = 0; j < i; ++j) {
      if (platform::DefaultPalette()[i] == platform::DefaultPalette()[j])
        return i;
    }
  }
  return -1;
}

// A picture that carries the display palette itself must keep its indices even where two entries
// share a colour, since a search by colour could not tell the twins apart. Its transparent entry
// still becomes 0.
TEST(PngUpload, DisplayPaletteKeepsIndicesOthersMapToNearest) {
  const int twin = DuplicateIndex();
  ASSERT_GT(twin, 0);
  PngLayout layout;
  layout.width = 4;
  layout.height = 1;
  layout.color_type = 3;
  layout.palette.assign(platform::DefaultPalette().begin(),
                        platform::DefaultPalette().end());
  // Entries beyond the end of this list count as opaque: 7 and 255 come through unchanged below.
  layout.palette_alpha = {0xFF, 0xFF, 0};  // entry 2 transparent
  const Bytes indices = {std::uint8_t(twin), 2, 7, 255};
  Bytes rgba;
  // What the browser returns for the grey copy: index 7 arrives as (7, 7, 7, 255). Alpha is 255
  // even for entry 2, so its transparency can only come from palette_alpha.
  for (std::uint8_t index : indices)
    rgba.insert(rgba.end(), {index, index, index, 0xFF});
  EXPECT_EQ(convert::MapNearestDisplay(FromBrowserPixels(layout, rgba)).pixels,
            (Bytes{std::uint8_t(twin), 0, 7, 255}));

  layout.color_type = 6;  // the same colours as RGBA
  const platform::Rgb twin_color = platform::DefaultPalette()[twin];
  const platform::Rgb seven = platform::DefaultPalette()[7];
  // Flipping the lowest bit of red gives a colour one step away from entry 7.
  const platform::Rgb off{std::uint8_t(seven.r ^ 1), seven.g, seven.b};
  const Bytes true_color = {twin_color.r,
                            twin_color.g,
                            twin_color.b,
                            0xFF,
                            9,
                            9,
                            9,
                            0,
                            off.r,
                            off.g,
                            off.b,
                            0xFF,
                            seven.r,
                            seven.g,
                            seven.b,
                            0xFF};
  const convert::IndexedImage mapped =
      convert::MapNearestDisplay(FromBrowserPixels(layout, true_color));
  // Without indices each opaque pixel goes to its nearest display colour, and the pixel with alpha
  // 0 becomes 0 whatever its colour.
  EXPECT_EQ(mapped.pixels, (Bytes{convert::NearestDisplayIndex(twin_color), 0,
                                  convert::NearestDisplayIndex(off),
                                  convert::NearestDisplayIndex(seven)}));
  // The colour search settles on an earlier index than twin, which shows that the first half kept
  // twin by its index and not by its colour.
  EXPECT_LT(mapped.pixels[0], twin);
}

}  // namespace
}  // namespace kelmor::web
