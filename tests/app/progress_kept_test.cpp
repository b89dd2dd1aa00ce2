// Nothing a child did is lost: the game itself, headless, on a copy of the content pack, played
// by recordings and then killed, hung up on or interrupted where it stands; damaged saved games;
// the door between galaxies; one game at a time and no game without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/campaign_walk.h"
#include "app/single_instance.h"

namespace zg {
namespace {

namespace fs = std::filesystem;
using Action = test::RecordedAction;

constexpr const char* kFinished = "IntelliTester has finished playing";

// The states of every object record of that name in a saved game ("begin", name, state).
std::vector<std::string> States(const fs::path& file, const std::string& name) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::vector<std::string> states;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i - 1] == "begin" && lines[i] == name) states.push_back(lines[i + 1]);
    }
    return states;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a folder, by its path below it, with its content.
std::map<std::string, std::string> Folder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = Bytes(e.path());
    }
    return files;
}

class ProgressKeptTest : public test::CampaignWalk {
  protected:
    static void Click(std::vector<Action>& walk, std::pair<int, int> at, int settle) {
        walk.push_back({"mm", 1, at.first, at.second});
        walk.push_back({"mc", 1, at.first, at.second});
        walk.push_back({"mm", settle, 300, 300});
    }
    // Into the first hall from the intro.
    static std::vector<Action> ToTheHall() {
        return {{"mm", 2, 400, 500}, {"mc", 1, 400, 500}, {"mm", 10, 300, 300}};
    }
    // The first puzzle entered from the hall and solved with its solution file; the reward card
    // then waits on the goal's cell.
    std::vector<Action> SolveTheFirstPuzzle() const {
        std::vector<Action> walk = ToTheHall();
        Click(walk, Centre("galaxyhall", "puzzle1"), 20);
        std::ifstream in(fs::path(ZG_CONTENT_SOURCE) / "solutions" / "puzzle1.actions");
        int delay = 1;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string word;
            int x = 0, y = 0;
            if (!(words >> word)) continue;
            if (word == "click" && (words >> x >> y)) {
                walk.push_back({"mm", delay, x, y});
                walk.push_back({"mc", 1, x, y});
                delay = 1;
            } else if (word == "wait" && (words >> x)) {
                delay += x;
            } else if (word == "run") {
                walk.push_back({"mm", 150, 400, 560});
                delay = 1;
            }
        }
        return walk;
    }

    // Plays the recording into the game, which goes on running after it; once the recording has
    // played, sends `signal` and returns how the game ended: its exit code, or minus the signal
    // that ended it.
    int PlayThenSignal(const std::vector<Action>& actions, int signal) {
        test::WriteRecording(game / "walk.txt", actions);
        int pipeFds[2];
        EXPECT_EQ(pipe(pipeFds), 0);
        const std::string data = game.string();
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(pipeFds[1], STDERR_FILENO);
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            execl(ZG_BINARY, ZG_BINARY, "--data", data.c_str(), "--headless", "--replay", "walk.txt",
                  "--frames", "2000000000", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        output.clear();
        bool signalled = false;
        char buffer[4096];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
            output.append(buffer, static_cast<size_t>(n));
            if (!signalled && output.find(kFinished) != std::string::npos) {
                kill(pid, signal);
                signalled = true;
            }
        }
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(signalled) << output;
        if (WIFSIGNALED(status)) return -WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }

    // What the saved game and the live menus hold: each puzzle button's states and every menu file.
    struct Kept {
        std::vector<std::vector<std::string>> buttons;
        std::map<std::string, std::string> menus;
        bool operator==(const Kept&) const = default;
    };
    Kept WhatIsKept() const {
        Kept kept;
        for (const char* name : {"puzzle1", "puzzle2", "puzzle3", "galaxyhall2", "keybutton"})
            kept.buttons.push_back(States(game / "userdata.txt", name));
        kept.menus = Folder(game / "Info" / "GlobalReferences" / "PieMenus");
        return kept;
    }
};

// The game killed (kill -9) right after a solved puzzle, or after the reward card and the
// guide's talk: the saved game's buttons, the live menus and the next start's
// hall are what a clean exit at the same moment gives. (The drifting decorations of the intro
// and the hall, which a clean exit also notes where they are, are no progress.)
class KilledGameTest : public ProgressKeptTest {
  protected:
    // The hall's planets, door and key in the last picture.
    std::vector<uint32_t> HallButtons() const {
        std::vector<uint32_t> pixels;
        std::vector<std::string> names = {"galaxyhall2", "keybutton1"};
        for (int n = 1; n <= 12; ++n) names.push_back("puzzle" + std::to_string(n));
        for (const std::string& name : names) {
            const auto [cx, cy] = Centre("galaxyhall", name);
            for (int y = cy - 40; y < cy + 40; y += 4) {
                for (int x = cx - 40; x < cx + 40; x += 4) pixels.push_back(At(x, y));
            }
        }
        return pixels;
    }

    void KeepsWhatACleanExitKeeps(bool takeTheCard);
};

void KilledGameTest::KeepsWhatACleanExitKeeps(bool takeTheCard) {
    std::vector<Action> walk = SolveTheFirstPuzzle();
    // The card waits on the goal's cell; ten seconds later the guide's talk has finished the
    // puzzle in its hall.
    if (takeTheCard) Click(walk, {398, 397}, 100);

    ASSERT_EQ(Play(walk), 0) << output;
    const Kept clean = WhatIsKept();
    ASSERT_EQ(Play(ToTheHall()), 0) << output;
    const std::vector<uint32_t> cleanHall = HallButtons();

    Fresh();
    ASSERT_EQ(PlayThenSignal(walk, SIGKILL), -SIGKILL) << output;
    const Kept killed = WhatIsKept();
    EXPECT_EQ(killed.buttons, clean.buttons);
    EXPECT_TRUE(killed.menus == clean.menus) << "the live pie menus differ";
    ASSERT_EQ(Play(ToTheHall()), 0) << output;
    EXPECT_TRUE(HallButtons() == cleanHall) << "the next start's hall differs";
    if (takeTheCard) {
        EXPECT_EQ(killed.buttons[0], std::vector<std::string>{"finished"});
        EXPECT_EQ(killed.buttons[1], std::vector<std::string>{"default"});
    }
}

TEST_F(KilledGameTest, AfterTheSolvedPuzzle) {
    KeepsWhatACleanExitKeeps(false);
}

TEST_F(KilledGameTest, AfterTheRewardCard) {
    KeepsWhatACleanExitKeeps(true);
}

// The session ending (SIGHUP), Ctrl+C and a polite kill end the game as a clean exit does: the
// run marker says so and the saved game holds the play.
TEST_F(ProgressKeptTest, HangUpInterruptAndTerminateEndTheGameAsACleanExit) {
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        Fresh();
        EXPECT_EQ(PlayThenSignal(ToTheHall(), signal), 0) << output;
        EXPECT_EQ(Read("GameRunning.txt"), "Off\r\n");
        EXPECT_EQ(States(game / "userdata.txt", "puzzle2"), std::vector<std::string>{"locked"});
        const std::string help = Read("HelpSys.txt");
        EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 5) << help;  // the five help flags
    }
}

// A saved game as editors write it is read as the text it carries; one that is damaged is kept
// beside itself, said once on the screen, and play goes on from what could be read.
TEST_F(ProgressKeptTest, ASavedGameIsReadAsWrittenAndADamagedOneIsKeptAside) {
    ASSERT_EQ(Play(ToTheHall()), 0) << output;
    std::string sound = Bytes(game / "userdata.txt");
    // The second puzzle opened, as the first one's finish opens it.
    const std::string locked = "puzzle2\r\nlocked\r\n";
    ASSERT_NE(sound.find(locked), std::string::npos);
    sound.replace(sound.find(locked), locked.size(), "puzzle2\r\ndefault\r\n");
    const auto utf16 = [&sound](bool little) {
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char c : sound) {
            out += little ? std::string{c, '\0'} : std::string{'\0', c};
        }
        return out;
    };
    std::string spaced = sound;
    spaced.replace(0, 7, "begin  \r\n");
    const struct {
        const char* name;
        std::string bytes;
    } readable[] = {{"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + sound},
                    {"UTF-16 little-endian", utf16(true)},
                    {"UTF-16 big-endian", utf16(false)},
                    {"spaces after begin", spaced}};
    const fs::path saved = fs::path(game.string() + "_saved");
    fs::remove_all(saved);
    fs::copy(game, saved, fs::copy_options::recursive);
    for (const auto& c : readable) {
        SCOPED_TRACE(c.name);
        fs::remove_all(game);
        fs::copy(saved, game, fs::copy_options::recursive);
        std::ofstream(game / "userdata.txt", std::ios::binary) << c.bytes;
        ASSERT_EQ(Play({}), 0) << output;
        EXPECT_EQ(States(game / "userdata.txt", "puzzle2"), std::vector<std::string>{"default"});
        for (const auto& e : fs::directory_iterator(game))
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    }

    // A word where a number stands: the file is kept aside as it was, the grown-up is told on
    // the screen, the log names the real file, and what came before the damage is still played.
    fs::remove_all(game);
    fs::copy(saved, game, fs::copy_options::recursive);
    std::string damaged = sound;
    const std::string tail = "puzzle3\r\nlocked\r\n";
    const size_t at = damaged.find(tail);
    ASSERT_NE(at, std::string::npos);
    const size_t x = at + tail.size();
    damaged.replace(x, damaged.find("\r\n", x) - x, "left");
    std::ofstream(game / "userdata.txt", std::ios::binary) << damaged;
    ASSERT_EQ(Play({}), 0) << output;
    fs::path copy;
    for (const auto& e : fs::directory_iterator(game)) {
        if (e.path().filename().string().rfind("userdata.txt.damaged-", 0) == 0) copy = e.path();
    }
    ASSERT_FALSE(copy.empty()) << output;
    EXPECT_TRUE(
        std::regex_match(copy.filename().string(), std::regex("userdata\\.txt\\.damaged-\\d{8}-\\d{6}")))
        << copy;
    EXPECT_EQ(Bytes(copy), damaged);
    EXPECT_NE(output.find("the saved game was damaged"), std::string::npos) << output;
    const std::string log = Read("general.txt");
    EXPECT_NE(log.find((game / "userdata.txt").string() + ":"), std::string::npos) << log;
    EXPECT_NE(log.find(copy.string()), std::string::npos) << log;
    EXPECT_EQ(States(game / "userdata.txt", "puzzle2"), std::vector<std::string>{"default"});
    // The note at the foot of the intro: the cream card of the game's notes.
    EXPECT_EQ(At(220, 570), 0xFFFBE0u) << std::hex << At(220, 570);
    fs::remove_all(saved);
}

// In a fresh game the hall's door to the second galaxy is locked: a click leaves the child in the
// first hall, and nothing is opened in the saved game.
TEST_F(ProgressKeptTest, TheDoorToTheNextGalaxyStaysShutWithoutItsKey) {
    std::vector<Action> walk = ToTheHall();
    Click(walk, Centre("galaxyhall", "galaxyhall2"), 30);
    Click(walk, Centre("galaxyhall", "galaxyhall2"), 30);
    ASSERT_EQ(Play(walk), 0) << output;
    EXPECT_EQ(States(game / "userdata.txt", "galaxyhall2"), std::vector<std::string>{"locked"});
    EXPECT_TRUE(States(game / "userdata.txt", "puzzle13").empty()) << "the second hall was entered";
    EXPECT_TRUE(States(game / "userdata.txt", "galaxyhall3").empty()) << "the second hall was entered";
}

// A full disk and a read-only home: the game plays on, and a note at the foot of the screen
// tells the grown-up that the progress could not be kept. Needs a small tmpfs (root).
TEST_F(ProgressKeptTest, AFullOrReadOnlyDiskIsSaidOnTheScreen) {
    const fs::path mountPoint = fs::path(game.string() + "_disk");
    fs::create_directories(mountPoint);
    uintmax_t size = 0;
    for (const auto& e : fs::recursive_directory_iterator(game)) {
        if (e.is_regular_file()) size += (e.file_size() + 4095) / 4096 * 4096 + 4096;
    }
    const std::string options = "size=" + std::to_string(size + (1 << 20));
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        fs::remove_all(mountPoint);
        GTEST_SKIP() << "a tmpfs cannot be mounted here: " << strerror(errno);
    }
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        const fs::path folder = mountPoint / "game";
        fs::remove_all(folder);
        fs::copy(game, folder, fs::copy_options::recursive);
        // Into the first puzzle: leaving the hall is kept in the saved game, and cannot be.
        std::vector<Action> walk = ToTheHall();
        Click(walk, Centre("galaxyhall", "puzzle1"), 20);
        test::WriteRecording(folder / "walk.txt", walk);
        if (readOnly) {
            ASSERT_EQ(mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options.c_str()),
                      0);
        } else {
            std::ofstream filler(folder / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) {
            }
        }
        const fs::path picture = game / "disk.png";
        const auto run = test::RunZindlesGenius(
            "--data " + folder.string() + " --headless --replay walk.txt --screenshot " + picture.string());
        if (readOnly) mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT, options.c_str());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("the game's progress could not be saved in " +
                                  (folder / "userdata.txt").string()),
                  std::string::npos)
            << run.output;
        const auto shotTaken = SdlPictureDecoder().Decode(picture);
        ASSERT_TRUE(shotTaken);
        // The cream card of the game's notes at the foot of the screen.
        EXPECT_EQ(shotTaken->At(220, 570) & 0xFFFFFF, 0xFFFBE0u) << std::hex << shotTaken->At(220, 570);
    }
    umount(mountPoint.c_str());
    fs::remove_all(mountPoint);
}

}  // namespace
}  // namespace zg
