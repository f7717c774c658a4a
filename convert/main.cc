// Entry of `kelmor-bsv`, the converter between picture files and PNG.
#include <iostream>

#include "convert/bsv_commands.h"
#include "convert/bsv_options.h"
#include "storage/file_store.h"

int main(int argc, char** argv) {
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
  kelmor::storage::PosixFileStore files;
  return kelmor::convert::RunBsv(files, options, std::cout, std::cerr);
}
