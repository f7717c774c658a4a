// Image block and picture file speed, each beside its floor measured in the
// same run: a block copy or draw against a memcpy of the same bytes, the
// scratch copy against a bare write and read-back of a file of the same size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/layout.h"
#include "platform/still_host.h"
#include "storage/file_store.h"
#include "storage/picture_file.h"
#include "storage/pictures.h"

namespace kelmor::storage {
namespace {

using Clock = std::chrono::steady_clock;

using platform::StillHost;

// The program's picture storage on the real file system.
struct Rig {
  Rig() {
    display.SetGraphicsScreen();
    for (std::size_t i = 0; i < screen.graphics.size(); ++i) {
      screen.graphics[i] = static_cast<std::uint8_t>(i * 7);
    }
  }
  StillHost host;
  PosixFileStore files;
  core::Program program{host, files, {}};
  platform::Display& display = program.display;
  platform::Screen& screen = display.screen();
  WorkBuffer& buffer = program.work_buffer;
  Pictures& pictures = program.pictures;
};

// A scratch directory, current while it lives.
class ScratchDir {
 public:
  ScratchDir() : old_(std::filesystem::current_path()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelmor-bench-XXXXXX")
            .string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path old_, dir_;
};

double Nanoseconds(Clock::duration d) {
  return std::chrono::duration<double, std::nano>(d).count();
}

// Times `subject` (the reported time) and `peer` alternately; the counters
// give both means and subject / peer.
template <typename Subject, typename Peer>
void Compare(benchmark::State& state, Subject subject, Peer peer) {
  double subject_ns = 0;
  double peer_ns = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    subject();
    benchmark::ClobberMemory();
    Clock::time_point t1 = Clock::now();
    peer();
    benchmark::ClobberMemory();
    Clock::time_point t2 = Clock::now();
    subject_ns += Nanoseconds(t1 - t0);
    peer_ns += Nanoseconds(t2 - t1);
    state.SetIterationTime(Nanoseconds(t1 - t0) * 1e-9);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["subject_us"] = subject_ns / n / 1000;
  state.counters["peer_us"] = peer_ns / n / 1000;
  state.counters["ratio"] = subject_ns / peer_ns;
}

constexpr std::size_t kCanvasPixels = 268 * 134;

void BM_CopyBlockCanvasVsMemcpy(benchmark::State& state) {
  auto rig = std::make_unique<Rig>();
  std::vector<std::uint8_t> from(kCanvasPixels, 3), to(kCanvasPixels);
  Compare(
      state,
      [&] {
        rig->pictures.CopyBlock(platform::kCanvas.left, platform::kCanvas.top,
                                platform::kCanvas.right,
                                platform::kCanvas.bottom);
        benchmark::DoNotOptimize(rig->buffer.data());
      },
      [&] {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
      });
}
BENCHMARK(BM_CopyBlockCanvasVsMemcpy)->UseManualTime();

void BM_DrawBlockCanvasVsMemcpy(benchmark::State& state) {
  auto rig = std::make_unique<Rig>();
  rig->pictures.CopyBlock(platform::kCanvas.left, platform::kCanvas.top,
                          platform::kCanvas.right, platform::kCanvas.bottom);
  std::vector<std::uint8_t> from(kCanvasPixels, 3), to(kCanvasPixels);
  Compare(
      state,
      [&] {
        rig->pictures.DrawBlock(platform::kCanvas.left, platform::kCanvas.top);
        benchmark::DoNotOptimize(rig->screen.graphics.data());
      },
      [&] {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
      });
}
BENCHMARK(BM_DrawBlockCanvasVsMemcpy)->UseManualTime();

// Writes a file of the picture size and reads it back, without checks.
void BareWriteAndReadBack(std::vector<std::uint8_t>& bytes) {
  int fd = open("BARE.BSV", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
  close(fd);
  fd = open("BARE.BSV", O_RDONLY);
  benchmark::DoNotOptimize(read(fd, bytes.data(), bytes.size()));
  close(fd);
}

void BM_TakeScratchCopyVsBareFile(benchmark::State& state) {
  ScratchDir scratch;
  auto rig = std::make_unique<Rig>();
  std::vector<std::uint8_t> bytes(kPictureFileSize, 5);
  Compare(
      state, [&] { rig->pictures.TakeScratchCopy(); },
      [&] { BareWriteAndReadBack(bytes); });
}
BENCHMARK(BM_TakeScratchCopyVsBareFile)->UseManualTime();

}  // namespace
}  // namespace kelmor::storage

BENCHMARK_MAIN();
