/*
 * Checks how the asset folder is found: one function lists candidate folders from the executable's
 * path and the source tree, and another returns the first that exists as a folder. The fixture
 * builds both layouts under a temporary folder, so nothing depends on a real installation.
 */
#include "engine/platform/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// A throwaway <prefix>/bin + source tree layout under the temp folder.
class AssetFolders : public ::testing::Test {
 protected:
  // The installed share folder is left out on purpose, so each test starts like a run from the
  // build tree.
  void SetUp() override {
    fs::create_directories(root / "prefix" / "bin");
    fs::create_directories(root / "source" / "assets");
  }

  fs::path Executable() const { return root / "prefix" / "bin" / "game"; }
  fs::path Installed() const { return root / "prefix" / "share" / "game"; }
  fs::path Source() const { return root / "source" / "assets"; }

  // Must stay declared before root, which is initialised from it.
  test::TemporaryFolder temporary;
  fs::path root = temporary.Path();
};

TEST_F(AssetFolders, TheInstalledFolderBesideTheBinaryComesBeforeTheSourceTree) {
  const auto candidates = engine::AssetFolderCandidates(Executable(), "../share/game", Source());
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], Installed());
  EXPECT_EQ(candidates[1], Source());

  EXPECT_EQ(engine::FindAssetFolder(candidates), Source())
      << "a build-tree run falls back to the source tree";
  // The same candidate list now gives another answer, because existence is checked when searching,
  // not when listing.
  fs::create_directories(Installed());
  EXPECT_EQ(engine::FindAssetFolder(candidates), Installed());
}

TEST_F(AssetFolders, NothingFoundWhenNoCandidateIsAFolder) {
  fs::remove_all(Source());
  EXPECT_EQ(engine::FindAssetFolder(engine::AssetFolderCandidates(Executable(), "../share/game", Source())),
            std::nullopt);
  // A file of that name is not a folder.
  fs::create_directories(Installed().parent_path());
  {
    std::FILE* file = std::fopen(Installed().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  EXPECT_EQ(engine::FindAssetFolder(engine::AssetFolderCandidates(Executable(), "../share/game", {})),
            std::nullopt);
  // An empty executable path and an empty source folder each add no candidate.
  EXPECT_TRUE(engine::AssetFolderCandidates({}, "../share/game", {}).empty());
}

TEST(ExecutablePath, IsTheRunningProgram) {
  const fs::path self = engine::ExecutablePath();
  EXPECT_TRUE(self.is_absolute());
  // Tied to the name of the test binary, so renaming that target means changing this too.
  EXPECT_EQ(self.filename(), "engine_platform_tests");
}

}  // namespace
