/*
 * Checks how game files are spread over two folders: reads try the user's folder before the
 * game's, and writes go to the user's. Each test builds both folders under a temporary one and
 * installs a PathResolver as the shared file service, so the free file functions work with the
 * same roots as the test. Game paths pass through Resolve, are written or copied, and the folders
 * are then read directly from disk to see where the files ended up. The last tests cover how the
 * folders themselves are chosen from flags, environment variables and files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/user_paths.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

// A game folder and a user folder, with the user folder installed as the file service's.
class UserFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        top = fs::temp_directory_path() /
              ("zg_user_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run of the same test may have left; the test's name keeps
        // different tests apart.
        fs::remove_all(top);
        game = top / "game";
        // Only named here, not created: writes have to create it, and one test checks that it
        // stays absent.
        user = top / "home" / "data";
        fs::create_directories(game);
        files.SetRoot(game);
        files.SetUserRoot(user);
        Services().files = &files;
    }
    // Removes the shared pointer before the resolver it points to is destroyed. Write permission
    // is given back first because a test takes it away, and entries of a folder without it can't
    // be deleted.
    void TearDown() override {
        Services().files = nullptr;
        fs::permissions(game, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(top);
    }
    static void Write(const fs::path& p, const std::string& content) {
        fs::create_directories(p.parent_path());
        // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
        // statement, so the content is on disk when Write returns.
        std::ofstream(p, std::ios::binary) << content;
    }
    // A file that can't be opened reads as an empty string, so a comparison with expected content
    // also fails for a missing file.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every regular file below `dir`, relative, with its content.
    static std::map<std::string, std::string> Tree(const fs::path& dir) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            // Forward slashes make the keys the same on each platform. Folders are not recorded,
            // so an empty one goes unnoticed.
            if (e.is_regular_file()) out[fs::relative(e.path(), dir).generic_string()] = Read(e.path());
        }
        return out;
    }

    fs::path top, game, user;
    PathResolver files;
};

// Names match without regard to case, and backslashes separate folders. The request for
// planetmenu.txt finds the user's PLANETMENU.txt, although the game folder has the exact spelling.
TEST_F(UserFolderTest, ReadsTheUserCopyFirstThenTheGameFolder) {
    Write(game / "Info" / "PieMenus" / "planetmenu.txt", "installed");
    Write(game / "Info" / "screens.txt", "screens");
    Write(user / "info" / "piemenus" / "PLANETMENU.txt", "mine");
    const std::string appPath = game.string();
    EXPECT_EQ(Read(files.Resolve(appPath + "\\Info\\PieMenus\\planetmenu.txt")), "mine");
    EXPECT_EQ(Read(files.Resolve("\\INFO\\screens.txt")), "screens");
    EXPECT_TRUE(files.Exists("\\info\\screens.txt"));
    // Exists accepts a file from either folder, while ExistsInUserRoot must not fall back to the
    // game's.
    EXPECT_FALSE(files.ExistsInUserRoot("\\info\\screens.txt"));
    EXPECT_TRUE(files.ExistsInUserRoot("\\info\\piemenus\\planetmenu.txt"));
}

TEST_F(UserFolderTest, EveryWriteLandsInTheUserFolderAndTheGameFolderIsLeftAlone) {
    Write(game / "Info" / "PieMenus" / "starmenu" / "children.txt", "a\r\n");
    Write(game / "Info" / "IntroPieMenus" / "starmenu" / "children.txt", "pristine\r\n");
    Write(game / "userdata.txt", "shipped by mistake");
    // Taken before any write, to be compared with the game folder at the end.
    const auto before = Tree(game);
    // Affects only the game folder itself, not the folders in it; a write that strays deeper is
    // caught by comparing the trees.
    fs::permissions(game, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    EXPECT_TRUE(WriteLinesWhole(files.Resolve("\\GameRunning.txt"), {"On"}));
    // Seen at once: the write dropped the cached listing of the user folder.
    EXPECT_EQ(Read(files.Resolve("\\gamerunning.txt")), "On\r\n");
    // Appending to an installed file appends to the user's copy of it.
    EXPECT_TRUE(AppendLine(files.Resolve("\\info\\piemenus\\STARMENU\\children.txt"), "b"));
    // The installed content was copied over before the line was added, and the copy takes the
    // installed spelling starmenu, not the STARMENU asked for.
    EXPECT_EQ(Read(user / "Info" / "PieMenus" / "starmenu" / "children.txt"), "a\r\nb\r\n");
    {
        auto log = OpenForWriting(files.Resolve("\\general.txt"), std::ios::trunc);
        log << "line\r\n";
    }
    // Deleting reaches only the user's copy; a folder copy reads where its source is.
    EXPECT_TRUE(DeleteFileIfExists(files.Resolve("\\userdata.txt")));
    // The source exists only in the game folder and the target is created in the user's. The
    // rename that follows then works within the user's folder, so no Copy remains in the tree
    // below.
    EXPECT_TRUE(CopyFolder(files.Resolve("\\Info\\IntroPieMenus"), files.Resolve("\\Info\\Copy")));
    EXPECT_TRUE(RenamePath(files.Resolve("\\Info\\Copy"), files.Resolve("\\Info\\Moved")));

    EXPECT_EQ(Tree(game), before);
    EXPECT_EQ(Tree(user), (std::map<std::string, std::string>{
                              {"GameRunning.txt", "On\r\n"},
                              {"Info/Moved/starmenu/children.txt", "pristine\r\n"},
                              {"Info/PieMenus/starmenu/children.txt", "a\r\nb\r\n"},
                              {"general.txt", "line\r\n"},
                          }));
}

TEST_F(UserFolderTest, WithoutAUserFolderWritesStayInTheGameFolder) {
    // An empty user root turns the redirection off.
    files.SetUserRoot({});
    EXPECT_TRUE(WriteLinesWhole(files.Resolve("\\userdata.txt"), {"begin", "end"}));
    EXPECT_EQ(Read(game / "userdata.txt"), "begin\r\nend\r\n");
    EXPECT_FALSE(fs::exists(user));
    // Paths outside the game folder are never moved.
    EXPECT_EQ(WriteTarget(top / "elsewhere.png"), top / "elsewhere.png");
}

// The game folder spells it Info and the user folder info. Creating a second folder by the game's
// spelling would split the user's files between two folders that differ only in case.
TEST_F(UserFolderTest, AWriteIntoAFolderOfOtherCaseReusesTheUserFolderThatExists) {
    Write(game / "Info" / "a.txt", "x");
    Write(user / "info" / "b.txt", "y");
    EXPECT_TRUE(WriteLinesWhole(files.Resolve("\\Info\\c.txt"), {"z"}));
    EXPECT_TRUE(fs::exists(user / "info" / "c.txt"));
    EXPECT_FALSE(fs::exists(user / "Info"));
}

// ---- Deciding the folders ----

EnvironmentLookup Env(std::map<std::string, std::string> vars) {
    // The map is shared by all copies of the returned function, so the pointers it hands out stay
    // valid as long as one copy lives. An unset variable gives null, as getenv does.
    auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(vars));
    return [shared](const char* name) -> const char* {
        auto it = shared->find(name);
        return it == shared->end() ? nullptr : it->second.c_str();
    };
}

// Each case states what is given and the two folders expected. All three ways of asking for
// portable use lead to the game folder for both data and settings.
TEST_F(UserFolderTest, DecidesXdgFoldersPortableModeAndDataFolders) {
    struct Case {
        const char* what;
        bool dataGiven, portableFlag, portableFile;
        std::map<std::string, std::string> env;
        fs::path data, config;
    };
    const fs::path h = "/home/kid";
    const Case cases[] = {
        {"defaults below the home folder",
         false,
         false,
         false,
         {{"HOME", h}},
         h / ".local/share/zindles-genius",
         h / ".config/zindles-genius"},
        {"XDG variables",
         false,
         false,
         false,
         {{"HOME", h}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
         "/d/zindles-genius",
         "/c/zindles-genius"},
        {"a relative XDG variable is ignored",
         false,
         false,
         false,
         {{"HOME", h}, {"XDG_DATA_HOME", "rel"}},
         h / ".local/share/zindles-genius",
         h / ".config/zindles-genius"},
        {"--portable", false, true, false, {{"HOME", h}}, game, game},
        {"portable.txt in the game folder", false, false, true, {{"HOME", h}}, game, game},
        {"--data keeps files in the folder named", true, false, false, {{"HOME", h}}, game, game},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game folder, so the marker of an earlier case must go first. Its odd
        // spelling shows that case is ignored, and its being empty that only its presence counts.
        fs::remove(game / "Portable.TXT");
        if (c.portableFile) Write(game / "Portable.TXT", "");
        const UserPaths p = DecideUserPaths({game, c.dataGiven, c.portableFlag}, Env(c.env));
        EXPECT_EQ(p.dataFolder, c.data);
        EXPECT_EQ(p.configFolder, c.config);
        // Portable is expected exactly where the data folder is the game folder, which includes
        // the --data case.
        EXPECT_EQ(p.portable, c.data == game);
        EXPECT_EQ(p.gameFolder, game);
    }
}

// A program in bin finds the game under share beside it, recognised by its Info folder. A program
// that lies in the game folder finds that folder itself, here with info in lower case.
TEST_F(UserFolderTest, FindsTheInstalledGameFolderBesideTheProgram) {
    const fs::path prefix = top / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "zindles-genius" / "Info");
    EXPECT_EQ(FindGameFolder(prefix / "bin"), prefix / "share" / "zindles-genius");
    fs::create_directories(game / "info");
    EXPECT_EQ(FindGameFolder(game), game);
}

TEST_F(UserFolderTest, FindsThePicturesFolderOfTheUserDirsFile) {
    const fs::path home = top / "home";
    // No user-dirs.dirs file exists yet, so the answer falls back to Pictures below HOME.
    EXPECT_EQ(PicturesFolder(Env({{"HOME", home.string()}})), home / "Pictures");
    // The value is quoted and starts with $HOME, so both have to be resolved, and the comment line
    // passed over. The folder named is not created, so the answer doesn't depend on its existence.
    Write(home / ".config" / "user-dirs.dirs", "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(PicturesFolder(Env({{"HOME", home.string()}})), home / "Bilder");
}

}  // namespace
}  // namespace zg
