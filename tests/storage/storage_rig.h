// Test rig for picture storage: a scratch directory made current for the
// test, and the program's pictures over a still pointer and a
// fault-injecting file store.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/failure.h"
#include "platform/still_host.h"
#include "storage/pictures.h"
#include "tests/storage/fault_file_store.h"

namespace kelmor::storage {

using Bytes = std::vector<std::uint8_t>;

using platform::StillHost;

// The number of the failure `action` raises, or 0 when it raises none.
inline int FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::Failure& failure) {
    return failure.number();
  }
  return 0;
}

inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The names in the current directory.
inline std::vector<std::string> DirectoryNames(const std::string& dir = ".") {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh directory, current for the duration of the test.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelmor-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(dir_, ignored)) {
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
        std::filesystem::permissions(
            entry.path(), std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_;
  std::filesystem::path old_dir_;
};

// The program's picture storage over a still pointer and a fault-injecting
// file store, built on the heap (the screen is large).
struct PicturesRig {
  explicit PicturesRig(const std::vector<std::string>& data_dirs = {})
      : program(host, files, {data_dirs.begin(), data_dirs.end()}) {
    display.SetGraphicsScreen();
    mouse.MouseShow();
  }

  // Pixel (x, y) of the graphics screen.
  std::uint8_t& pixel(int x, int y) {
    return screen
        .graphics[static_cast<std::size_t>(y * platform::kScreenWidth + x)];
  }
  // Gives every pixel a colour from its position (and `seed`).
  void PaintScreen(int seed) {
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        pixel(x, y) = static_cast<std::uint8_t>(x * 7 + y * 13 + seed);
      }
    }
  }

  StillHost host;
  FaultFileStore files;
  core::Program program;
  platform::Display& display = program.display;
  platform::Screen& screen = display.screen();
  mouse::Driver& driver = program.driver;
  mouse::Mouse& mouse = program.mouse;
  WorkBuffer& buffer = program.work_buffer;
  Pictures& pictures = program.pictures;
};

// Runs `body` in a child process and returns its result (0..255), or -1 when
// the child did not exit normally.
inline int InChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The unprivileged user `nobody`.
struct AnotherUser {
  uid_t uid = 65534;
  gid_t gid = 65534;
};
inline AnotherUser Nobody() {
  const passwd* nobody = getpwnam("nobody");
  if (!nobody) return {};
  return {nobody->pw_uid, nobody->pw_gid};
}

// Becomes that user (the caller must be root).
inline void BecomeAnotherUser() {
  const AnotherUser nobody = Nobody();
  if (setgroups(0, nullptr) != 0 || setgid(nobody.gid) != 0 ||
      setuid(nobody.uid) != 0) {
    _exit(200);
  }
}

// Runs `action` in a child process after `prepare` and returns its failure
// number (0 for none).
inline int FailureInChild(const std::function<void()>& prepare,
                          const std::function<void(Pictures&)>& action) {
  return InChild([&] {
    prepare();
    auto rig = std::make_unique<PicturesRig>();
    return FailureOf([&] { action(rig->pictures); });
  });
}

// The same as the unprivileged user `nobody` (the caller must be root).
inline int FailureAsAnotherUser(const std::function<void(Pictures&)>& action) {
  return FailureInChild(BecomeAnotherUser, action);
}

// A picture file: header with length `length`, then `data`.
inline Bytes PictureBytes(std::uint16_t length, const Bytes& data,
                          std::uint8_t tag = 0xFD) {
  Bytes file(7 + data.size());
  file[0] = tag;
  file[1] = 0x34;
  file[2] = 0x12;
  file[3] = 0x36;
  file[5] = static_cast<std::uint8_t>(length & 0xFF);
  file[6] = static_cast<std::uint8_t>(length >> 8);
  std::copy(data.begin(), data.end(), file.begin() + 7);
  return file;
}

}  // namespace kelmor::storage
