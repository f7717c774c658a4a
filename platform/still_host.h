// A host with nobody at it: the pointer stays where it is put, no key ever
// comes, and time stands still. For benchmarks and tests of the services.
#pragma once

#include <string>

#include "platform/host.h"

namespace kelmor::platform {

class StillHost : public Host {
 public:
  explicit StillHost(PointerState pointer = {}) : pointer_(pointer) {}

  void Attach(const FrameSource&) override {}
  PointerState ReadPointer() override {
    ++readings_;
    return pointer_;
  }
  std::string PollKey() override { return {}; }
  double Now() override { return 0; }
  void Wait(double) override {}
  void Present() override {}

  // The status requests made so far.
  int readings() const { return readings_; }

 private:
  PointerState pointer_;
  int readings_ = 0;
};

}  // namespace kelmor::platform
