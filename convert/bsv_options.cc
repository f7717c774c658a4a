// Parsing the converter's command line.
#include "convert/bsv_options.h"

#include <set>

#include "platform/quoting.h"
#include "platform/whole_number.h"

namespace kelmor::convert {
namespace {

using platform::Quoted;

using Action = BsvOptions::Action;

// Parses the arguments that follow the subcommand.
class Parser {
 public:
  Parser(Action action, std::span<const std::string_view> arguments)
      : arguments_(arguments) {
    // Set before parsing because Takes, CheckFiles and Subcommand all depend on it.
    options_.action = action;
  }

  BsvOptions Run() {
    bool options_ended = false;
    // index_ is a member, not a local, because Valued moves it on when an option's value is the
    // next argument. The loop ends at the first error, so that is the one reported.
    for (index_ = 0; index_ < arguments_.size() && error_.empty(); ++index_) {
      const std::string_view argument = arguments_[index_];
      // A lone "-" and an empty argument count as file names, and after "--" everything does: "--
      // -x.bsv" names the file "-x.bsv".
      if (options_ended || argument == "-" || !argument.starts_with("-")) {
        options_.files.emplace_back(argument);
      } else if (argument == "--") {
        options_ended = true;
      } else {
        Option(argument);
      }
    }
    // Waits for the end of the arguments, as files and options may come in any order.
    if (error_.empty()) CheckFiles();
    // Asks seen_ and not the scale's value, since a --scale given with the default value would
    // look the same as none.
    if (error_.empty() && options_.size && seen_.contains("--scale")) {
      error_ = "--size does not go with --scale";
    }
    if (!error_.empty()) {
      // The action is overwritten only now, after the messages that name the subcommand through it
      // have been made. Other fields may be half filled, so callers have to look at the action
      // first.
      options_.action = Action::kUsageError;
      options_.error = error_;
    }
    return options_;
  }

 private:
  // Expects the long name; Option turns "-o" into "--output" beforehand. False means either
  // unknown or belonging to another subcommand, and Option's own list of names tells the two
  // apart, so a new option has to be added in both places.
  bool Takes(std::string_view name) const {
    if (name == "--output") return options_.action != Action::kInfo;
    if (name == "--scale" || name == "--aspect" || name == "--size") {
      return options_.action == Action::kToPng;
    }
    if (name == "--dither") return options_.action == Action::kFromPng;
    return false;
  }

  void Option(std::string_view argument) {
    std::string_view name = argument;
    std::optional<std::string_view> value;
    // Splits at the first "=", and for long options only: "--output=a=b" gives the value "a=b",
    // while "-o=x" stays whole and is refused as unknown.
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
    }
    if (name == "-o") name = "--output";
    if (!Takes(name)) {
      error_ = (name == "--output" || name == "--scale" || name == "--aspect" ||
                        name == "--dither" || name == "--size"
                    ? std::string(name) + " does not go with " + Subcommand()
                    : "unknown option " + Quoted(argument));
      return;
    }
    // The insertion fails for a name already present. As "-o" was renamed above, "-o a --output b"
    // also counts as given twice.
    if (!seen_.insert(std::string(name)).second) {
      error_ = std::string(name) + " given twice";
    } else if (name == "--aspect" || name == "--dither") {
      if (value) error_ = std::string(name) + " takes no value";
      (name == "--aspect" ? options_.aspect : options_.dither) = true;
    } else {
      Valued(name, value);
    }
  }

  void Valued(std::string_view name, std::optional<std::string_view> value) {
    // The next argument is taken even when it starts with a dash: "-o -x.png" names the file
    // "-x.png", and "--scale --aspect" fails as a bad number. A value after "=" prevents this,
    // even an empty one, so "--scale=" is refused below without using up the next argument.
    if (!value && index_ + 1 < arguments_.size()) value = arguments_[++index_];
    if (!value || value->empty()) {
      error_ = std::string(name) + (name == "--output" ? " needs a file name"
                                                       : " needs a number N");
    } else if (name == "--output") {
      options_.output = std::string(*value);
    } else {
      // Only --scale and --size get this far; another option with a value would be taken for
      // --size unless it had a branch of its own.
      const bool scale = name == "--scale";
      const int most = scale ? kMaxScale : kMaxSize;
      const std::optional<int> number =
          platform::ParseWholeNumber(*value, 1, most);
      if (!number) {
        error_ = std::string(name) + " " + Quoted(*value) +
                 " is not a whole number 1.." + std::to_string(most);
      } else if (scale) {
        options_.scale = *number;
      } else {
        options_.size = *number;
      }
    }
  }

  void CheckFiles() {
    // Only info accepts several files; the conversions use just the first entry of the list, so
    // exactly one is required for them.
    const std::size_t count = options_.files.size();
    if (count == 0) {
      error_ = Subcommand() + " needs a file";
    } else if (count > 1 && options_.action != Action::kInfo) {
      error_ = Subcommand() + " takes one file, not " + std::to_string(count);
    }
  }

  std::string Subcommand() const {
    // The last case needs no test, as parsers are made for these three actions only.
    return options_.action == Action::kInfo    ? "info"
           : options_.action == Action::kToPng ? "to-png"
                                               : "from-png";
  }

  std::span<const std::string_view> arguments_;
  std::size_t index_ = 0;
  BsvOptions options_;
  std::set<std::string> seen_;
  std::string error_;
};

BsvOptions Refused(std::string error) {
  // Only the error is filled in; the action keeps the value a new BsvOptions starts with.
  BsvOptions options;
  options.error = std::move(error);
  return options;
}

}  // namespace

BsvOptions ParseBsvOptions(std::span<const std::string_view> arguments) {
  // Looks through all arguments before any parsing, so "to-png --bad --help" still gives the help,
  // and the first such request wins. An option's value is not exempt: "-o --help" asks for help,
  // while "-o=--help" does not match and "--output=--help" names a file. Nothing after "--" is
  // considered.
  for (std::string_view argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h" || argument == "--version" ||
        argument == "-V") {
      BsvOptions asked;
      asked.action = argument == "--help" || argument == "-h"
                         ? Action::kHelp
                         : Action::kVersion;
      return asked;
    }
  }
  // Has to precede the access to arguments[0], which needs at least one element.
  if (arguments.empty()) return Refused("no subcommand given");
  const std::string_view command = arguments[0];
  const std::span<const std::string_view> rest = arguments.subspan(1);
  if (command == "info") return Parser(Action::kInfo, rest).Run();
  if (command == "to-png") return Parser(Action::kToPng, rest).Run();
  if (command == "from-png") return Parser(Action::kFromPng, rest).Run();
  return Refused("unknown subcommand " + Quoted(command));
}

BsvOptions ParseBsvOptions(int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  // Skips the program's name. The views point into argv, but the parser copies file names and the
  // output name into strings, so the result does not depend on them.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return ParseBsvOptions(arguments);
}

std::string BsvUsageLine() {
  // Ends without a newline, unlike the help and version texts, so the caller adds one where it is
  // wanted.
  return "usage: kelmor-bsv info FILE... | kelmor-bsv to-png FILE.BSV "
         "[-o OUT.png] [--scale N | --size N] [--aspect] | kelmor-bsv "
         "from-png IN.png [-o OUT.BSV] [--dither] | kelmor-bsv --help | "
         "kelmor-bsv --version";
}

std::string BsvHelpText() {
  // The bounds of --scale and --size come from the constants the parser checks against, so they
  // follow a change there. The 269 x 199 limit and the option names are plain text and have to be
  // kept in step by hand, here and in the usage line.
  return "Usage: kelmor-bsv info FILE...\n"
         "  or:  kelmor-bsv to-png FILE.BSV [-o OUT.png] [--scale N | --size "
         "N] "
         "[--aspect]\n"
         "  or:  kelmor-bsv from-png IN.png [-o OUT.BSV] [--dither]\n"
         "  or:  kelmor-bsv --help | --version\n"
         "Convert KELMOR's picture files (.BSV) to and from PNG.\n"
         "\n"
         "Subcommands:\n"
         "  info FILE...      one line a file: its header, its picture's size "
         "and\n"
         "                    whether KELMOR loads it onto the canvas, or the "
         "error\n"
         "                    number it gives and why (exit status 1 when any "
         "fails)\n"
         "  to-png FILE.BSV   the picture as an indexed PNG with the display "
         "palette\n"
         "                    (FILE.png unless -o; never over the input)\n"
         "  from-png IN.png   any PNG as a picture file KELMOR loads (IN.BSV "
         "in upper\n"
         "                    case unless -o), at most 269 x 199 pixels\n"
         "\n"
         "Options:\n"
         "  -o, --output OUT  the file to write instead, exactly as named (not "
         "a\n"
         "                    directory); KELMOR finds pictures by upper-case "
         "names\n"
         "  --scale N         to-png: each pixel N times across and down (1.." +
         std::to_string(kMaxScale) +
         ")\n"
         "  --size N          to-png: the largest size whose longer side is at "
         "most N\n"
         "                    pixels (1.." +
         std::to_string(kMaxSize) +
         "), whole multiples when enlarging\n"
         "  --aspect          to-png: the 4:3 picture as the window shows it, "
         "each pixel\n"
         "                    1.2 times as tall as wide (--scale 5: blocks of "
         "5 x 6)\n"
         "  --dither          from-png: dither colours that the display "
         "lacks\n"
         "  -h, --help        print this text and exit\n"
         "  -V, --version     print the version and exit\n";
}

std::string BsvVersionText() {
  // Starts from a std::string because two string literals cannot be joined with a plus sign.
  return std::string("kelmor-bsv ") + KELMOR_VERSION + "\n";
}

}  // namespace kelmor::convert
