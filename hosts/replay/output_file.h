// Where a replay may write its snapshots and text dumps: a plain relative
// name below the directory the replay runs in, without control characters,
// never through a symbolic link or into a file with other links, only ever a
// regular file, never opened. A script passed round with a bug report
// therefore cannot write elsewhere, nor hang on a pipe.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/shared/script.h"
#include "storage/file_store.h"

namespace kelmor::replay {

// What is wrong with `name` as an output, checked before the run: an
// absolute name, a `..` part, a name ending in `/`, a control character or
// bidirectional control (or bytes that are no UTF-8), a symbolic link on the
// way, or something other than a regular file at the name. nullopt when the
// name may be written.
std::optional<std::string> OutputProblem(std::string_view name);

// The refusal of `event`'s line when it is a `snap` or `text` whose file may
// not be written.
std::optional<shared::ParseError> CheckOutput(const shared::Event& event);

// The first `snap` or `text` of `events` whose file may not be written, as a
// refusal of its line.
std::optional<shared::ParseError> CheckOutputs(
    const std::vector<shared::Event>& events);

// Writes `bytes` as the whole new contents of the output `name`, checked
// again by the rules above and written through storage's writer: a
// temporary file renamed over the name, so that a file with other hard
// links is replaced, never written through, and a failed write leaves the
// old file whole. Throws std::runtime_error with the line that says why
// ("NAME: cannot write: REASON").
void WriteOutput(storage::FileStore& files, const std::string& name,
                 std::span<const std::uint8_t> bytes);

}  // namespace kelmor::replay
