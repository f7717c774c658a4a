// Screenshots: the screen's own pixels as an indexed PNG, and the picture
// enlarged as the window shows it as an RGB PNG.
#pragma once

#include <filesystem>

#include "hosts/shared/frame.h"
#include "platform/screen.h"

namespace kelmor::desktop {

struct ScreenshotFiles {
  std::filesystem::path indexed;  // kelmor-NNN.png
  std::filesystem::path scaled;   // kelmor-NNN-scaled.png
};

// The first pair of names, counting up from 001, of which neither file
// exists in `directory`.
ScreenshotFiles NextScreenshotFiles(const std::filesystem::path& directory);

// The window's pixels, `width` x `height`, as it shows `screen`: the
// picture enlarged into its place, the border black.
shared::RgbImage ShownInWindow(const platform::Screen& screen,
                               bool four_by_three, int width, int height);

// Writes both files: 320 x 200 (640 x 200 for the text screen) with the
// display palette and, for the 4:3 picture, the pixel shape in a pHYs
// chunk; and the window's pixels at its size (ShownInWindow). Throws
// std::runtime_error when a file cannot be written.
void WriteScreenshots(const platform::Screen& screen, bool four_by_three,
                      int window_width, int window_height,
                      const ScreenshotFiles& files);

}  // namespace kelmor::desktop
