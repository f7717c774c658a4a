// The three subcommands of `kelmor-bsv` over the program's file-system seam.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

#include "convert/bsv_options.h"
#include "platform/quoting.h"
#include "storage/file_store.h"

namespace kelmor::convert {

// A refusal concerning one file: the line "FILE: CAUSE" on standard error.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& file, const std::string& cause)
      : std::runtime_error(platform::ShownName(file) + ": " + cause) {}
  // The line the file store gave for a failed write.
  explicit FileError(const std::string& line) : std::runtime_error(line) {}
};

// Each returns the exit status. `out` gets the report lines, `err` the
// refusals ("kelmor-bsv: FILE: CAUSE"; for a failed write the store's line,
// "FILE: cannot write: REASON", which `files` is to keep, not say). A
// refused conversion writes nothing.
int RunInfo(storage::FileStore& files, const BsvOptions& options,
            std::ostream& out, std::ostream& err);
int RunToPng(storage::FileStore& files, const BsvOptions& options,
             std::ostream& out);
int RunFromPng(storage::FileStore& files, const BsvOptions& options,
               std::ostream& out);

// Runs the options' subcommand; refusals go to `err` with status 1.
int RunBsv(storage::FileStore& files, const BsvOptions& options,
           std::ostream& out, std::ostream& err);

}  // namespace kelmor::convert
