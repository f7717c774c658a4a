// When the desktop host answers the program's next request at once and when
// it may sleep on the window instead. Plain logic over the program's own
// clock (the hand-over's), no window system: the program's passes are
// counted in its requests, so a slow pass or a busy machine cannot cut them
// short.
#pragma once

#include "hosts/shared/handover.h"
#include "hosts/shared/pointer_tracker.h"
#include "hosts/shared/script.h"

namespace kelmor::desktop {

// After it has seen something new, the program makes this much of its own
// time in requests before the host may sleep: several passes of its loops
// (the main loop's pass takes 20 to 30 requests), so that every test of a
// pass has read the new state.
inline constexpr shared::Ticks kSettleTicks = 100;
// The longest sleep, in wall milliseconds.
inline constexpr double kLongestSleep = 50;

// The program's clock reading (in ticks) from which the tracker's first
// held-back change is due: a request made before it sees nothing new. 0 when
// the tracker holds nothing back (or its change is due from the start). Exactly
// the first clock reading whose milliseconds reach PointerTracker::due(), so
// that comparing the clock with it answers as comparing the milliseconds would.
shared::Ticks HeldUntil(const shared::PointerTracker& pointer);

// The window's side of a request.
struct FrameTiming {
  bool outstanding = false;  // the window does not show the screen yet
  double due_in = 0;         // wall milliseconds until a frame may be shown
  // Wall milliseconds until the change the frame waits with has waited a
  // whole frame (0: none known).
  double overdue_in = 0;
};

// A sleep at a request.
struct SleepPlan {
  double ms = 0;          // wall milliseconds at most
  bool on_window = true;  // over at the window's next event; else blind
};

class Pacing {
 public:
  // Hands the window's input over at this request (see shared::Handover)
  // and notes when the program last saw something new. True when it did.
  bool HandOver(shared::Handover& handover,
                const shared::PointerTracker& pointer);

  // The program has had its passes with what it last saw: a frame shows the
  // screen it drew from it (the arrow and the readout together).
  bool Settled(const shared::Handover& handover) const {
    return handover.clock() - last_seen_ >= kSettleTicks;
  }
  // A frame may show the screen as it stands: Settled, and nothing new has
  // come that the program has not been handed (a change that the tracker
  // lets through at this request would otherwise go out as the arrow over
  // the screen drawn before it, and the screen drawn from it a frame later).
  bool FrameReady(const shared::PointerTracker& pointer,
                  const shared::Handover& handover) const;
  // Whether the request now being made may sleep on the window: never while
  // the tracker holds a press or release back (the program's time must pass
  // for it), while a change or a key has not been handed over, while a key
  // poll has a key to take, or within kSettleTicks of the last hand-over.
  bool MaySleep(const shared::PointerTracker& pointer,
                const shared::Handover& handover, bool key_poll) const;
  // How long such a sleep lasts, in wall milliseconds: kLongestSleep, or
  // for a frame that waits, 0 when it is due now, else until its change has
  // waited a whole frame (the next event, which comes first while the
  // pointer keeps moving, puts it out with its own), at least until due.
  static double SleepLength(const FrameTiming& frame);
  // The sleep: with no button down (`buttons` as the program has them) and
  // a frame shown less than a frame ago, the host does not look at the
  // window until the next may be shown: a move can change nothing but the
  // screen, which may not show it sooner, so the moves that come meanwhile
  // reach the program together. Else SleepLength, over at the next event.
  static SleepPlan PlanSleep(const FrameTiming& frame, int buttons);

 private:
  shared::Ticks last_seen_ = 0;
};

}  // namespace kelmor::desktop
