// A game folder of the wizard's own (the dialog pictures and the suit of the built content
// pack), the file and picture services rooted there, and a headless desktop for the stages.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/dialog_form.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_picture.h"

namespace zg::test {

inline std::filesystem::path PersonalizeFixture(const char* name) {
    return std::filesystem::path(ZG_FIXTURES) / "personalize" / name;
}

class WizardFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        game = fs::temp_directory_path() /
               ("zg_wizard_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(game);
        const fs::path built = ZG_GAME_DIR;
        ASSERT_TRUE(fs::is_directory(built / "Info" / "dialogs")) << "build the content first: content/build";
        fs::create_directories(game / "Info" / "GlobalReferences" / "images");
        fs::copy(built / "Info" / "dialogs", game / "Info" / "dialogs", fs::copy_options::recursive);
        fs::copy(built / "Info" / "GlobalReferences" / "images" / "person",
                 game / "Info" / "GlobalReferences" / "images" / "person", fs::copy_options::recursive);
        // The pack's own figure goes: the wizard is to make it.
        fs::remove(game / "Info" / "GlobalReferences" / "images" / "person" / "doctor.bmp");
        resolver.SetRoot(game);
        Services().files = &resolver;
        Services().pictures = &pictures;
    }
    void TearDown() override {
        Services() = Platform{};
        std::filesystem::remove_all(game);
    }
    std::filesystem::path Person(const char* name) const {
        return game / "Info" / "GlobalReferences" / "images" / "person" / name;
    }

    std::filesystem::path game;
    PathResolver resolver;
    SdlPictureDecoder decoder;
    PictureCache pictures{decoder};
    HeadlessDesktop desktop;
};

}  // namespace zg::test
