// The number format of printed numbers.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace kelmor::platform {

// A sign position (space or "-"), the digits, one space. Whole values show all
// their digits; others are taken as single-precision reals and show at most
// seven significant digits, without trailing zeros, without a 0 before the
// point and without an exponent (0.5 -> " .5 ", -12.5 -> "-12.5 ").
std::string FormatNumber(double value);

// Room for FormatShortNumber's text.
using NumberText = std::array<char, 24>;

// FormatNumber's text, without printf or the heap, for the numbers printed on
// every pass (whole numbers below 2^63 and the reals that are a whole number
// of 256ths with at most seven digits, such as the halves of a column): the
// number of characters written to `text`, or 0 for any other number.
std::size_t FormatShortNumber(double value, NumberText& text);

}  // namespace kelmor::platform
