// The recording's file.
#include "hosts/shared/recording_file.h"

#include "platform/failure.h"

namespace kelmor::shared {
namespace {

// Text is written out once this much has gathered.
constexpr std::size_t kFlushSize = 64 << 10;

}  // namespace

RecordingFile::RecordingFile(storage::FileStore& files, const std::string& path)
    : files_(files) {
  writer_.emplace(files_, path, storage::WriteRules{});
}

void RecordingFile::Append(std::string_view text) {
  // After a failed write or a Finish there is no writer, so later text is dropped here instead of
  // gathering in memory.
  if (!writer_) return;
  pending_ += text;
  if (pending_.size() >= kFlushSize) Flush();
}

// Callers check writer_ first, since it is dereferenced here.
void RecordingFile::Flush() {
  try {
    writer_->Write(pending_);
  } catch (const platform::Failure&) {
    writer_.reset();
  }
  pending_.clear();
}

bool RecordingFile::Finish() {
  if (!writer_) return false;
  Flush();
  // Flush reports a failure only by emptying writer_, so it is tested again before Commit
  // dereferences it.
  if (!writer_) return false;
  try {
    writer_->Commit();
  } catch (const platform::Failure&) {
    writer_.reset();
    return false;
  }
  writer_.reset();
  return true;
}

}  // namespace kelmor::shared
