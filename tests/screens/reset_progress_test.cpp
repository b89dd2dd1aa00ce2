// Resetting the progress: the saved game goes, the live pie menus become the pristine copy, and
// nothing outside the game folder is touched through a symbolic link.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "screens/reset_progress.h"
#include "screens_fixture.h"

namespace zg::test {
namespace {

// The game plays from the live menus, and a reset replaces them with the pristine ones. These
// paths are relative to the game folder.
constexpr const char* kLive = "Info/GlobalReferences/PieMenus";
constexpr const char* kIntro = "Info/GlobalReferences/IntroPieMenus";
// One menu file found below both folders; it begins with a slash so that it can be appended to
// either, and its text stands for the whole folder in the comparisons.
constexpr const char* kMenu = "/puzzlemenu/piemenuchildren.txt";

class ResetProgressTest : public ScreensTest {
  protected:
    // The base class goes first because `outside` is named after its root. The folder lies beside
    // the game folder, not in it, and its two files serve as witnesses: if a reset followed a
    // link, one of them would be gone.
    void SetUp() override {
        ScreensTest::SetUp();
        outside = root.string() + "_outside";
        // Clears what an interrupted earlier run may have left.
        fs::remove_all(outside);
        fs::create_directories(outside / "menus");
        std::ofstream(outside / "keep.txt") << "keep";
        std::ofstream(outside / "menus" / "keep.txt") << "keep";
        WriteText("userdata.txt", "begin\r\nend\r\n");
    }
    void TearDown() override {
        fs::remove_all(outside);
        ScreensTest::TearDown();
    }
    // Besides equal text, the live folder must be a real one, since a link to the right contents
    // would pass the first check, and no ".new" folder may remain beside it.
    void ExpectPristineMenus() {
        EXPECT_EQ(ReadText(std::string(kLive) + kMenu), ReadText(std::string(kIntro) + kMenu));
        EXPECT_FALSE(fs::is_symlink(Real(kLive)));
        EXPECT_FALSE(fs::exists(Real(std::string(kLive) + ".new")));
    }
    fs::path outside;
};

TEST_F(ResetProgressTest, TheSavedGameGoesAndThePieMenusStartOver) {
    // If both texts were equal from the start, the comparison after the reset would prove nothing.
    ASSERT_NE(ReadText(std::string(kLive) + kMenu), ReadText(std::string(kIntro) + kMenu));
    // The pristine copy lacks this menu, so its absence afterwards shows that the live folder is
    // replaced and not merely written over.
    WriteText(std::string(kLive) + "/extramenu/piemenuchildren.txt", "added later\r\n");
    EXPECT_TRUE(ResetGameProgress());
    EXPECT_FALSE(fs::exists(Real("userdata.txt")));
    ExpectPristineMenus();
    EXPECT_FALSE(fs::exists(Real(std::string(kLive) + "/extramenu")));
    EXPECT_TRUE(EventLogText().empty()) << EventLogText();
    // Again, with nothing left to delete.
    EXPECT_TRUE(ResetGameProgress());
    ExpectPristineMenus();
}

TEST_F(ResetProgressTest, LinksInsideTheLiveMenusAreRemovedWithoutFollowingThem) {
    fs::create_directory_symlink(outside / "menus", Real(std::string(kLive) + "/linkedmenu"));
    fs::create_symlink(outside / "keep.txt", Real(std::string(kLive) + "/puzzlemenu/linked.txt"));
    EXPECT_TRUE(ResetGameProgress());
    ExpectPristineMenus();
    // symlink_status looks at the link itself; a plain exists would follow it and also report a
    // dangling link as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Real(std::string(kLive) + "/linkedmenu"))));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(outside / "menus" / "keep.txt"));
}

// Here the link is the live folder itself. The reset has to take away the link, put a real folder
// in its place and leave the linked folder's contents alone.
TEST_F(ResetProgressTest, ALiveMenuFolderThatIsALinkIsReplacedByARealFolder) {
    fs::remove_all(Real(kLive));
    fs::create_directory_symlink(outside / "menus", Real(kLive));
    EXPECT_TRUE(ResetGameProgress());
    ExpectPristineMenus();
    EXPECT_TRUE(fs::exists(outside / "menus" / "keep.txt"));
}

TEST_F(ResetProgressTest, MenuFoldersAreFoundWhateverTheirLetterCase) {
    fs::rename(Real(kLive), Real("Info/GlobalReferences/piemenus"));
    // The folder was renamed directly on disk, so what the resolver knows about it has to be
    // dropped before the reset.
    resolver.Invalidate();
    EXPECT_TRUE(ResetGameProgress());
    EXPECT_TRUE(fs::exists(Real("Info/GlobalReferences/piemenus/puzzlemenu/piemenuchildren.txt")));
    // Counts on a file system where names differing in case are different folders.
    EXPECT_FALSE(fs::exists(Real(kLive))) << "no second folder beside it";
    EXPECT_EQ(ReadText(std::string("Info/GlobalReferences/piemenus") + kMenu),
              ReadText(std::string(kIntro) + kMenu));
}

// The live menus are not given up until there is something to replace them with. The reset then
// returns false and logs the missing folder, although the saved game has already been deleted.
TEST_F(ResetProgressTest, WithoutThePristineCopyTheLiveMenusStay) {
    const std::string before = ReadText(std::string(kLive) + kMenu);
    fs::remove_all(Real(kIntro));
    EXPECT_FALSE(ResetGameProgress());
    EXPECT_EQ(ReadText(std::string(kLive) + kMenu), before);
    EXPECT_FALSE(fs::exists(Real("userdata.txt"))) << "the saved game goes all the same";
    EXPECT_NE(EventLogText().find("IntroPieMenus: no such folder"), std::string::npos) << EventLogText();

    // A pristine copy that is a link out of the game folder is not used either.
    fs::create_directory_symlink(outside / "menus", Real(kIntro));
    EXPECT_FALSE(ResetGameProgress());
    EXPECT_EQ(ReadText(std::string(kLive) + kMenu), before);
}

// Missing live menus are no failure: the reset makes the folder from the pristine copy and returns
// true.
TEST_F(ResetProgressTest, WithoutLiveMenusTheCopyIsMade) {
    fs::remove_all(Real(kLive));
    resolver.Invalidate();
    EXPECT_TRUE(ResetGameProgress());
    ExpectPristineMenus();
}

TEST_F(ResetProgressTest, AUserFolderIsSeededOnceAndResetWithoutTouchingTheGameFolder) {
    const fs::path user = root.string() + "_user";
    fs::remove_all(user);
    const std::string gameLive = ReadText(std::string(kLive) + kMenu);
    const std::string pristine = ReadText(std::string(kIntro) + kMenu);
    // Reads straight from the user folder, past the resolver, so a file that landed in the game
    // folder cannot pass for it. Binary mode keeps the "\r\n" that is compared below.
    auto userText = [&](const std::string& rel) {
        std::ifstream in(user / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    resolver.SetUserRoot(user);

    // First start: the user's live menus are a copy of the pristine ones, not of the game's live.
    EXPECT_TRUE(SeedLivePieMenus());
    EXPECT_EQ(userText(std::string(kLive) + kMenu), pristine);
    // A later start keeps what the child has earned since.
    EXPECT_TRUE(AppendLine(resolver.Resolve(std::string("\\") + kLive + kMenu), "earned"));
    // False means that nothing was copied, because live menus were already there.
    EXPECT_FALSE(SeedLivePieMenus());
    EXPECT_EQ(userText(std::string(kLive) + kMenu), pristine + "earned\r\n");

    // With a user folder set this path leads there, so there are now two saved games: this one,
    // which the reset must delete, and the one from SetUp in the game folder, which must stay.
    EXPECT_TRUE(WriteLinesWhole(resolver.Resolve("\\userdata.txt"), {"begin", "end"}));
    EXPECT_TRUE(ResetGameProgress());
    EXPECT_FALSE(fs::exists(user / "userdata.txt"));
    EXPECT_EQ(userText(std::string(kLive) + kMenu), pristine);
    EXPECT_FALSE(fs::exists(user / (std::string(kLive) + ".new")));
    // The game folder is as it was installed.
    EXPECT_TRUE(fs::exists(Real("userdata.txt")));
    EXPECT_EQ(ReadText(std::string(kLive) + kMenu), gameLive);
    EXPECT_TRUE(EventLogText().empty()) << EventLogText();
    // TearDown does not know of this folder, so the test removes it itself.
    fs::remove_all(user);
}

TEST_F(ResetProgressTest, APortableFolderIsNeverSeeded) {
    // Without a user folder the game folder's own live menus are used as they are, even missing.
    fs::remove_all(Real(kLive));
    resolver.Invalidate();
    // False again, and no folder may appear: seeding, unlike a reset, does not make up for missing
    // live menus here.
    EXPECT_FALSE(SeedLivePieMenus());
    EXPECT_FALSE(fs::exists(Real(kLive)));
}

}  // namespace
}  // namespace zg::test
