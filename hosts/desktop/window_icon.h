// The window's icon: a small picture of our own, a framed canvas with a
// rainbow stroke and the round circle tool, in the display palette.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kelmor::desktop {

inline constexpr int kIconSize = 32;

// kIconSize x kIconSize pixels, 0xAARRGGBB, row by row.
std::vector<std::uint32_t> IconPixels();

// Gives the window that icon.
void SetWindowIcon(SDL_Window* window);

}  // namespace kelmor::desktop
