// An input script played in the page at the script's own pace: the scripted
// host answers every request, and whenever its clock runs ahead of the
// page's, the picture is shown and the browser waits for it to catch up.
#pragma once

#include "platform/host.h"
#include "platform/script/script_host.h"
#include "platform/web/pacer.h"

namespace kelmor::platform::web {

class PacedReplay final : public Host {
 public:
  PacedReplay(script::ScriptHost& script, CanvasView& view)
      : script_(script), pacer_(view), start_(PageClock()) {}

  void Attach(const FrameSource& source) override;
  PointerState ReadPointer() override;
  std::string PollKey() override;
  double Now() override { return script_.Now(); }
  void Wait(double ms) override;
  void Present() override { pacer_.ShowNow(pointer_); }

 private:
  void Pace(bool key_poll);

  script::ScriptHost& script_;
  Pacer pacer_;
  double start_;
  PointerState pointer_;  // as the script last gave it
};

}  // namespace kelmor::platform::web
