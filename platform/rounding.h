// Reals to whole pixels, radii and colours: nearest integer, halves to even.
#pragma once

namespace kelmor::platform {

// Rounds to the nearest integer with halves going to the even neighbour
// (50.5 -> 50, 51.5 -> 52). Values beyond the int range saturate.
int RoundHalfEven(double value);

}  // namespace kelmor::platform
