// Why the converter will not do what it was asked: the cause in words, for a
// line on standard error after the name of the file it concerns.
#pragma once

#include <stdexcept>
#include <string>

namespace kelmor::convert {

class Refusal : public std::runtime_error {
 public:
  explicit Refusal(const std::string& cause) : std::runtime_error(cause) {}
};

}  // namespace kelmor::convert
