// Finding the executable's directory without /proc.
#include "app/data_dirs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/storage/storage_rig.h"

namespace kelmor::app {
namespace {

namespace fs = std::filesystem;

// Checks that a name and a search path lead to the executable's directory, and that the data
// directories are derived from it. The fixture builds a small installation by relative paths, with
// a link to the program from another directory, and the lookups must give the resolved directory
// or an empty path.
class DataDirsTest : public storage::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    fs::create_directories("inst/bin");
    std::ofstream("inst/bin/kelmor") << "#!/bin/sh\n";
    fs::permissions("inst/bin/kelmor", fs::perms(0755));
    std::ofstream("inst/bin/plain") << "not executable";
    fs::create_directory("links");
    // A relative target is resolved from links/, not from the current directory, hence the leading
    // "..".
    fs::create_symlink("../inst/bin/kelmor", "links/kelmor");
    inst_ = fs::canonical("inst/bin");
  }
  fs::path inst_;
};

TEST_F(DataDirsTest, TheExecutableIsFoundByTheNameItWasStartedBy) {
  struct Case {
    const char* name;
    const char* search_path;
    bool found;
  };
  for (const Case& c : {
           Case{"inst/bin/kelmor", "", true},
           {"./links/kelmor", "", true},  // links resolved
           {"kelmor", "/nonexistent:inst/bin", true},
           {"kelmor", "/nonexistent::links", true},
           {"kelmor", "/nonexistent", false},
           {"plain", "inst/bin", false},  // not executable
           {"", "inst/bin", false},
       }) {
    EXPECT_EQ(ExecutableDirectory(c.name, c.search_path),
              c.found ? inst_ : fs::path())
        << c.name << " on " << c.search_path;
  }
}

TEST_F(DataDirsTest, BesideTheExecutableThenTheInstallationsShare) {
  const std::vector<fs::path> dirs = DataDirectories("ignored");
  // Stops here on another count, because the next line indexes both entries. With /usr/bin first,
  // the second is /usr/share/kelmor.
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs[1], dirs[0].parent_path() / "share" / "kelmor");
}

}  // namespace
}  // namespace kelmor::app
