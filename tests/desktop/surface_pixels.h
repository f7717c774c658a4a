// The RGB of a window's surface, row by row, for the window tests.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kelmor::desktop {

inline std::vector<std::uint32_t> SurfacePixels(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) pixels.push_back(row[x] & 0xFFFFFF);
  }
  return pixels;
}

}  // namespace kelmor::desktop
