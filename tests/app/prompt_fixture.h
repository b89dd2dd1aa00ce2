// A game folder of the test's own for the start prompt's tests: the dialog pictures and the
// mascot copied from the built content, headless services rooted there, the preference state
// fresh, and helpers to write and read its small files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/preferences.h"
#include "dialogs/dialog_form.h"
#include "engine/globals.h"
#include "support/headless_services.h"

namespace zg::test {

namespace fs = std::filesystem;

class PromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zg_prompt_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Info");
        ASSERT_TRUE(fs::is_directory(fs::path(ZG_GAME_DIR) / "Info" / "dialogs"))
            << "build the content first";
        fs::copy(fs::path(ZG_GAME_DIR) / "Info" / "dialogs", root / "Info" / "dialogs");
        fs::copy(fs::path(ZG_GAME_DIR) / "Info" / "rolemodel", root / "Info" / "rolemodel");
        fs::copy_file(fs::path(ZG_GAME_DIR) / "maker.txt", root / "maker.txt");
        ResetGlobals();
        Globals().AppPath = root.string();
        services.InstallServices(root);
        Preferences() = PreferenceState{};
    }
    void TearDown() override {
        services.UninstallServices();
        ResetGlobals();
        fs::remove_all(root);
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::binary) << text;
        services.resolver.Invalidate();
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return fs::exists(root / name); }

    // A press in the middle of the normal image of pair `index`.
    static void Press(DialogForm& form, int index) {
        const ImageButtonPair* pair = form.ImageButton(index);
        ASSERT_NE(pair, nullptr) << form.Name() << " has no image button " << index;
        const Rect r = pair->NormalRect();
        form.PointerDown(r.x + r.w / 2, r.y + r.h / 2);
    }
    static void Choose(DialogForm& form, const OptionButton* option) {
        form.PointerDown(option->rect.x + 4, option->rect.y + 4);
    }

    fs::path root;
    HeadlessServices services;
};

}  // namespace zg::test
