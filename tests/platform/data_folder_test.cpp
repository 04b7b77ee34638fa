// The folder of a desktop-started run: the XDG rule and making the folder.
#include "frontends/shared/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_sim.h"

namespace zolmer {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  // Both values are passed as arguments, so no case touches the real environment; nullptr stands
  // for an unset variable. An absolute XDG value needs no home, as the last case shows.
  const Case cases[] = {
      {"/x/data", "/home/op", "/x/data/zolmer"},
      {nullptr, "/home/op", "/home/op/.local/share/zolmer"},
      {"", "/home/op", "/home/op/.local/share/zolmer"},
      // A relative XDG_DATA_HOME is to be ignored, not taken from the working directory.
      {"data", "/home/op", "/home/op/.local/share/zolmer"},
      {"/x/data", nullptr, "/x/data/zolmer"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(DesktopDataFolder(c.xdg, c.home, err), c.folder) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(err, "");
  }
}

// With neither value absolute, the result is an empty string and the reason goes into err. The
// error is cleared between the two calls, so the second must set its own.
TEST(DataFolder, WithoutAnyAbsoluteFolderSaysWhy) {
  std::string err;
  EXPECT_EQ(DesktopDataFolder(nullptr, nullptr, err), "");
  EXPECT_NE(err.find("XDG_DATA_HOME"), std::string::npos);
  err.clear();
  EXPECT_EQ(DesktopDataFolder("rel", "also/rel", err), "");
  EXPECT_NE(err, "");
}

// The working directory belongs to the whole process, so SetUp remembers it and TearDown restores
// it, even after a failed assertion.
class DataFolderOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    before = fs::current_path();
    root = testing::TempPath("xdg");
  }
  void TearDown() override {
    // Leaves the folder before deleting it, so that later tests do not run in a directory that is
    // gone.
    fs::current_path(before);
    fs::remove_all(root);
  }
  fs::path before;
  fs::path root;
};

TEST_F(DataFolderOnDisk, MakesMissingParentsAndWorksInTheFolder) {
  const fs::path folder = root / "a/b/zolmer";
  std::string err;
  ASSERT_TRUE(EnterDataFolder(folder.string(), err)) << err;
  EXPECT_TRUE(fs::is_directory(folder));
  // Entering the folder also makes it the working directory.
  EXPECT_EQ(fs::current_path(), folder);
  // A second start finds it there.
  fs::current_path(before);
  EXPECT_TRUE(EnterDataFolder(folder.string(), err)) << err;
}

TEST_F(DataFolderOnDisk, AFileInTheWayIsNamed) {
  fs::create_directories(root);
  std::ofstream(root / "zolmer") << "not a folder";
  std::string err;
  EXPECT_FALSE(EnterDataFolder((root / "zolmer").string(), err));
  EXPECT_NE(err.find((root / "zolmer").string()), std::string::npos) << err;
  // A failed attempt must leave the working directory where it was.
  EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
}  // namespace zolmer
