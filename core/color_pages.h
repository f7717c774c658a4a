// The sixteen colour pages and the two chains that page through them.
#pragma once

#include <string>
#include <string_view>

namespace kelmor::core {

class Program;

// How long a page that was just turned to stays up before the chain goes
// on, so that a short press turns one page and a held one cycles at a pace
// the eye can follow.
inline constexpr double kPageTurnPaceMs = 250;

// "DEFAULT" + page letter + ".PAL".
std::string PageFileName(std::string_view page);

// Sixteen steps, each turning one page back while the left button is down.
void StepPageBack(Program& program);
// Sixteen steps, each turning one page forward while the left button is down.
void StepPageForward(Program& program);

// The page arrows' test of the main loop (and of the fill tool): when the
// pointer is on the arrows (x, x, y, y), StepPageBack if a fresh row is above
// the divide, then StepPageForward if another fresh row is below it.
void PageArrows(Program& program);

}  // namespace kelmor::core
