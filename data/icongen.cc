// Writes the program's icon in the sizes a desktop asks for, from the art:
//   kelmor_icongen ART_DIR OUT_DIR SIZE...   (OUT_DIR/kelmor-SIZE.png)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "data/art.h"
#include "data/icon.h"
#include "platform/png_writer.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace kelmor::data;
  if (argc < 4) {
    std::fputs("usage: kelmor_icongen ART_DIR OUT_DIR SIZE...\n", stderr);
    return 2;
  }
  try {
    const fs::path art_dir(argv[1]);
    const std::string file = std::string(kIconArt) + ".txt";
    const Art art =
        ParseArt(ReadTextFile(art_dir / file),
                 ParseLegend(ReadTextFile(art_dir / "legend.txt")), file);
    fs::create_directories(argv[2]);
    for (int i = 3; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      kelmor::platform::WriteRgbaPng(
          fs::path(argv[2]) / ("kelmor-" + std::to_string(size) + ".png"), size,
          size, DrawIcon(art, size).data());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelmor_icongen: %s\n", e.what());
    return 1;
  }
}
