// The number format of printed numbers.
#pragma once

#include <string>

namespace kelmor::platform {

// A sign position (space or "-"), the digits, one space. Whole values show all
// their digits; others are taken as single-precision reals and show at most
// seven significant digits, without trailing zeros, without a 0 before the
// point and without an exponent (0.5 -> " .5 ", -12.5 -> "-12.5 ").
std::string FormatNumber(double value);

}  // namespace kelmor::platform
