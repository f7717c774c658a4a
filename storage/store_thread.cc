// File work done off the writer's thread.
#include "storage/store_thread.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <utility>

namespace kelmor::storage {

#if defined(__EMSCRIPTEN__)

StoreThread::~StoreThread() = default;
void StoreThread::Close(int fd) { close(fd); }
void StoreThread::WriteBackAndClose(int fd) { close(fd); }
void StoreThread::KeepSpares(const std::string&, mode_t, off_t) {}
SpareFile StoreThread::TakeSpare(const std::string&, mode_t) { return {}; }
void StoreThread::Finish() {}

#else

namespace {

// Starts writing the file's dirty pages to the disk without waiting for
// them, as a rename over an older file does on ext4 for a file whose blocks
// it allocates only then.
void StartWriteBack(int fd) {
#if defined(__linux__)
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

// An unnamed file in `directory` with `reserved` bytes of blocks set aside
// beyond its (empty) end; fd -1 when none can be made.
SpareFile MakeSpare([[maybe_unused]] const std::string& directory,
                    [[maybe_unused]] mode_t mode,
                    [[maybe_unused]] off_t reserved) {
  SpareFile spare;
#if defined(O_TMPFILE)
  spare.fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
#endif
#if defined(__linux__)
  if (spare.fd >= 0 && reserved > 0 &&
      fallocate(spare.fd, FALLOC_FL_KEEP_SIZE, 0, reserved) == 0) {
    spare.reserved = reserved;
  }
#endif
  return spare;
}

}  // namespace

StoreThread::~StoreThread() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void StoreThread::Close(int fd) { Take(closes_, fd); }

void StoreThread::WriteBackAndClose(int fd) { Take(write_backs_, fd); }

// Queues `fd` on `list`, waking the thread unless it looks by itself.
void StoreThread::Take(std::vector<int>& list, int fd) {
  if (!thread_.joinable()) Start();
  bool wake = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    list.push_back(fd);
    wake = !looking_;
  }
  if (wake) wake_.notify_one();
}

void StoreThread::KeepSpares(const std::string& directory, mode_t mode,
                             off_t reserved) {
  if (!thread_.joinable()) Start();
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!wanted_ || directory != directory_ || mode != mode_) {
    for (const SpareFile& spare : spares_) closes_.push_back(spare.fd);
    spares_.clear();
    directory_ = directory;
    mode_ = mode;
    ++wish_;
    wanted_ = true;
    cannot_make_ = false;
  }
  reserved_ = reserved;
}

SpareFile StoreThread::TakeSpare(const std::string& directory, mode_t mode) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (spares_.empty() || directory != directory_ || mode != mode_) return {};
  const SpareFile spare = spares_.back();
  spares_.pop_back();
  return spare;
}

void StoreThread::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.notify_one();
  finished_.wait(lock, [this] { return !busy_ && !HasWork(); });
}

// The thread takes no signals: they stay with the threads that wait for
// them.
void StoreThread::Start() {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  thread_ = std::thread([this] { Run(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool StoreThread::HasWork() const {
  return ending_ || !closes_.empty() || !write_backs_.empty() ||
         (wanted_ && !cannot_make_ && spares_.size() + making_ < kSpares);
}

StoreThread::Work StoreThread::TakeWork() {
  Work work;
  work.closes.swap(closes_);
  work.write_backs.swap(write_backs_);
  if (!ending_ && wanted_ && !cannot_make_) {
    work.spares = kSpares - spares_.size() - making_;
    making_ += work.spares;
  }
  work.directory = directory_;
  work.mode = mode_;
  work.reserved = reserved_;
  work.wish = wish_;
  return work;
}

// Outside the lock: closes, write-backs, then the files to keep ready,
// which join the others only if they are still the ones wished for.
void StoreThread::Do(const Work& work) {
  for (int fd : work.closes) close(fd);
  for (int fd : work.write_backs) {
    StartWriteBack(fd);
    close(fd);
  }
  if (work.spares == 0) return;
  std::vector<SpareFile> made;
  bool failed = false;
  for (std::size_t i = 0; i < work.spares && !failed; ++i) {
    const SpareFile spare = MakeSpare(work.directory, work.mode, work.reserved);
    failed = spare.fd < 0;
    if (!failed) made.push_back(spare);
  }
  std::unique_lock<std::mutex> lock(mutex_);
  making_ -= work.spares;
  if (work.wish == wish_ && !ending_) {
    spares_.insert(spares_.end(), made.begin(), made.end());
    if (failed) cannot_make_ = true;
    return;
  }
  lock.unlock();
  for (const SpareFile& spare : made) close(spare.fd);
}

void StoreThread::Run() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock<std::mutex> lock(mutex_);
  Clock::time_point look_until;
  for (;;) {
    auto given = [this] { return HasWork(); };
    if (!looking_) {
      wake_.wait(lock, given);
    } else if (!wake_.wait_for(lock, kLookEvery, given)) {
      // Nothing came: looking on, or asleep until woken once its time is up.
      if (Clock::now() >= look_until) looking_ = false;
      continue;
    }
    const Work work = TakeWork();
    busy_ = true;
    lock.unlock();
    Do(work);
    lock.lock();
    busy_ = false;
    looking_ = true;
    look_until = Clock::now() + kLookFor;
    finished_.notify_all();
    if (ending_ && closes_.empty() && write_backs_.empty()) break;
  }
  std::vector<SpareFile> spares;
  spares.swap(spares_);
  lock.unlock();
  for (const SpareFile& spare : spares) close(spare.fd);
}

#endif

}  // namespace kelmor::storage
