/*
 * Checks path lookup that ignores case, line reading, whole-file replacement, recursive deletion
 * and colour keying. The disk tests share a fixture that gives each one an empty folder of its
 * own: they write files there, run the function and compare the returned path or what is left on
 * disk. The line reader and colour key tests work in memory alone. In the resolver tests the order
 * of writes and lookups matters, because folder listings are cached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/picture.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

// Used through the aliases PathResolverTest and FileWriting, which only give the suites their
// names.
class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the test's name goes into the folder name, so tests that may run at the same time
        // need different names.
        root = fs::temp_directory_path() /
               ("zg_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short never reached TearDown, so its leftovers are cleared here.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const fs::path& p, const std::string& content) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // Binary mode keeps "\r\n" as it is on disk, which the line-ending check in FileWriting relies
    // on.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root;
};

using PathResolverTest = TempDir;

TEST_F(PathResolverTest, MatchesEachComponentIgnoringCase) {
    Write(root / "Info" / "PieMenus" / "Items.txt", "x");
    PathResolver r(root);
    EXPECT_EQ(r.Resolve("\\info\\piemenus\\ITEMS.TXT"), root / "Info" / "PieMenus" / "Items.txt");
    EXPECT_EQ(r.Resolve("\\INFO\\PIEMENUS\\"), root / "Info" / "PieMenus");
    EXPECT_TRUE(r.Exists("\\Info\\piemenus\\items.txt"));
    EXPECT_FALSE(r.Exists("\\Info\\piemenus\\other.txt"));
}

TEST_F(PathResolverTest, AcceptsTheFullAppPathFormAndMissingTails) {
    Write(root / "Info" / "a.txt", "x");
    PathResolver r(root);
    // A path that already begins with the root is not placed under it a second time, even with
    // slashes and backslashes mixed.
    EXPECT_EQ(r.Resolve(root.string() + "\\INFO\\A.txt"), root / "Info" / "a.txt");
    // Components that do not exist are kept as written: the path of a file about to be made.
    EXPECT_EQ(r.Resolve("\\info\\New\\b.txt"), root / "Info" / "New" / "b.txt");
    // Climbing never leaves the root.
    EXPECT_EQ(r.Resolve("\\..\\..\\info\\a.txt"), root / "Info" / "a.txt");
}

TEST_F(PathResolverTest, PrefersTheExactNameAndSeesNewFilesAfterInvalidate) {
    // Two names that differ only in case need a case-sensitive file system; elsewhere the second
    // write would replace the first.
    Write(root / "data" / "A.txt", "upper");
    Write(root / "data" / "a.txt", "lower");
    PathResolver r(root);
    EXPECT_EQ(r.Resolve("\\data\\a.txt"), root / "data" / "a.txt");
    EXPECT_EQ(r.Resolve("\\data\\A.txt"), root / "data" / "A.txt");
    EXPECT_FALSE(r.Exists("\\data\\c.txt"));
    Write(root / "data" / "C.TXT", "new");
    EXPECT_FALSE(r.Exists("\\data\\c.txt"));  // listings are cached
    r.Invalidate();
    EXPECT_TRUE(r.Exists("\\data\\c.txt"));
}

TEST(TextReader, AcceptsEveryLineEnding) {
    // "\r\n" counts as one ending, so "four\r\n\r\nlast" holds exactly one empty line, and the
    // last line counts without an ending.
    TextReader r("one\r\ntwo\nthree\rfour\r\n\r\nlast");
    std::vector<std::string> lines;
    std::string l;
    while (r.ReadLine(l)) lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "last"}));
    EXPECT_EQ(r.LineNumber(), 6);
    // NextLine gives the same empty text for a blank line and for the end; only ReadLine's result
    // tells them apart.
    EXPECT_EQ(r.NextLine(), "");  // past the end
    TextReader empty("");
    EXPECT_FALSE(empty.ReadLine(l));
    TextReader blanks("  a  \n");
    EXPECT_EQ(blanks.NextLine(), "  a  ");  // blanks stay part of the value
}

using FileWriting = TempDir;

TEST_F(FileWriting, ReplacesWholeAndLeavesNoTemporaryFile) {
    const fs::path f = root / "userdata.txt";
    Write(f, "old content that is longer");
    ASSERT_TRUE(WriteLinesWhole(f, {"On"}));
    // The line ending is added after the last line too.
    EXPECT_EQ(Read(f), "On\r\n");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(root)) ++entries;
    EXPECT_EQ(entries, 1);
    // A failed write (folder in the way of the rename) keeps the old file.
    fs::create_directories(root / "dir");
    EXPECT_FALSE(WriteFileWhole(root / "dir", "x"));
    EXPECT_TRUE(fs::is_directory(root / "dir"));
}

TEST_F(FileWriting, RecursiveDeleteDoesNotFollowLinks) {
    Write(root / "outside" / "keep.txt", "precious");
    Write(root / "game" / "sub" / "x.txt", "x");
    fs::create_directory_symlink(root / "outside", root / "game" / "sub" / "link");
    EXPECT_TRUE(DeleteFolderRecursive(root / "game"));
    EXPECT_FALSE(fs::exists(root / "game"));
    EXPECT_EQ(Read(root / "outside" / "keep.txt"), "precious");
    fs::create_directory_symlink(root / "outside", root / "toplink");
    // Here the path itself is a link: the call succeeds and the target's content stays.
    EXPECT_TRUE(DeleteFolderRecursive(root / "toplink"));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));
}

// The match takes in the alpha byte: only a fully opaque texel of exactly the key colour is
// cleared.
TEST(ColourKey, KeyedTexelsBecomeTransparentBlack) {
    Picture p;
    p.width = 3;
    p.height = 1;
    p.pixels = {0xFFC8C8C8u, 0xFFC8C8C9u, 0x80C8C8C8u};
    const Picture k = ApplyColourKey(p, kTransparentColour);
    EXPECT_EQ(k.pixels[0], 0u);           // alpha 0 and RGB zeroed: no grey fringe
    EXPECT_EQ(k.pixels[1], 0xFFC8C8C9u);  // near colours stay
    EXPECT_EQ(k.pixels[2], 0x80C8C8C8u);  // an own alpha value is not a key match
}

}  // namespace
}  // namespace zg
