// Source art for the shipped pictures: colour-letter grids, the legend that
// names their colours, and the indexed image the pictures are composed in.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "storage/work_buffer.h"

namespace kelmor::data {

// A grid cell that leaves the pixel beneath it as it is.
inline constexpr int kSeeThrough = -1;

// Letter -> colour index; kSeeThrough for ".", absent letters are refused.
using Legend = std::map<char, int>;

struct Art {
  int width = 0;
  int height = 0;
  std::vector<int> cells;  // row-major colour indices or kSeeThrough
};

struct Image {
  Image(int w, int h, std::uint8_t color);
  int width;
  int height;
  std::vector<std::uint8_t> pixels;  // row-major colour indices
  std::uint8_t& At(int x, int y) { return pixels[y * width + x]; }
  std::uint8_t At(int x, int y) const { return pixels[y * width + x]; }
};

// Lines "letter number [words]"; "#" starts a comment line. Throws
// std::runtime_error on a malformed line or a colour outside 0..255.
Legend ParseLegend(std::string_view text);
// Grid rows of equal length; "#" lines are comments. Throws
// std::runtime_error naming `what` on a ragged grid or an unknown letter.
Art ParseArt(std::string_view text, const Legend& legend,
             std::string_view what);

// The art files of one directory: legend.txt and NAME.txt grids.
class ArtLibrary {
 public:
  explicit ArtLibrary(std::filesystem::path dir);
  // The grid NAME.txt, checked to be width x height. Throws
  // std::runtime_error when it is missing or of another size.
  Art Get(std::string_view name, int width, int height) const;

 private:
  std::filesystem::path dir_;
  Legend legend_;
};

// Copies the art's opaque cells with its top-left corner at (x, y).
void Stamp(Image& image, const Art& art, int x, int y);
// Every pixel of the rectangle with these corners, bounds included.
void FillRect(Image& image, int x1, int y1, int x2, int y2, std::uint8_t color);
// The outline of that rectangle.
void DrawFrame(Image& image, int x1, int y1, int x2, int y2,
               std::uint8_t color);

// The work buffer holding the image as an image block, zeros after it.
// Throws std::runtime_error when the block does not fit.
storage::WorkBuffer BlockBuffer(const Image& image);

std::string ReadTextFile(const std::filesystem::path& path);

}  // namespace kelmor::data
