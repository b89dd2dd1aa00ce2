// The start in real windows, on a private X server (Xvfb) driven with xdotool: the mascot and the
// prompt stand side by side, Play opens the age question, and its OK opens the game window.
// Skipped, with a message, where Xvfb or xdotool is not installed (./test installs both).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace zg {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the built game as a child process on a private X display and checks, through the text
// xdotool prints, where its windows stand and what a click on them opens. SetUp picks a free
// display, starts the server and copies the game folder. The test then spawns the game and goes
// from WaitWindow to Click and back, as each click is placed from the geometry an earlier wait
// returned. The fixture keeps both process ids, with 0 for none, so that TearDown knows what is
// left to stop.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 512> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

bool Installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts `argv` with extra environment entries; returns its process id.
pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child has its own copy of the environment after fork, so these entries reach the program
    // without changing the test process.
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The program's own output would only interleave with the test's.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and buffered output that the
    // child inherited from the test process.
    _exit(127);
}

// Asks with SIGTERM and polls for about 5 seconds (50 times 100 ms) before SIGKILL, and reaps the
// child so that no zombie stays. The check for 0 matters: kill with pid 0 would signal the test's
// own process group.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(100ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

class PromptWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Installed("Xvfb") || !Installed("xdotool")) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed (apt-get install xvfb xdotool): "
                            "the real-window check is skipped";
        }
        // A running X server holds /tmp/.X<n>-lock for display n, so the first number from 150 to
        // 199 without that file is taken.
        for (int n = 150; n < 200 && display.empty(); ++n) {
            if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) display = ":" + std::to_string(n);
        }
        ASSERT_FALSE(display.empty()) << "no free X display number";
        xvfb = Spawn({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {});
        // xdotool prints nothing on its standard output until it can connect, so the first
        // non-empty answer means the server accepts clients.
        for (int i = 0; i < 100 && Xdo("getmouselocation").empty(); ++i) std::this_thread::sleep_for(100ms);
        ASSERT_FALSE(Xdo("getmouselocation").empty()) << "Xvfb did not start on " << display;
        dir = fs::temp_directory_path() / ("zg_prompt_window_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "run");
        fs::copy(ZG_GAME_DIR, dir / "game", fs::copy_options::recursive);
        // With DialogMode.txt gone from the copy, finding it at the end of the test shows that
        // this run wrote it.
        fs::remove(dir / "game" / "DialogMode.txt");
        fs::remove(dir / "game" / "GameRunning.txt");
    }
    void TearDown() override {
        // The game goes first, while its display is still up. After a skipped SetUp both ids are 0
        // and dir is empty, so nothing is stopped or deleted.
        Stop(game);
        Stop(xvfb);
        if (!dir.empty()) fs::remove_all(dir);
    }

    std::string Xdo(const std::string& args) { return Capture("DISPLAY=" + display + " xdotool " + args); }

    // The visible window with exactly this title, waited for up to `seconds`.
    std::optional<Geometry> WaitWindow(const std::string& title, int seconds) {
        for (int i = 0; i < seconds * 10; ++i) {
            // xdotool takes the name as a regular expression. Without the anchors "Zindle's
            // Genius" would also match the options window and "Zindle's Genius 1.0".
            const std::string ids = Xdo("search --onlyvisible --name \"^" + title + "\\$\"");
            if (!ids.empty()) {
                const std::string id = ids.substr(0, ids.find('\n'));
                const std::string shell = Xdo("getwindowgeometry --shell " + id);
                Geometry g;
                // The window id is read but not counted, so 4 means that x, y, width and height
                // all arrived. A window that vanished between the two calls gives less and is
                // searched for again.
                if (std::sscanf(shell.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &g.x, &g.y,
                                &g.w, &g.h) == 4) {
                    return g;
                }
            }
            // A game that has exited opens no more windows, so the wait ends early. This call has
            // reaped it, and game is set to 0 so that Stop does not signal an id the system may
            // have reused.
            if (waitpid(game, nullptr, WNOHANG) == game) {
                game = 0;
                return std::nullopt;
            }
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }
    void Click(int x, int y) {
        Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
        std::this_thread::sleep_for(200ms);
        Xdo("click 1");
    }

    std::string display;
    pid_t xvfb = 0;
    pid_t game = 0;
    fs::path dir;
};

TEST_F(PromptWindowTest, TheMascotStandsBesidePlayAsksTheAgeAndOkOpensTheGame) {
    game = Spawn({ZG_BINARY, "--data", (dir / "game").string(), "--windowed"},
                 {{"DISPLAY", display},
                  {"SDL_VIDEODRIVER", "x11"},
                  {"XDG_RUNTIME_DIR", (dir / "run").string()},
                  {"ALSOFT_DRIVERS", "null"},
                  {"ASAN_OPTIONS", "detect_leaks=0"}});
    const auto mascot = WaitWindow("Role Model", 60);
    const auto prompt = WaitWindow("Zindle's Genius", 10);
    ASSERT_TRUE(mascot && prompt) << "the mascot and the prompt did not appear";
    // The prompt starts where the mascot ends: a mascot at x 100 and 200 wide would put the prompt
    // at x 300.
    EXPECT_EQ(prompt->x, mascot->x + mascot->w);
    EXPECT_EQ(prompt->y, mascot->y);
    EXPECT_GT(mascot->w, 1);

    // xdotool moves the pointer in screen coordinates, so the button's offset is added to the
    // window's own origin.
    Click(prompt->x + 220, prompt->y + 132);  // Play Game
    const auto age = WaitWindow("Options Menu -- Zindle's Genius", 20);
    ASSERT_TRUE(age) << "Play did not open the age dialog";
    Click(age->x + age->w / 2, age->y + 264);  // OK
    const auto window = WaitWindow("Zindle's Genius 1.0", 120);
    ASSERT_TRUE(window) << "OK did not open the game window";
    EXPECT_EQ(window->w, 800);
    EXPECT_TRUE(fs::exists(dir / "game" / "DialogMode.txt"));
}

}  // namespace
}  // namespace zg
