// Entry of `kelmor-bsv`, the converter between picture files and PNG.
#include <csignal>
#include <iostream>

#include "convert/bsv_commands.h"
#include "convert/bsv_options.h"
#include "storage/file_store.h"

int main(int argc, char** argv) {
  // A file-size limit met while the output is written must come back as a
  // failed write, said like any other, not kill the converter unheard.
  std::signal(SIGXFSZ, SIG_IGN);
  using kelmor::convert::BsvOptions;
  const BsvOptions options = kelmor::convert::ParseBsvOptions(argc, argv);
  switch (options.action) {
    case BsvOptions::Action::kHelp:
      std::cout << kelmor::convert::BsvHelpText();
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
