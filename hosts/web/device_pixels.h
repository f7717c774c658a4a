// Where the browser lays out a length in CSS pixels on whole device pixels.
// Plain logic, no browser.
#pragma once

namespace kelmor::web {

// The fewest canvas pixels (at most 16) that are a whole number of CSS
// pixels at `pixel_ratio` canvas pixels a CSS pixel, or 0 when there is
// none: edges a whole number of these steps apart lie on whole device pixels
// of one another (every 5 pixels, 4 CSS pixels, at a ratio of 1.25).
int WholeCssStep(double pixel_ratio);

}  // namespace kelmor::web
