// The game itself, run headless on a fresh copy of the built content pack and driven by recorded
// actions. A headless replay ends the game when its recording ends, as a child closing the
// window there would.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_picture.h"
#include "support/run_program.h"

namespace zg::test {

class GameWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::filesystem::temp_directory_path() /
               ("zg_walk_" + std::to_string(getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        Fresh();
    }
    void TearDown() override { std::filesystem::remove_all(game); }

    // A new copy of the game folder: no saved game, no help flags.
    void Fresh() {
        std::filesystem::remove_all(game);
        ASSERT_TRUE(std::filesystem::is_directory(ZG_GAME_DIR)) << "build the content first: content/build";
        std::filesystem::copy(ZG_GAME_DIR, game, std::filesystem::copy_options::recursive);
        // The walks' pictures show the screens alone; the captions of spoken lines have their
        // own tests (captions_test.cpp).
        std::ofstream(game / "settings.txt") << "captions false\n";
        Prepare();
    }
    // Changes a suite makes to every fresh copy.
    virtual void Prepare() {}

    // Plays the actions into the game (an empty list runs a few frames) and returns the exit code.
    int Play(const std::vector<RecordedAction>& actions) {
        std::string args = " --frames 10";
        if (!actions.empty()) {
            WriteRecording(game / "walk.txt", actions);
            args = " --replay walk.txt";
        }
        const auto run = RunZindlesGenius("--data " + game.string() + " --headless" + args +
                                          " --screenshot " + (game / "shot.png").string());
        output = run.output;
        shot = SdlPictureDecoder().Decode(game / "shot.png");
        return run.exitCode;
    }
    std::string Read(const char* name) const {
        std::ifstream in(game / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The colour of the last screenshot at (x, y), without alpha.
    uint32_t At(int x, int y) const { return shot ? shot->At(x, y) & 0xFFFFFF : 0; }
    // The pink of the intro's Play button, which the hall does not have.
    bool PlayButtonShown() const {
        const uint32_t p = At(440, 470);
        return (p >> 16) > 0xE0 && ((p >> 8) & 0xFF) < 0xA0;
    }

    std::filesystem::path game;
    std::shared_ptr<Picture> shot;
    std::string output;
};

}  // namespace zg::test
