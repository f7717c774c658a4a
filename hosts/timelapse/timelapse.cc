// Replaying into a time-lapse GIF.
#include "hosts/timelapse/timelapse.h"

#include <cstdio>
#include <span>
#include <stdexcept>
#include <vector>

#include "hosts/replay/output_file.h"
#include "hosts/shared/timelapse_host.h"
#include "hosts/timelapse/gif_writer.h"
#include "platform/failure.h"
#include "platform/quoting.h"
#include "storage/file_replace.h"
#include "storage/file_store.h"

namespace kelmor::timelapse {

std::optional<std::string> OutputProblem(const std::string& file) {
  return replay::OutputProblem(file);
}

int RunWithTimelapse(platform::Host& script, const TimelapseOptions& options,
                     const std::function<int(platform::Host&)>& run) {
  std::vector<std::uint8_t> bytes;
  auto keep = [&bytes](const std::uint8_t* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  };
  GifWriter gif(options.look.width(), options.look.height(), keep);
  shared::FrameSelector frames(
      options.look,
      [&gif](const shared::TimelapseFrame& frame) { gif.Add(frame); });
  shared::TimelapseHost host(script, frames);
  const int status = run(host);
  frames.Finish();
  gif.Close();
  storage::PosixFileStore files;
  try {
    storage::ReportingAs reporting(files, options.file, "write");
    storage::ReplaceFile(files, options.file, {std::span(bytes)}, false);
  } catch (const platform::Failure&) {
    return 1;
  }
  return status;
}

}  // namespace kelmor::timelapse
