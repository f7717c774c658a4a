// Writes the program's icon in the sizes a desktop asks for, from the art,
// and with --argb SIZE also the window's icon as C++ initializers
// (OUT_DIR/icon_argb.inc: SIZE x SIZE values 0xAARRGGBB, row by row):
//   kelmor_icongen ART_DIR OUT_DIR [--argb SIZE] SIZE...
//   (OUT_DIR/kelmor-SIZE.png)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/art.h"
#include "data/icon.h"
#include "platform/png_writer.h"

namespace {

namespace fs = std::filesystem;

void WriteArgb(const fs::path& path, const std::vector<std::uint8_t>& rgba) {
  std::ofstream out(path);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    char value[16];
    std::snprintf(value, sizeof value, "0x%02X%02X%02X%02Xu,", rgba[i + 3],
                  rgba[i], rgba[i + 1], rgba[i + 2]);
    out << value << (i % 32 == 28 ? "\n" : " ");
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelmor::data;
  if (argc < 4) {
    std::fputs("usage: kelmor_icongen ART_DIR OUT_DIR [--argb SIZE] SIZE...\n",
               stderr);
    return 2;
  }
  try {
    const fs::path art_dir(argv[1]);
    const std::string file = std::string(kIconArt) + ".txt";
    const Art art =
        ParseArt(ReadTextFile(art_dir / file),
                 ParseLegend(ReadTextFile(art_dir / "legend.txt")), file);
    const fs::path out_dir(argv[2]);
    fs::create_directories(out_dir);
    int i = 3;
    if (std::string(argv[i]) == "--argb" && i + 1 < argc) {
      WriteArgb(out_dir / "icon_argb.inc",
                DrawIcon(art, std::stoi(argv[i + 1])));
      i += 2;
    }
    for (; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      kelmor::platform::WriteRgbaPng(
          out_dir / ("kelmor-" + std::to_string(size) + ".png"), size, size,
          DrawIcon(art, size).data());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelmor_icongen: %s\n", e.what());
    return 1;
  }
}
