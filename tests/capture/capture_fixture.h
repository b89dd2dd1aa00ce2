// A game folder of the test's own with the headless services and a software drawing device,
// so that a capture reads back real drawn pixels; the desktop is a folder of the test's too.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_draw_device.h"

namespace zg::test {

class CaptureFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("zg_capture_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        game = root / "game";
        desktop = root / "desk top";
        std::filesystem::create_directories(game / "Info");
        resolver.SetRoot(game);
        std::string error;
        device = SdlDrawDevice::CreateSoftware(&error);
        ASSERT_TRUE(device) << error;
        Platform& p = Services();
        p.clock = &clock;
        p.timers = &timers;
        p.files = &resolver;
        p.device = device.get();
    }
    void TearDown() override {
        Services() = Platform{};
        device.reset();
        std::filesystem::remove_all(root);
    }

    // Fills the frame with one colour, as a frame tick of the game would draw it.
    void DrawFrame(uint32_t argb) {
        device->Clear(argb);
        device->BeginScene();
        device->EndScene();
    }
    // One pass of the main loop `ms` later.
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        timers.RunDue();
    }

    std::filesystem::path root, game, desktop;
    VirtualClock clock;
    TimerQueue timers{clock};
    PathResolver resolver;
    std::unique_ptr<SdlDrawDevice> device;
};

// Each channel of `argb` within `tolerance` of `want`'s (lossy video changes colours a little).
inline ::testing::AssertionResult NearColour(uint32_t argb, uint32_t want, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((argb >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << "0x" << argb << " is not near 0x" << want;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zg::test
