// Colour page chains.
#include "core/color_pages.h"

#include <array>

#include "core/program.h"
#include "core/regions.h"
#include "platform/layout.h"

namespace kelmor::core {
namespace {

// Pages through sixteen pictures by loading the new page's file and drawing it at the strip's
// origin. A chain offers its page pairs in turning order, and Step acts only on the pair that
// starts at the current page. As TurnTo updates that page, the next pair matches in turn, so a
// held button keeps turning until the chain ends: forward from E gives F, then 0.
constexpr std::string_view kPages = "0123456789ABCDEF";

void TurnTo(Program& program, char page) {
  program.current_page = std::string(1, page);
  program.pictures.LoadPicture(PageFileName(program.current_page));
  program.mouse.MouseHide();
  program.pictures.DrawBlock(platform::kStripOrigin.x,
                             platform::kStripOrigin.y);
  program.mouse.MouseShow();
  program.host.Wait(kPageTurnPaceMs);
}

// One step of a chain: from page `from` to page `to` while the left button
// is down.
void Step(Program& program, char from, char to) {
  // Read afresh at each step, so letting go stops the chain at the page reached.
  if (!program.LeftButton()) return;
  if (program.current_page == std::string_view(&from, 1)) TurnTo(program, to);
}

}  // namespace

std::string PageFileName(std::string_view page) {
  return "DEFAULT" + std::string(page) + ".PAL";
}

void StepPageBack(Program& program) {
  // 0 -> F, F -> E, ..., 1 -> 0
  Step(program, '0', 'F');
  for (std::size_t i = kPages.size() - 1; i > 0; --i) {
    Step(program, kPages[i], kPages[i - 1]);
  }
}

void StepPageForward(Program& program) {
  // 0 -> 1, ..., E -> F, F -> 0
  for (std::size_t i = 0; i + 1 < kPages.size(); ++i) {
    Step(program, kPages[i], kPages[i + 1]);
  }
  Step(program, 'F', '0');
}

void PageArrows(Program& program) {
  if (!PointerIn(program, kPageArrowRegion)) return;
  // Row 163 itself turns neither way.
  if (program.ReadRow() < kArrowDivide) StepPageBack(program);
  if (program.ReadRow() > kArrowDivide) StepPageForward(program);
}

}  // namespace kelmor::core
