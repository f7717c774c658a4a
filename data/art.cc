// Reading the colour-letter art and composing indexed images from it.
#include "data/art.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "storage/picture_file.h"

namespace kelmor::data {
namespace {

// Turns text grids of colour letters into indexed images and packs such an image into a work
// buffer. Legend and grids pass through the same line filter, which drops blank lines and
// comments; ParseArt then maps each letter through the legend to a colour. Stamp, FillRect and
// DrawFrame compose an Image, and BlockBuffer puts the size words before its pixels.
std::vector<std::string> ContentLines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    // A carriage return left in place would count as one more cell of the row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A row or legend entry cannot begin with "#", as it would be dropped here.
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

Image::Image(int w, int h, std::uint8_t color)
    : width(w), height(h), pixels(static_cast<std::size_t>(w * h), color) {}

Legend ParseLegend(std::string_view text) {
  Legend legend{{'.', kSeeThrough}};
  for (const std::string& line : ContentLines(text)) {
    std::istringstream fields(line);
    std::string letter;
    int color = -1;
    // The "." entry is fixed above and may not be redefined. "AB 5" and "A 256" are refused as
    // well, while words after the number are ignored.
    if (!(fields >> letter >> color) || letter.size() != 1 || color < 0 ||
        color > 255 || letter[0] == '.') {
      throw std::runtime_error("bad legend line: " + line);
    }
    // A letter given twice keeps its last colour.
    legend[letter[0]] = color;
  }
  return legend;
}

Art ParseArt(std::string_view text, const Legend& legend,
             std::string_view what) {
  const std::vector<std::string> rows = ContentLines(text);
  Art art;
  art.height = static_cast<int>(rows.size());
  // The first row sets the width the others must match; text without rows gives a 0 x 0 grid.
  art.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  for (int y = 0; y < art.height; ++y) {
    if (static_cast<int>(rows[y].size()) != art.width) {
      throw std::runtime_error(std::string(what) + ": row " +
                               std::to_string(y + 1) + " has another length");
    }
    for (char letter : rows[y]) {
      auto found = legend.find(letter);
      if (found == legend.end()) {
        throw std::runtime_error(std::string(what) + ": letter '" + letter +
                                 "' is not in the legend");
      }
      art.cells.push_back(found->second);
    }
  }
  return art;
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// dir_ is declared before legend_ and so is set by the time the legend's path is built from it.
ArtLibrary::ArtLibrary(std::filesystem::path dir)
    : dir_(std::move(dir)),
      legend_(ParseLegend(ReadTextFile(dir_ / "legend.txt"))) {}

Art ArtLibrary::Get(std::string_view name, int width, int height) const {
  const std::string file = std::string(name) + ".txt";
  Art art = ParseArt(ReadTextFile(dir_ / file), legend_, file);
  if (art.width != width || art.height != height) {
    throw std::runtime_error(file + " is " + std::to_string(art.width) + "x" +
                             std::to_string(art.height) + ", not " +
                             std::to_string(width) + "x" +
                             std::to_string(height));
  }
  return art;
}

// Image::At checks no bounds, so the art's opaque cells must land inside the image.
void Stamp(Image& image, const Art& art, int x, int y) {
  for (int row = 0; row < art.height; ++row) {
    for (int col = 0; col < art.width; ++col) {
      const int color = art.cells[row * art.width + col];
      if (color != kSeeThrough) {
        image.At(x + col, y + row) = static_cast<std::uint8_t>(color);
      }
    }
  }
}

void FillRect(Image& image, int x1, int y1, int x2, int y2,
              std::uint8_t color) {
  // Both ends count: x from 2 to 4 colours three pixels. Corners in reverse order draw nothing.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) image.At(x, y) = color;
  }
}

void DrawFrame(Image& image, int x1, int y1, int x2, int y2,
               std::uint8_t color) {
  FillRect(image, x1, y1, x2, y1, color);
  FillRect(image, x1, y2, x2, y2, color);
  FillRect(image, x1, y1, x1, y2, color);
  FillRect(image, x2, y1, x2, y2, color);
}

storage::WorkBuffer BlockBuffer(const Image& image) {
  // The 4 bytes are the two size words, so a 320 x 200 image needs 64004.
  const std::size_t size = 4 + image.pixels.size();
  if (size > storage::kWorkBufferSize) {
    throw std::runtime_error("image block does not fit the work buffer");
  }
  storage::WorkBuffer buffer{};
  // The width is stored times eight, 320 pixels as 2560, but the height as the plain number of
  // rows.
  storage::WriteWord(&buffer[0], static_cast<std::uint16_t>(image.width * 8));
  storage::WriteWord(&buffer[2], static_cast<std::uint16_t>(image.height));
  std::copy(image.pixels.begin(), image.pixels.end(), buffer.begin() + 4);
  return buffer;
}

}  // namespace kelmor::data
