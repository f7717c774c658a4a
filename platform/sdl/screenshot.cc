// Screenshot files.
#include "platform/sdl/screenshot.h"

#include <cstdio>
#include <string>

#include "platform/palette.h"
#include "platform/png_writer.h"
#include "platform/sdl/frame.h"
#include "platform/view/view_mapping.h"

namespace kelmor::platform::sdl {

// Finds the first number for which neither screenshot file exists, then writes the screen twice:
// as an indexed PNG at its own size and as an enlarged RGB one. Finding names creates nothing, so
// the same pair comes back until a file is written.
ScreenshotFiles NextScreenshotFiles(const std::filesystem::path& directory) {
  for (int number = 1;; ++number) {
    char stem[32];
    // The number is padded to three digits but may grow: 7 gives kelmor-007, 1000 gives
    // kelmor-1000.
    std::snprintf(stem, sizeof stem, "kelmor-%03d", number);
    ScreenshotFiles files{directory / (std::string(stem) + ".png"),
                          directory / (std::string(stem) + "-scaled.png")};
    std::error_code error;
    if (!std::filesystem::exists(files.indexed, error) &&
        !std::filesystem::exists(files.scaled, error)) {
      return files;
    }
  }
}

void WriteScreenshots(const Screen& screen, bool four_by_three,
                      const ScreenshotFiles& files) {
  WriteIndexedPng(
      files.indexed, screen.pixel_width(), kScreenHeight, screen.pixels(),
      DefaultPalette(),
      four_by_three ? FourByThreeAspect(screen.pixel_width()) : PixelAspect{});
  // The enlarged image has the size of a window at scale 4, whatever the real window's size.
  const view::ViewRect size = view::WindowForScale(4, four_by_three);
  const RgbImage image = ScaleScreen(screen, size.width, size.height);
  WriteRgbPng(files.scaled, image.width, image.height, image.rgb.data());
}

}  // namespace kelmor::platform::sdl
