// Display services: switching screens.
#include "platform/display.h"

#include "platform/failure.h"

namespace kelmor::platform {

// Both mode setters go through EnterScreen, which resets pixels, cells, clip and cursor together.
Display::Display(Screen& screen) : screen_(screen) {
  used_columns_.fill(kTextColumns);  // whatever the screen holds
}

void Display::RefuseCall() { throw Failure(kIllegalCall); }

void Display::EnterScreen(ScreenMode mode) {
  screen_.mode = mode;
  // Only the entered mode's buffer is cleared; the other keeps its pixels.
  if (mode == ScreenMode::kGraphics) {
    screen_.graphics.fill(0);
  } else {
    screen_.text.fill(0);
  }
  screen_.cells.fill(0);
  // Holds only after the clearing above, since ClearRow skips rows counted as 0.
  used_columns_.fill(0);
  clip_ = ClipRect{};
  text_top_ = 1;
  text_bottom_ = kTextRowCount;
  cursor_row_ = 1;
  cursor_column_ = 1;
  line_open_ = false;
}

void Display::SetGraphicsScreen() { EnterScreen(ScreenMode::kGraphics); }

void Display::SetTextScreen() { EnterScreen(ScreenMode::kText); }

}  // namespace kelmor::platform
