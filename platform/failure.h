// Numbered failures: raised by the services where they fail, received by the
// program's one error trap.
#pragma once

#include <stdexcept>

namespace kelmor::platform {

inline constexpr int kIllegalCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;

class Failure : public std::runtime_error {
 public:
  explicit Failure(int number);
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace kelmor::platform
