// Screenshot files.
#include "hosts/desktop/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/failure.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "platform/view/view_mapping.h"
#include "storage/file_names.h"
#include "storage/file_replace.h"

namespace kelmor::desktop {
namespace {

// Saves a screenshot as two PNG files: the screen's own indexed pixels, and the picture as the
// window shows it with its black border. NextScreenshotFiles finds a pair of names, and
// WriteScreenshots encodes both images and writes them under that pair through the file store. The
// names are looked up but not reserved, so the two calls belong close together.
std::string InDirectory(const std::string& directory, const std::string& name) {
  return directory == "." ? name : storage::JoinPath(directory, name);
}

// Whether nothing at all, not even a dangling link, has the name.
bool Free(storage::FileStore& files, const std::string& path) {
  return files.LinkStat(path).error == ENOENT;
}

void WriteNew(storage::FileStore& files, const std::string& path,
              const std::vector<std::uint8_t>& bytes) {
  storage::FileWriter writer(files, path,
                             {storage::LinkRule::kRefuse, false, false});
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace

ScreenshotFiles NextScreenshotFiles(storage::FileStore& files,
                                    const std::string& directory) {
  // Both names must be free, so that a pair shares its number: a leftover kelmor-001-scaled.png
  // alone moves the search on to 002. Three digits are a minimum, and 1000 follows 999.
  for (int number = 1;; ++number) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "kelmor-%03d", number);
    ScreenshotFiles names{
        InDirectory(directory, std::string(stem) + ".png"),
        InDirectory(directory, std::string(stem) + "-scaled.png")};
    if (Free(files, names.indexed) && Free(files, names.scaled)) return names;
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
    // For a window 1000 wide and a view 800 wide at x 100, y 0, row 2 copies 2400 bytes from
    // offset 4800 to offset 6300. Pixels outside the view keep the zeros they began with, which
    // are black.
    std::copy_n(&picture.rgb[std::size_t(y) * view.width * 3], view.width * 3,
                &window.rgb[(std::size_t(view.y + y) * width + view.x) * 3]);
  }
  return window;
}

bool WriteScreenshots(storage::FileStore& files, const platform::Screen& screen,
                      bool four_by_three, int window_width, int window_height,
                      const ScreenshotFiles& names) {
  // The pixels are stored unscaled; the 4:3 shape goes in only as a pixel aspect.
  const std::vector<std::uint8_t> indexed = platform::EncodeIndexedPng(
      screen.pixel_width(), platform::kScreenHeight, screen.pixels(),
      platform::DefaultPalette(),
      four_by_three ? platform::FourByThreeAspect(screen.pixel_width())
                    : platform::PixelAspect{});
  const shared::RgbImage image =
      ShownInWindow(screen, four_by_three, window_width, window_height);
  // The indexed file is committed first, so false can also mean that it exists without the scaled
  // one. Exceptions other than platform::Failure go on to the caller.
  try {
    WriteNew(files, names.indexed, indexed);
    WriteNew(
        files, names.scaled,
        platform::EncodeRgbPng(image.width, image.height, image.rgb.data()));
  } catch (const platform::Failure&) {
    return false;
  }
  return true;
}

}  // namespace kelmor::desktop
