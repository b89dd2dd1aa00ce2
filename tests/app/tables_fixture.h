// The headless services the registry, table and progress tests run on: a fresh copy of the
// fixture folder tests/fixtures/app as AppPath (the tests write into it), recorded message
// boxes, a recording draw device with a picture cache, and the data-error reports collected.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tables.h"
#include "engine/data_file.h"
#include "engine/globals.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_picture.h"
#include "render/textures.h"
#include "support/headless_services.h"

namespace zg::test {

namespace fs = std::filesystem;

class TablesTest : public ::testing::Test, protected HeadlessServices {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::path(::testing::TempDir()) /
                 ("zg_app_" + std::string(info->test_suite_name()) + "_" + info->name());
        fs::remove_all(m_root);
        ASSERT_TRUE(CopyFolder(fs::path(ZG_FIXTURES) / "app", m_root));

        ResetGlobals();
        ResetTables();
        Globals().AppPath = m_root.string();
        InstallServices(m_root);
    }
    void TearDown() override {
        ResetGlobals();
        ResetTables();
        UninstallServices();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // The real file of a game path below the copy.
    fs::path File(const std::string& gamePath) { return resolver.Resolve(gamePath); }
    // Replaces a file of the copy with `lines` (CRLF line ends, the last line terminated).
    void WriteFile(const std::string& gamePath, const std::vector<std::string>& lines) {
        ASSERT_TRUE(WriteLinesWhole(File(gamePath), lines));
        resolver.Invalidate();
    }
    void RemoveFile(const std::string& gamePath) {
        fs::remove(File(gamePath));
        resolver.Invalidate();
    }
    std::string GamePath(const std::string& below) { return Globals().AppPath + below; }
    // The texts of the message boxes shown so far.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& box : dialogs.boxes) out.push_back(box.text);
        return out;
    }
    // Whether some data-error report contains every one of `parts`.
    bool Reported(std::initializer_list<std::string> parts) const {
        for (const std::string& report : dataErrors) {
            bool all = true;
            for (const std::string& part : parts) all = all && report.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    fs::path m_root;
};

}  // namespace zg::test
