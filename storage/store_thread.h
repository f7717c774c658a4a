// The store's thread of its own, for the file work nobody needs to wait
// for: closing descriptors whose last close frees a file's blocks (on some
// file systems a wait for the disk), starting the writeback of files written
// into blocks reserved for them, and keeping unnamed files ready in the
// directory written last, their blocks reserved for the size written there
// last. A write that takes a ready file neither waits for the file system to
// find it a free inode nor has its blocks allocated in the rename that puts
// it in place (ext4 allocates a replacing file's delayed blocks there).
// Files are written in runs (a stroke after a stroke): for a while after its
// last piece of work the thread looks for more by itself every kLookEvery,
// so that handing it some then costs no wake of a sleeping thread (tens of
// microseconds, and more on a busy machine, in the writer's path).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelmor::storage {

// An unnamed file kept ready, and the bytes of blocks reserved in it.
struct SpareFile {
  int fd = -1;
  off_t reserved = 0;
};

class StoreThread {
 public:
  // How often the thread looks for work while it keeps looking, and how
  // long it keeps looking after its last piece.
  static constexpr std::chrono::milliseconds kLookEvery{100};
  static constexpr std::chrono::milliseconds kLookFor{2000};
  // Unnamed files kept ready: more than the writes of a run that come
  // within kLookEvery.
  static constexpr std::size_t kSpares = 3;
  // Whether there is a thread to do the work: not in the browser, where
  // every descriptor is closed at once and no file is kept ready.
#if defined(__EMSCRIPTEN__)
  static constexpr bool kCanKeepSpares = false;
#else
  static constexpr bool kCanKeepSpares = true;
#endif

  StoreThread() = default;
  // Closes what is still waiting and the files kept ready, before it
  // returns.
  ~StoreThread();
  StoreThread(const StoreThread&) = delete;
  StoreThread& operator=(const StoreThread&) = delete;

  // Takes `fd` and closes it soon (within kLookEvery); where no thread can be
  // had, at once.
  void Close(int fd);
  // Takes `fd`, starts writing its file's data to the disk, then closes it.
  void WriteBackAndClose(int fd);
  // From the thread's next look on, kSpares unnamed files are kept ready in
  // `directory`, made with `mode` (less the umask) and `reserved` bytes of
  // blocks (0: none). Another directory or mode drops the files kept for the
  // last. Where unnamed files cannot be made, none are kept for these.
  void KeepSpares(const std::string& directory, mode_t mode, off_t reserved);
  // A file kept ready for `directory` and `mode`, or none (fd -1).
  SpareFile TakeSpare(const std::string& directory, mode_t mode);
  // Returns once every descriptor taken so far is closed and the files to
  // keep ready are made.
  void Finish();

 private:
  struct Work {
    std::vector<int> closes;
    std::vector<int> write_backs;
    std::size_t spares = 0;  // to make
    std::string directory;
    mode_t mode = 0;
    off_t reserved = 0;
    unsigned wish = 0;
  };
  void Take(std::vector<int>& list, int fd);
  void Start();
  void Run();
  bool HasWork() const;
  Work TakeWork();
  void Do(const Work& work);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::vector<int> closes_;
  std::vector<int> write_backs_;
  // The files to keep ready; `wish_` counts the changes of directory and
  // mode, so that files made for an older one are closed.
  std::string directory_;
  mode_t mode_ = 0;
  off_t reserved_ = 0;
  unsigned wish_ = 0;
  bool wanted_ = false;       // files are to be kept ready
  bool cannot_make_ = false;  // making one failed for this directory and mode
  std::vector<SpareFile> spares_;
  std::size_t making_ = 0;  // being made by the thread
  bool busy_ = false;       // the thread is doing what it took
  bool looking_ = false;    // the thread looks for work by itself
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace kelmor::storage
