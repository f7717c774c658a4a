// Replaying into a time-lapse GIF.
#include "hosts/timelapse/timelapse.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

#include "hosts/replay/output_file.h"
#include "hosts/shared/timelapse_host.h"
#include "hosts/timelapse/gif_writer.h"
#include "platform/failure.h"
#include "storage/file_replace.h"
#include "storage/file_store.h"

namespace kelmor::timelapse {

std::optional<std::string> OutputProblem(const std::string& file) {
  return replay::OutputProblem(file);
}

// The GIF goes to the one writer of the program's files as it is made: a
// temporary file beside the target, renamed over it when whole.
int RunWithTimelapse(platform::Host& script, const TimelapseOptions& options,
                     const std::function<int(platform::Host&)>& run) {
  storage::PosixFileStore files;
  try {
    storage::FileWriter file(files, options.file,
                             {storage::LinkRule::kRefuse, true, false});
    std::optional<platform::Failure> failed;
    auto write = [&](const std::uint8_t* data, std::size_t size) {
      try {
        file.Write(std::span(data, size));
        return true;
      } catch (const platform::Failure& failure) {
        failed = failure;
        return false;
      }
    };
    try {
      GifWriter gif(options.look.width(), options.look.height(), write);
      shared::FrameSelector frames(
          options.look,
          [&gif](const shared::TimelapseFrame& frame) { gif.Add(frame); });
      shared::TimelapseHost host(script, frames);
      const int status = run(host);
      frames.Finish();
      gif.Close();
      file.Commit();
      return status;
    } catch (const std::runtime_error&) {
      if (failed) throw *failed;
      throw;
    }
  } catch (const platform::Failure&) {
    return 1;  // the store has said why, naming the file
  }
}

}  // namespace kelmor::timelapse
