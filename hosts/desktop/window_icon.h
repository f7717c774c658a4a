// The window's icon: the program's one icon (the one installed for the
// menu), drawn from the same art at build time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kelmor::desktop {

// The side of the window's icon in pixels.
int IconSize();

// IconSize() x IconSize() pixels, 0xAARRGGBB, row by row, transparent around
// the picture.
std::vector<std::uint32_t> IconPixels();

// Gives the window that icon.
void SetWindowIcon(SDL_Window* window);

}  // namespace kelmor::desktop
