// Screenshots: the screen's own pixels as an indexed PNG, and the picture
// enlarged as the window shows it as an RGB PNG.
#pragma once

#include <string>

#include "hosts/shared/frame.h"
#include "platform/screen.h"
#include "storage/file_store.h"

namespace kelmor::desktop {

struct ScreenshotFiles {
  std::string indexed;  // kelmor-NNN.png
  std::string scaled;   // kelmor-NNN-scaled.png
};

// The first pair of names, counting up from 001, of which neither has an
// entry in `directory` ("." gives plain names). No name is followed: a
// symbolic link, even a dangling one, counts as taken.
ScreenshotFiles NextScreenshotFiles(storage::FileStore& files,
                                    const std::string& directory);

// The window's pixels, `width` x `height`, as it shows `screen`: the
// picture enlarged into its place, the border black.
shared::RgbImage ShownInWindow(const platform::Screen& screen,
                               bool four_by_three, int width, int height);

// Writes both files through the one writer, each under its name only while
// the name is free (never over a file or link that appears there meanwhile):
// 320 x 200 (640 x 200 for the text screen) with the display palette and,
// for the 4:3 picture, the pixel shape in a pHYs chunk; and the window's
// pixels at its size (ShownInWindow). False when a file could not be
// written, the store having said why.
bool WriteScreenshots(storage::FileStore& files, const platform::Screen& screen,
                      bool four_by_three, int window_width, int window_height,
                      const ScreenshotFiles& names);

}  // namespace kelmor::desktop
