// The one table from platform errors to the program's failure numbers, and
// the rule that decides from permission bits whether a picture may be
// replaced.
#pragma once

#include <string>
#include <string_view>

#include "storage/file_store.h"

namespace kelmor::storage {

// What the program was doing when the error came: an error the table does
// not name is a disk-full failure while a file is written (writing, flushing,
// closing it) and an access failure otherwise.
enum class FileStep { kAccess, kWrite };

// The failure number for `error`. ENOENT means a missing file (53) when the
// directory that should hold it exists, else a missing directory (76).
int FileFailureNumber(int error, FileStep step, bool directory_exists = true);

// Reports "PATH: cannot OPERATION: REASON" through the store (see
// FileStore::ReportFailure) and raises the failure for `error` met on
// `path`, looking up the path's directory: any error in a directory that
// has been removed is a missing path (76). Without an operation it is "open"
// or, while writing, "write".
[[noreturn]] void RaiseFileFailure(FileStore& files, const std::string& path,
                                   int error, FileStep step,
                                   std::string_view operation = {});

// Whether the file's permission bits let the caller write it: the owner's,
// group's or others' bits as they apply; for the superuser, any write bit.
bool BitsAllowWriting(const FileInfo& info, const Caller& caller);

}  // namespace kelmor::storage
