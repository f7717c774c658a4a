// The converter's subcommands: reading, converting, writing by atomic
// replacement.
#include "convert/bsv_commands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "convert/enlarge.h"
#include "convert/palette_map.h"
#include "convert/picture_build.h"
#include "convert/picture_verdict.h"
#include "convert/png_decode.h"
#include "convert/refusal.h"
#include "platform/failure.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "storage/file_names.h"
#include "storage/file_replace.h"
#include "storage/picture_file.h"

namespace kelmor::convert {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// More than a picture file's reader ever takes: the header and the largest
// length its header can give.
constexpr std::size_t kPictureReadLimit = storage::kPictureHeaderSize + 65535;
// 64 MiB, 67108864 bytes. ReadInput shifts the limit right by 20 to name it in its refusal, so
// keep it a whole number of MiB or the message will round it down.
constexpr std::size_t kPngReadLimit = std::size_t{64} << 20;

// A failure met while writing the output, in words.
std::string FailureCause(int number) {
  // Stays for any number not listed below; the number itself is appended at the end, so such
  // failures can still be told apart.
  const char* words = "cannot be written";
  switch (number) {
    case platform::kFileNotFound:
    case platform::kPathNotFound:
      words = "its directory does not exist";
      break;
    case platform::kDiskFull:
      words = "the disk is full";
      break;
    case platform::kTooManyFiles:
      words = "too many files";
      break;
    case platform::kPermissionDenied:
      words = "the file is locked";
      break;
    case platform::kBadFileName:
      words = "bad file name";
      break;
    case platform::kPathFileAccess:
      words = "cannot be written (no permission, or not a regular file)";
      break;
  }
  return std::string(words) + " (failure " + std::to_string(number) + ")";
}

// Runs `step` on behalf of `file`, naming the file in what it refuses; a
// failed write is said in the store's own line.
template <typename Step>
auto AboutFile(storage::FileStore& files, const std::string& file, Step step) {
  // The result type is that of step, so reading steps return their data and writing steps return
  // nothing. Do not nest these calls: a FileError is itself a runtime_error, so an outer call
  // would put a file name in front of it a second time.
  try {
    return step();
  } catch (const Refusal& refusal) {
    throw FileError(file, refusal.what());
  } catch (const platform::Failure& failure) {
    // The store's line already names the file, so it goes into the one-argument FileError
    // unchanged. Only when the store kept no line is the cause worded from the failure number.
    std::string line = files.TakeReport();
    if (!line.empty()) throw FileError(line);
    throw FileError(file, FailureCause(failure.number()));
  } catch (const std::runtime_error& error) {
    // This general handler has to stay last, since handlers are tried in order and it would take
    // every type derived from runtime_error.
    throw FileError(file, error.what());
  }
}

[[noreturn]] void RefuseUnreadable(int error) {
  // The refusal holds the cause alone; AboutFile puts the file's name in front, so reading has to
  // happen inside one of its steps.
  throw Refusal(error == ENOENT
                    ? std::string("missing")
                    : std::string("unreadable (") + std::strerror(error) + ")");
}

// The bytes of the open file up to one past `limit`, read in growing steps.
Bytes ReadPastLimit(storage::FileStore& files, int fd, std::size_t limit) {
  Bytes bytes;
  std::size_t total = 0;
  // The step doubles each time: when reads come back full, the buffer grows to 64, 192, then 448
  // KiB, and a small file never costs the whole limit. Since total is at most limit here, at least
  // one byte is always asked for, so a read of 0 means the end of the file. The single byte
  // allowed past limit tells a longer file from one of exactly that length.
  for (std::size_t step = 64 << 10; total <= limit; step *= 2) {
    bytes.resize(std::min(total + step, limit + 1));
    storage::Result<std::size_t> n =
        files.Read(fd, bytes.data() + total, bytes.size() - total);
    if (!n.ok()) RefuseUnreadable(n.error);
    if (n.value == 0) break;
    total += n.value;
  }
  // Drops the part of the buffer that the last read did not fill.
  bytes.resize(total);
  return bytes;
}

// The file's bytes, at most `limit`; with `cut` the rest is left unread,
// else a longer file is refused.
Bytes ReadInput(storage::FileStore& files, const std::string& path,
                std::size_t limit, bool cut) {
  storage::Result<int> fd = files.OpenRead(path);
  if (!fd.ok()) RefuseUnreadable(fd.error);
  // Closes the descriptor on every way out, the refusals thrown below included. It is made only
  // after the open is known to have succeeded.
  struct Closer {
    storage::FileStore& files;
    int fd;
    ~Closer() { files.Close(fd); }
  } closer{files, fd.value};
  // Asks about the open descriptor, not the path, so the answer concerns the very file that is
  // read next. If the question itself fails, the read goes ahead and its own error decides.
  storage::Result<storage::FileInfo> info = files.StatOpen(fd.value);
  if (info.ok() && info.value.kind != storage::FileKind::kRegular) {
    throw Refusal(info.value.kind == storage::FileKind::kDirectory
                      ? "unreadable (a directory)"
                      : "unreadable (not a regular file)");
  }
  Bytes bytes = ReadPastLimit(files, fd.value, limit);
  // ReadPastLimit returns at most limit + 1 bytes, so this is true exactly when the file holds
  // more than limit; with cut, just that one extra byte is dropped.
  if (bytes.size() > limit) {
    if (!cut) {
      throw Refusal("too large (over " + std::to_string(limit >> 20) + " MiB)");
    }
    bytes.resize(limit);
  }
  return bytes;
}

// Refuses an output that is the input itself.
void RequireOtherThan(const fs::path& output, const fs::path& input) {
  std::error_code error;
  // The textual test sees "./a.bsv" and "a.bsv" as one without asking the file system; equivalent
  // also catches two names linked to the same file. It returns false on an error, so an output
  // that does not exist yet passes.
  if (output.lexically_normal() == input.lexically_normal() ||
      fs::equivalent(output, input, error)) {
    throw Refusal("is the input; give another output with -o");
  }
}

// The file name part upper-cased, as the program names its files.
fs::path UpperCaseFileName(const fs::path& path) {
  // Directories keep their case: "pics/cat.bsv" becomes "pics/CAT.BSV".
  return path.parent_path() / storage::UpperCaseName(path.filename().string());
}

void WriteOutput(storage::FileStore& files, const fs::path& path,
                 const Bytes& bytes) {
  storage::ReplaceFile(files, path.string(), {bytes}, true);
}

std::string SizeWords(int width, int height) {
  return std::to_string(width) + " \u00d7 " + std::to_string(height);
}

}  // namespace

int RunInfo(storage::FileStore& files, const BsvOptions& options,
            std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const std::string& name : options.files) {
    // Each file is caught on its own, so one that cannot be read does not stop those after it. A
    // status of 1, once set, stays.
    try {
      const Bytes bytes = AboutFile(files, name, [&] {
        return ReadInput(files, name, kPictureReadLimit, true);
      });
      const PictureVerdict verdict = JudgePicture(bytes);
      out << DescribeVerdict(name, verdict) << "\n";
      // A picture that was read but judged bad still gets its line on out; only the exit status
      // shows the difference to scripts.
      if (verdict.failure != 0 || verdict.foreign) status = 1;
    } catch (const FileError& error) {
      err << "kelmor-bsv: " << error.what() << "\n";
      status = 1;
    }
  }
  return status;
}

int RunToPng(storage::FileStore& files, const BsvOptions& options,
             std::ostream& out) {
  const std::string& input = options.files.front();
  const fs::path output = options.output
                              ? fs::path(*options.output)
                              : fs::path(input).replace_extension(".png");
  // Reading and writing are separate AboutFile calls so that a refusal names the input or the
  // output, whichever it concerns.
  const IndexedImage block = AboutFile(files, input, [&] {
    return ExtractBlock(ReadInput(files, input, kPictureReadLimit, true));
  });
  AboutFile(files, output.string(), [&] {
    // Must come before the write. Without -o, an input already named "x.png" gives itself as
    // output and is refused here.
    RequireOtherThan(output, input);
    const PixelSize picture{block.width, block.height};
    // The parser refuses --size together with --scale, so choosing size here never discards a
    // scale the user gave.
    const IndexedImage shown = ResizeNearest(
        block, options.size
                   ? FittedSize(picture, options.aspect, *options.size)
                   : ScaledSize(picture, options.scale, options.aspect));
    WriteOutput(files, output,
                platform::EncodeIndexedPng(shown.width, shown.height,
                                           shown.pixels.data(),
                                           platform::DefaultPalette()));
  });
  // Gives the stored picture's size, not the PNG's: a 100 by 50 picture enlarged three times is
  // still reported as 100 by 50.
  out << platform::ShownName(output.string()) << ": "
      << SizeWords(block.width, block.height) << " picture written\n";
  return 0;
}

int RunFromPng(storage::FileStore& files, const BsvOptions& options,
               std::ostream& out) {
  const std::string& input = options.files.front();
  // The default name is upper case, as the program finds its pictures; -o
  // is written exactly as given.
  const fs::path output =
      options.output
          ? fs::path(*options.output)
          : UpperCaseFileName(fs::path(input).replace_extension(".bsv"));
  // The whole picture file is built in memory before the output is touched, so a PNG that is
  // refused leaves any existing output as it was. The PNG is read without cut, because a shortened
  // one could not be decoded whole.
  const Bytes picture = AboutFile(files, input, [&] {
    const DecodedPng png = DecodePng(
        ReadInput(files, input, kPngReadLimit, false), RequireLoadable);
    return BuildPictureFile(MapToDisplay(png, options.dither));
  });
  AboutFile(files, output.string(), [&] {
    RequireOtherThan(output, input);
    WriteOutput(files, output, picture);
  });
  // The size is read back out of the finished bytes with the function to-png uses, so the report
  // follows what the file holds, not what the PNG claimed.
  const IndexedImage block = ExtractBlock(picture);
  out << platform::ShownName(output.string()) << ": "
      << SizeWords(block.width, block.height) << " picture written\n";
  return 0;
}

int RunBsv(storage::FileStore& files, const BsvOptions& options,
           std::ostream& out, std::ostream& err) {
  try {
    switch (options.action) {
      case BsvOptions::Action::kInfo:
        // RunInfo reports its own FileErrors; the handler below serves the two conversions.
        return RunInfo(files, options, out, err);
      case BsvOptions::Action::kToPng:
        return RunToPng(files, options, out);
      case BsvOptions::Action::kFromPng:
        return RunFromPng(files, options, out);
      default:
        // Help, version and usage errors are not carried out here: nothing is printed, so the
        // caller has to deal with them before calling.
        return 2;
    }
  } catch (const FileError& error) {
    err << "kelmor-bsv: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace kelmor::convert
