// Pacing the page's pointer events.
#include "platform/web/input_queue.h"

namespace kelmor::platform::web {

// Hands out the oldest queued input once enough requests or enough time have passed since the last
// one, but never while `pointer_holding`; refused requests count too.
std::optional<QueuedInput> InputQueue::Next(double now, bool pointer_holding) {
  ++requests_;
  if (queue_.empty() || pointer_holding ||
      (requests_ < kRequestsPerInput && now - sent_at_ < kInputSpacingMs)) {
    return std::nullopt;
  }
  requests_ = 0;
  sent_at_ = now;
  const QueuedInput next = queue_.front();
  queue_.pop_front();
  return next;
}

}  // namespace kelmor::platform::web
