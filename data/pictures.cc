// Layout of the toolbox and colour-page pictures around the program's hit
// regions: buttons, confirmation boxes, page arrows and swatches lie exactly
// where the mouse tests look for them.
#include "data/pictures.h"

#include <array>
#include <utility>

namespace kelmor::data {
namespace {

// Composes two kinds of indexed image by painting in layers: a black ground, then frames and
// dividing lines, then button faces, then the art stamped on top. Later layers overwrite earlier
// ones, so the order of the calls matters. The constants depend on each other: buttons and arrows
// exactly fill the space between their lines, so moving one means moving its neighbours.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kDarkGrey = 8;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::uint8_t kWhite = 15;

// Toolbox: columns 0 and 38 and rows 0 and 113 edge the grid; column 19 and
// the rows between the button rows separate the buttons.
constexpr int kToolboxWidth = 39;
constexpr int kToolboxHeight = 127;
constexpr int kButtonWidth = 18;
constexpr std::array<int, 2> kButtonLeft = {1, 20};
constexpr std::array<int, 6> kButtonTop = {1, 20, 39, 58, 77, 96};
// Each top plus its height is the line below: 1 + 18 = 19, and 96 + 17 = 113 meets kGridBottom,
// which is why the last row is one pixel shorter.
constexpr std::array<int, 6> kButtonHeight = {18, 18, 18, 18, 18, 17};
constexpr int kGridBottom = 113;
constexpr std::array<std::array<const char*, 6>, 2> kButtonArt = {{
    {"quit", "oval", "box", "erase", "load", "airbrush"},
    {"circle", "line", "fill", "save", "undo", "eraser"},
}};
// The confirmation boxes: yes in columns 1-18, no in 20-37, rows 119-125.
constexpr int kConfirmTop = 118;
constexpr int kConfirmBottom = 126;

// Colour page, in the page's own coordinates (screen x - 50, y - 144).
constexpr int kPageWidth = 189;
constexpr int kPageHeight = 39;
constexpr int kArrowLeft = 1;
constexpr int kArrowWidth = 8;
constexpr int kArrowHeight = 18;
constexpr int kBackArrowTop = 1;
constexpr int kForwardArrowTop = 20;
constexpr int kSwatchLeft = 10;    // screen column 60
constexpr int kSwatchRight = 162;  // screen column 212
constexpr int kSwatchTop = 1;
constexpr int kSwatchSplit = 19;  // first row of the lower swatches
constexpr int kSwatchBottom = 37;
// Columns 10-162 are 153 wide, and 8 * 19 = 152 leaves one over.
constexpr int kSwatchWidth = 19;  // the last swatch takes the odd column
constexpr int kPanelLeft = 164;
constexpr int kLetterScale = 3;

// A raised grey button face: lit along the top and left, shaded along the
// bottom and right.
void DrawButtonFace(Image& image, int x, int y, int width, int height) {
  const int right = x + width - 1;
  const int bottom = y + height - 1;
  FillRect(image, x, y, right, bottom, kLightGrey);
  FillRect(image, x, y, right - 1, y, kWhite);
  FillRect(image, x, y, x, bottom - 1, kWhite);
  // The lit lines stop one pixel short and the shaded ones start one pixel in, so the top right
  // and bottom left corners stay light grey.
  FillRect(image, x + 1, bottom, right, bottom, kDarkGrey);
  FillRect(image, right, y + 1, right, bottom, kDarkGrey);
}

void DrawToolGrid(Image& image) {
  DrawFrame(image, 0, 0, kToolboxWidth - 1, kGridBottom, kWhite);
  FillRect(image, 19, 0, 19, kGridBottom, kWhite);
  // Starts at 1 because the frame already draws the line above the first row.
  for (int row = 1; row < 6; ++row) {
    FillRect(image, 0, kButtonTop[row] - 1, kToolboxWidth - 1,
             kButtonTop[row] - 1, kWhite);
  }
}

void DrawConfirmArea(Image& image, const ArtLibrary& art) {
  DrawFrame(image, 0, kConfirmTop, kToolboxWidth - 1, kConfirmBottom, kWhite);
  FillRect(image, 19, kConfirmTop, 19, kConfirmBottom, kWhite);
  // The rows strictly between the two frame lines: 126 - 118 - 1 = 7.
  const int height = kConfirmBottom - kConfirmTop - 1;
  Stamp(image, art.Get("confirm_yes", kButtonWidth, height), kButtonLeft[0],
        kConfirmTop + 1);
  Stamp(image, art.Get("confirm_no", kButtonWidth, height), kButtonLeft[1],
        kConfirmTop + 1);
}

void DrawSwatches(Image& image, int page) {
  for (int i = 0; i < 16; ++i) {
    const int col = i % 8;
    const int left = kSwatchLeft + col * kSwatchWidth;
    // Column 7 starts at 143 and would end at 161; stretching it to 162 leaves no black gap before
    // the line at 163.
    const int right = col == 7 ? kSwatchRight : left + kSwatchWidth - 1;
    const int top = i < 8 ? kSwatchTop : kSwatchSplit;
    const int bottom = i < 8 ? kSwatchSplit - 1 : kSwatchBottom;
    // Page 15 ends at 15 * 16 + 15 = 255, the largest value the byte holds, so a page above 15
    // would wrap round to the first colours.
    FillRect(image, left, top, right, bottom,
             static_cast<std::uint8_t>(page * 16 + i));
  }
}

Art Scaled(const Art& art, int factor) {
  Art out{art.width * factor, art.height * factor, {}};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Appending in row order keeps the y * width + x layout; at factor 3, columns 0-2 repeat
      // source column 0.
      out.cells.push_back(art.cells[(y / factor) * art.width + x / factor]);
    }
  }
  return out;
}

Art Glyph(const Art& font, int index) {
  constexpr int kGlyphWidth = 5;
  Art glyph{kGlyphWidth, font.height, {}};
  for (int y = 0; y < font.height; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      // Glyphs are 5 columns wide but start 6 apart: index 15 covers columns 90-94 of the 96.
      glyph.cells.push_back(font.cells[y * font.width + index * 6 + x]);
    }
  }
  return glyph;
}

void DrawLetterPanel(Image& image, const ArtLibrary& art, int page) {
  const int inner = kPageWidth - 2 - kPanelLeft + 1;  // 24 columns
  const Art label = art.Get("page_label", 15, 5);
  // The 15 wide label in 24 columns gets an offset of 4 and covers columns 168-182.
  Stamp(image, label, kPanelLeft + (inner - label.width) / 2, 4);
  const Art letter =
      Scaled(Glyph(art.Get("page_letters", 96, 7), page), kLetterScale);
  // Tripled, the 5 x 7 glyph is 15 x 21 and covers rows 12-32, clear of the label above and the
  // frame line at row 38.
  Stamp(image, letter, kPanelLeft + (inner - letter.width) / 2, 12);
}

}  // namespace

Image ComposeToolbox(const ArtLibrary& art) {
  Image image(kToolboxWidth, kToolboxHeight, kBlack);
  DrawToolGrid(image);
  for (int col = 0; col < 2; ++col) {
    for (int row = 0; row < 6; ++row) {
      const int x = kButtonLeft[col];
      const int y = kButtonTop[row];
      // The face fills the whole button, so it must go down before the art or it would cover it.
      DrawButtonFace(image, x, y, kButtonWidth, kButtonHeight[row]);
      Stamp(image,
            art.Get(kButtonArt[col][row], kButtonWidth, kButtonHeight[row]), x,
            y);
    }
  }
  DrawConfirmArea(image, art);
  return image;
}

Image ComposePage(const ArtLibrary& art, int page) {
  Image image(kPageWidth, kPageHeight, kBlack);
  DrawFrame(image, 0, 0, kPageWidth - 1, kPageHeight - 1, kLightGrey);
  // Column 9, between the arrows ending at 8 and the swatches starting at 10.
  FillRect(image, kArrowLeft + kArrowWidth, 1, kArrowLeft + kArrowWidth,
           kPageHeight - 2, kLightGrey);
  FillRect(image, 1, kForwardArrowTop - 1, kArrowLeft + kArrowWidth - 1,
           kForwardArrowTop - 1, kLightGrey);
  FillRect(image, kSwatchRight + 1, 1, kSwatchRight + 1, kPageHeight - 2,
           kLightGrey);
  for (auto [name, top] : {std::pair{"arrow_back", kBackArrowTop},
                           std::pair{"arrow_forward", kForwardArrowTop}}) {
    DrawButtonFace(image, kArrowLeft, top, kArrowWidth, kArrowHeight);
    Stamp(image, art.Get(name, kArrowWidth, kArrowHeight), kArrowLeft, top);
  }
  DrawSwatches(image, page);
  DrawLetterPanel(image, art, page);
  return image;
}

std::string PageFileName(int page) {
  // Starting from a std::string makes + append the digit; adding a char to the bare literal would
  // move its pointer instead. Page 10 gives DEFAULTA.PAL.
  return std::string("DEFAULT") + "0123456789ABCDEF"[page] + ".PAL";
}

}  // namespace kelmor::data
