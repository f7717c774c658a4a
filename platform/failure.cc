// Numbered failures.
#include "platform/failure.h"

#include <string>

namespace kelmor::platform {

// Builds the what() text from the number: 5 gives "failure 5".
Failure::Failure(int number)
    : std::runtime_error("failure " + std::to_string(number)),
      number_(number) {}

}  // namespace kelmor::platform
