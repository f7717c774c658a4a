// Image blocks between screen and work buffer, picture files between work
// buffer and disk.
#include "storage/pictures.h"

#include <cstdint>
#include <utility>

#include "platform/failure.h"
#include "platform/layout.h"
#include "platform/rounding.h"
#include "storage/file_failures.h"
#include "storage/file_names.h"
#include "storage/file_replace.h"
#include "storage/file_store.h"
#include "storage/image_block.h"
#include "storage/picture_file.h"

namespace kelmor::storage {
namespace {

using platform::Failure;
using platform::RoundHalfEven;

// A picture file open for reading; closed when it goes out of scope.
class PictureReader {
 public:
  // Keeps a reference to the store, which must outlive the reader because the destructor closes
  // through it.
  PictureReader(FileStore& files, std::string path)
      : files_(files), path_(std::move(path)) {
    Result<int> fd = files_.OpenRead(path_);
    if (!fd.ok()) RaiseFileFailure(files_, path_, fd.error, FileStep::kAccess);
    fd_ = fd.value;
  }
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;
  ~PictureReader() {
    if (fd_ >= 0) files_.Close(fd_);
  }

  // A directory, pipe or device is no picture.
  void RequireRegularFile() {
    // Asks about the open descriptor, not the path, so the file examined is the one read even if
    // the name is replaced meanwhile.
    Result<FileInfo> info = files_.StatOpen(fd_);
    if (!info.ok()) {
      RaiseFileFailure(files_, path_, info.error, FileStep::kAccess, "examine");
    }
    if (info.value.kind != FileKind::kRegular) {
      files_.ReportFailure(path_, "read", "not a regular file");
      throw Failure(platform::kPathFileAccess);
    }
  }

  // Reads until `size` bytes are in or the file ends; returns the count.
  std::size_t ReadUpTo(std::uint8_t* data, std::size_t size) {
    std::size_t total = 0;
    // One read may deliver less than asked: if 3 of 7 bytes arrive, the next call asks for 4 at
    // data + 3. A count below `size` therefore means the file ended.
    while (total < size) {
      Result<std::size_t> n = files_.Read(fd_, data + total, size - total);
      if (!n.ok()) {
        RaiseFileFailure(files_, path_, n.error, FileStep::kAccess, "read");
      }
      if (n.value == 0) break;
      total += n.value;
    }
    return total;
  }

 private:
  FileStore& files_;
  std::string path_;
  int fd_ = -1;
};

void RefuseDeviceName(std::string_view name) {
  if (IsDeviceName(name)) throw Failure(platform::kIllegalCall);
}

}  // namespace

// Display, mouse, buffer and store are held by reference and must outlive this object. The one
// buffer serves every operation, so a copy or load replaces what the next draw or save uses.
Pictures::Pictures(platform::Display& display, mouse::Mouse& mouse,
                   WorkBuffer& buffer, FileStore& files,
                   std::vector<std::string> data_dirs)
    : display_(display),
      mouse_(mouse),
      buffer_(buffer),
      files_(files),
      data_dirs_(std::move(data_dirs)) {}

// Each corner is rounded by itself before the size is taken: 2.5 and 3.5 become 2 and 4, three
// pixels inclusive.
void Pictures::CopyBlock(double x1, double y1, double x2, double y2) {
  CopyImageBlock(std::as_const(display_).screen().graphics, buffer_,
                 RoundHalfEven(x1), RoundHalfEven(y1), RoundHalfEven(x2),
                 RoundHalfEven(y2));
}

void Pictures::DrawBlock(double x, double y) {
  DrawImageBlock(buffer_, display_.screen().graphics, display_.clip(),
                 RoundHalfEven(x), RoundHalfEven(y));
}

void Pictures::SavePicture(std::string_view name, Durability durability) {
  RefuseDeviceName(name);
  auto header = EncodePictureHeader(PictureHeader{});
  // Has to live until ReplaceFile returns, so that a failure on a temporary file is reported under
  // the picture's own name.
  const ReportingAs reporting(files_, UpperCaseName(name), "write");
  ReplaceFile(files_, UpperCaseName(name), {header, buffer_},
              durability == Durability::kUserPicture);
}

void Pictures::LoadPicture(std::string_view name) {
  RefuseDeviceName(name);
  const std::string upper = UpperCaseName(name);
  const std::string path = LocatePicture(files_, upper, data_dirs_);
  // Only a shipped picture gets the message listing the places searched; another missing file
  // fails when ReadPicture opens it.
  if (IsShippedFile(upper) && !files_.Stat(path).ok()) {
    std::string searched = "the current directory";
    for (const std::string& directory : data_dirs_)
      searched += ", " + directory;
    files_.ReportProblem(upper, "not found in " + searched);
    throw Failure(platform::kFileNotFound);
  }
  ReadPicture(path);
}

// Only the header's length is used. A picture shorter than the buffer leaves the buffer's tail as
// it was, and bytes after the stated length are not read.
void Pictures::ReadPicture(const std::string& path) {
  PictureReader file(files_, path);
  file.RequireRegularFile();
  std::array<std::uint8_t, kPictureHeaderSize> header{};
  std::size_t length = 0;
  if (file.ReadUpTo(header.data(), header.size()) == header.size()) {
    length = DecodePictureHeader(header).length;
    // The size test must come first, as it keeps the read inside the buffer. If the data then ends
    // early, the buffer has already been partly overwritten when the failure is raised.
    if (length <= buffer_.size() &&
        file.ReadUpTo(buffer_.data(), length) == length) {
      return;
    }
  }
  // Reached by a short header, a length larger than the buffer, or data that ends before that
  // length.
  files_.ReportFailure(path, "read", "not a picture file (too short)");
  throw Failure(platform::kBadFileMode);
}

void Pictures::CopyCanvas() {
  const platform::ClipRect& canvas = platform::kCanvas;
  CopyBlock(canvas.left, canvas.top, canvas.right, canvas.bottom);
}

void Pictures::StoreUndoPicture() {
  // The pointer is hidden just for the copy, to keep it out of the picture, and is back before the
  // file is written.
  mouse_.MouseHide();
  CopyCanvas();
  mouse_.MouseShow();
  SavePicture("OOPS.BSV");
}

void Pictures::TakeScratchCopy() {
  mouse_.MouseHide();
  CopyCanvas();
  mouse_.MouseShow();
  SavePicture("UNDO.BSV");
  // The buffer already holds the canvas here; reading it back makes a failed load, like a failed
  // save, reach the caller.
  LoadPicture("UNDO.BSV");
}

}  // namespace kelmor::storage
