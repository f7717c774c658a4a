// Region tests with a reading per condition.
#include "app/regions.h"

#include "app/program.h"

namespace kelmor::app {

bool PointerIn(Program& program, const Region& region) {
  return region.left < program.ReadColumn() &&
         program.ReadColumn() < region.right &&
         region.top < program.ReadRow() && program.ReadRow() < region.bottom;
}

}  // namespace kelmor::app
