// An input script played in the page at the script's own pace: the scripted
// host answers every request, and whenever its clock runs ahead of the
// page's, the picture is shown and the browser waits for it to catch up.
#pragma once

#include "hosts/replay/script_host.h"
#include "hosts/web/pacer.h"
#include "platform/host.h"

namespace kelmor::web {

class PacedReplay final : public platform::Host {
 public:
  PacedReplay(replay::ScriptHost& script, CanvasView& view)
      : script_(script), pacer_(view), start_(PageClock()) {}

  void Attach(const platform::FrameSource& source) override;
  platform::PointerState ReadPointer() override;
  std::string PollKey() override;
  double Now() override { return script_.Now(); }
  void Wait(double ms) override;
  void Present() override { pacer_.ShowNow(pointer_); }

 private:
  void Pace(bool key_poll);
  void ServeRequests();

  replay::ScriptHost& script_;
  Pacer pacer_;
  double start_;
  double yielded_at_ = 0;  // when the browser last had its turn
  platform::PointerState pointer_;  // as the script last gave it
};

}  // namespace kelmor::web
