// Platform errors to failure numbers.
#include "storage/file_failures.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/failure.h"
#include "storage/file_names.h"

namespace kelmor::storage {

// Turns platform errors into failure numbers and raises them. RaiseFileFailure looks up the parent
// directory, reports the error through the store and then throws, normally with the number
// FileFailureNumber picks. BitsAllowWriting stands apart and judges from permission bits alone.
int FileFailureNumber(int error, FileStep step, bool directory_exists) {
  switch (error) {
    case ENOENT:
      return directory_exists ? platform::kFileNotFound
                              : platform::kPathNotFound;
    case ENOTDIR:
    case ELOOP:
      return platform::kPathNotFound;
    case EISDIR:
    case EACCES:
    case EPERM:
    case EROFS:
      return platform::kPathFileAccess;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two values differ, since a repeated case label is an error.
    case EWOULDBLOCK:
#endif
    case ETXTBSY:
    case EBUSY:
    case EDEADLK:
      return platform::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return platform::kDiskFull;
    case EMFILE:
    case ENFILE:
      return platform::kTooManyFiles;
    case ENAMETOOLONG:
      return platform::kBadFileName;
    default:
      return step == FileStep::kWrite ? platform::kDiskFull
                                      : platform::kPathFileAccess;
  }
}

void RaiseFileFailure(FileStore& files, const std::string& path, int error,
                      FileStep step, std::string_view operation) {
  if (operation.empty()) {
    operation = step == FileStep::kWrite ? "write" : "open";
  }
  // A removed directory (our working directory, say) can still be looked up,
  // but has no links left; whatever the call said, the path is gone.
  Result<FileInfo> directory = files.Stat(ParentDirectory(path));
  // A failed lookup counts as no directory, which turns ENOENT into a missing path.
  const bool is_directory =
      directory.ok() && directory.value.kind == FileKind::kDirectory;
  const bool removed = is_directory && directory.value.links == 0;
  // Reported before the throw, with ENOENT's text for a removed directory so that the message
  // agrees with the failure raised.
  files.ReportFailure(path, std::string(operation),
                      std::strerror(removed ? ENOENT : error));
  if (removed) throw platform::Failure(platform::kPathNotFound);
  throw platform::Failure(FileFailureNumber(error, step, is_directory));
}

bool BitsAllowWriting(const FileInfo& info, const Caller& caller) {
  // Mode 0444 is refused even for user 0.
  if (caller.user == 0) return (info.mode & 0222) != 0;
  // The first class that matches decides alone: an owner facing mode 0466 is refused, although
  // group and others may write.
  if (caller.user == info.owner) return (info.mode & 0200) != 0;
  for (gid_t group : caller.groups) {
    if (group == info.group) return (info.mode & 0020) != 0;
  }
  return (info.mode & 0002) != 0;
}

}  // namespace kelmor::storage
