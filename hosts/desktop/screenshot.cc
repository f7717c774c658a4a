// Screenshot files.
#include "hosts/desktop/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/palette.h"
#include "platform/png_writer.h"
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

shared::RgbImage ShownInWindow(const platform::Screen& screen,
                               bool four_by_three, int width, int height) {
  const platform::view::ViewRect view =
      platform::view::FitPicture(width, height, four_by_three);
  const shared::RgbImage picture =
      shared::ScaleScreen(screen, view.width, view.height);
  shared::RgbImage window{
      width, height,
      std::vector<std::uint8_t>(std::size_t(width) * height * 3, 0)};
  for (int y = 0; y < view.height; ++y) {
    std::copy_n(&picture.rgb[std::size_t(y) * view.width * 3], view.width * 3,
                &window.rgb[(std::size_t(view.y + y) * width + view.x) * 3]);
  }
  return window;
}

void WriteScreenshots(const platform::Screen& screen, bool four_by_three,
                      int window_width, int window_height,
                      const ScreenshotFiles& files) {
  WriteIndexedPng(files.indexed, screen.pixel_width(), platform::kScreenHeight,
                  screen.pixels(), platform::DefaultPalette(),
                  four_by_three
                      ? platform::FourByThreeAspect(screen.pixel_width())
                      : platform::PixelAspect{});
  const shared::RgbImage image =
      ShownInWindow(screen, four_by_three, window_width, window_height);
  platform::WriteRgbPng(files.scaled, image.width, image.height,
                        image.rgb.data());
}

}  // namespace kelmor::desktop
