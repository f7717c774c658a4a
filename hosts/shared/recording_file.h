// The file a window session is recorded to, written through storage's one
// writer: its name is checked and its temporary file made before the session
// starts, and it takes the name when the session ends, so that a failed
// recording never replaces an earlier file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/file_replace.h"
#include "storage/file_store.h"

namespace kelmor::shared {

class RecordingFile {
 public:
  // Refuses a target that is not a regular file (a pipe, a directory) or
  // may not be written, without opening it. Raises platform::Failure, the
  // store having said why.
  RecordingFile(storage::FileStore& files, const std::string& path);

  // Adds `text`, written out in large pieces. After a failed write, said
  // once, the rest of the session is dropped.
  void Append(std::string_view text);
  // Writes what is left and puts the file in place. False when the
  // recording could not be written (said on the store).
  bool Finish();

 private:
  void Flush();

  storage::FileStore& files_;
  std::optional<storage::FileWriter> writer_;
  std::string pending_;
};

}  // namespace kelmor::shared
