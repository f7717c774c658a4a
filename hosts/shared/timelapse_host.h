// A host that passes everything to another and meanwhile shows the program's
// screen to a time-lapse: once every hundredth of a second of the animation,
// at the first request where the frame is complete (as a window shows it, or
// a `snap` takes it), with the arrow where the window draws it.
#pragma once

#include <optional>
#include <string>

#include "hosts/shared/timelapse_frames.h"
#include "platform/host.h"

namespace kelmor::shared {

class TimelapseHost final : public platform::Host {
 public:
  TimelapseHost(platform::Host& inner, FrameSelector& frames)
      : inner_(inner), frames_(frames) {}

  void Attach(const platform::FrameSource& source) override;
  // The screen at the request that ends the session is the last one looked
  // at.
  platform::PointerState ReadPointer() override;
  std::string PollKey() override;
  double Now() override { return inner_.Now(); }
  // The screen as the program waits, or as it asks for it to be shown, is
  // what the window shows meanwhile.
  void Wait(double ms) override;
  void Present() override;

 private:
  Ticks Clock();
  // Looks at the screen when the next look is due, or `now`.
  void Look(Ticks at, bool as_it_stands, bool now);

  platform::Host& inner_;
  FrameSelector& frames_;
  const platform::FrameSource* source_ = nullptr;
  platform::PointerState pointer_;  // as the program last read it
  Ticks next_look_ = 0;
  ShownScreen shown_;
};

}  // namespace kelmor::shared
