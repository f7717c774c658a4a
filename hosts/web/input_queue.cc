// Pacing the page's pointer events.
#include "hosts/web/input_queue.h"

namespace kelmor::web {

std::optional<QueuedInput> InputQueue::Next(double now, bool pointer_holding) {
  if (pointer_holding) {
    // What the pointer lets out at the end of its hold gets its share too.
    requests_ = 0;
    sent_at_ = now;
    return std::nullopt;
  }
  ++requests_;
  if (queue_.empty() ||
      (requests_ < kRequestsPerInput && now - sent_at_ < kInputSpacingMs)) {
    return std::nullopt;
  }
  requests_ = 0;
  sent_at_ = now;
  const QueuedInput next = queue_.front();
  queue_.pop_front();
  return next;
}

std::optional<QueuedInput> InputQueue::Take() {
  if (queue_.empty()) return std::nullopt;
  const QueuedInput next = queue_.front();
  queue_.pop_front();
  requests_ = 0;
  return next;
}

}  // namespace kelmor::web
