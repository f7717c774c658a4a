// Entry of `kelmor-bsv`, the converter between picture files and PNG.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "convert/bsv_commands.h"
#include "convert/bsv_options.h"
#include "storage/file_store.h"

namespace {

using kelmor::convert::BsvOptions;

int Run(const BsvOptions& options) {
  switch (options.action) {
    case BsvOptions::Action::kHelp:
      std::cout << kelmor::convert::BsvHelpText();
      return 0;
    case BsvOptions::Action::kVersion:
      std::cout << kelmor::convert::BsvVersionText();
      return 0;
    case BsvOptions::Action::kUsageError:
      std::cerr << "kelmor-bsv: " << options.error << "\n"
                << kelmor::convert::BsvUsageLine() << "\n";
      return 2;
    default:
      break;
  }
  kelmor::storage::QuietFileStore files;
  return kelmor::convert::RunBsv(files, options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit met while the output is written must come back as a
  // failed write, said like any other, not kill the converter unheard.
  std::signal(SIGXFSZ, SIG_IGN);
  int status = Run(kelmor::convert::ParseBsvOptions(argc, argv));
  // What was printed must have arrived (a full disk, a closed pipe).
  errno = 0;
  if (!std::cout.flush() || std::fflush(stdout) != 0) {
    std::cerr << "kelmor-bsv: cannot write to standard output"
              << (errno != 0 ? std::string(": ") + std::strerror(errno) : "")
              << "\n";
    if (status == 0) status = 1;
  }
  return status;
}
