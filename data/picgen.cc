// Writes the shipped pictures TOOL.ICO and DEFAULT0.PAL .. DEFAULTF.PAL
// from the source art; optionally PNG previews of them on a screen.
//   kelmor_picgen ART_DIR OUT_DIR [--preview PNG_DIR]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/art.h"
#include "data/pictures.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "storage/picture_file.h"

namespace kelmor::data {
namespace {

namespace fs = std::filesystem;

// Composes the toolbox once and the pages in turn, encodes each image and writes it to the output
// directory. With --preview each page is also stamped, together with the same toolbox, onto a
// blank screen and saved as a PNG. Failures travel as exceptions to main, which prints them and
// returns 1; files written before the failure stay.
void WritePicture(const fs::path& path, const Image& image) {
  const std::vector<std::uint8_t> file =
      storage::EncodePictureFile(BlockBuffer(image));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()),
            static_cast<std::streamsize>(file.size()));
  // Closing flushes the last buffered bytes, so the test below also catches a write that fails
  // only then.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The picture as it shows on the start-up screen, four times enlarged.
void WritePreview(const fs::path& path, const Image& toolbox,
                  const Image& page) {
  constexpr int kScale = 4;
  Image screen(320, 200, 0);
  // Stamp is given an Art, so the image's pixels are copied into the cells of a temporary one.
  Stamp(screen,
        Art{toolbox.width,
            toolbox.height,
            {toolbox.pixels.begin(), toolbox.pixels.end()}},
        0, 0);
  Stamp(screen,
        Art{page.width, page.height, {page.pixels.begin(), page.pixels.end()}},
        50, 144);
  // Frames the area right of the toolbox, whose last column is 38, and above the page strip, which
  // starts at row 144.
  DrawFrame(screen, 50, 0, 319, 135, 15);
  Image big(320 * kScale, 200 * kScale, 0);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) {
      // Whole division repeats each screen pixel: columns 0-3 read column 0, columns 4-7 read
      // column 1.
      big.At(x, y) = screen.At(x / kScale, y / kScale);
    }
  }
  platform::WriteIndexedPng(path, big.width, big.height, big.pixels.data(),
                            platform::DefaultPalette());
}

int Run(const std::vector<std::string_view>& args) {
  if (args.size() != 2 && !(args.size() == 4 && args[2] == "--preview")) {
    std::fputs("usage: kelmor_picgen ART_DIR OUT_DIR [--preview PNG_DIR]\n",
               stderr);
    return 2;
  }
  const ArtLibrary art{fs::path(args[0])};
  const fs::path out{args[1]};
  fs::create_directories(out);
  const Image toolbox = ComposeToolbox(art);
  WritePicture(out / "TOOL.ICO", toolbox);
  for (int page = 0; page < kPageCount; ++page) {
    const Image strip = ComposePage(art, page);
    WritePicture(out / PageFileName(page), strip);
    if (args.size() == 4) {
      fs::create_directories(fs::path(args[3]));
      // Page 10 goes to pageA.png.
      WritePreview(
          fs::path(args[3]) /
              ("page" + std::string(1, "0123456789ABCDEF"[page]) + ".png"),
          toolbox, strip);
    }
  }
  return 0;
}

}  // namespace
}  // namespace kelmor::data

int main(int argc, char** argv) {
  try {
    // Skips the program name, so args[0] is ART_DIR.
    return kelmor::data::Run(
        std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelmor_picgen: %s\n", e.what());
    return 1;
  }
}
