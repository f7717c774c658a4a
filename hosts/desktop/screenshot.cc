// Screenshot files.
#include "hosts/desktop/screenshot.h"

#include <cstdio>
#include <string>

#include "hosts/shared/frame.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "platform/view/shown_picture.h"
#include "platform/view/view_mapping.h"

namespace kelmor::desktop {

ScreenshotFiles NextScreenshotFiles(const std::filesystem::path& directory) {
  for (int number = 1;; ++number) {
    char stem[32];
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

void WriteScreenshots(const platform::Screen& screen, bool four_by_three,
                      const ScreenshotFiles& files) {
  WriteIndexedPng(files.indexed, screen.pixel_width(), platform::kScreenHeight,
                  screen.pixels(), platform::DefaultPalette(),
                  four_by_three
                      ? platform::FourByThreeAspect(screen.pixel_width())
                      : platform::PixelAspect{});
  const platform::view::ViewRect size =
      platform::view::WindowForScale(4, four_by_three);
  const platform::view::RgbImage image =
      shared::ScaleScreen(screen, size.width, size.height);
  platform::WriteRgbPng(files.scaled, image.width, image.height,
                        image.rgb.data());
}

}  // namespace kelmor::desktop
