// The headless game every screens test runs on: a fresh copy of tests/fixtures/screens/game in a
// temporary folder (AppPath and the resolver's root), a virtual clock with its timer queue,
// recorded message boxes, a recording draw device, a headless window, the silent audio system
// and an event log writing "general.txt" into the game folder. Data and fatal errors are caught.
// The factory makes the interface types, as it does in the program.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/testing_object.h"
#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "platform/fatal.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_picture.h"
#include "render/textures.h"
#include "screens/game_logic_layer.h"
#include "screens/register_types.h"
#include "sound/audio_system.h"
#include "support/headless_services.h"

namespace zg::test {

namespace fs = std::filesystem;

class ScreensTest : public ::testing::Test, protected HeadlessServices {
  protected:
    ScreensTest() : HeadlessServices(1000) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        root = fs::temp_directory_path() / ("zg_screens_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(root);
        fs::copy(fs::path(ZG_FIXTURES) / "screens" / "game", root, fs::copy_options::recursive);

        ResetGlobals();
        RegisterInterfaceTypes();
        Globals().AppPath = root.string();
        Globals().GameIsActive = true;
        InstallServices(root);
        Services().window = &window;
        SetFatalHandler([](const std::string& message) { throw FatalErrorException{message}; });
        eventLog = std::make_unique<TestingObject>(root);
        eventLog->Initialize("general", "general.txt", nullptr, 10);
        Globals().EventLog = eventLog.get();
        AudioSystem::Init({.silent = true});
    }

    void TearDown() override {
        layer.reset();
        ResetGlobals();
        ResetObjectTypes();
        AudioSystem::Shutdown();
        eventLog.reset();
        SetFatalHandler({});
        UninstallServices();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The global objects of "\Info\globalgameobjects.txt", loaded with `parent` as their parent
    // (the program's start-up does this before the layer's Initialize).
    void LoadGlobals(MessageReceiver* parent) {
        auto list = OpenDataFile(Globals().AppPath + "\\Info\\globalgameobjects.txt");
        ASSERT_TRUE(list.has_value());
        std::string line;
        while (list->ReadLine(line)) {
            auto object = LoadGameObjectFromFile(Globals().AppPath + line, 0, ParentLink(parent));
            ASSERT_NE(object, nullptr) << line;
            Globals().GlobalObjects.Add(object->ObjectName(), object);
        }
    }

    // A layer with the globals loaded under it, initialized and (unless told) turned on.
    GameLogicLayer& StartLayer(GameLogicHooks hooks = {}, bool turnOn = true) {
        layer = std::make_unique<GameLogicLayer>(std::move(hooks));
        LoadGlobals(layer.get());
        layer->Initialize(0);
        if (turnOn) layer->TurnOn();
        return *layer;
    }

    // The next run of the game in the same folder: the layer and the registries go, as at the
    // end of a process, and start again.
    GameLogicLayer& Restart(GameLogicHooks hooks = {}) {
        layer.reset();
        ResetGlobals();
        Globals().AppPath = root.string();
        Globals().GameIsActive = true;
        Globals().EventLog = eventLog.get();
        return StartLayer(std::move(hooks));
    }

    // Sends a message to the layer as an object's NotifyParent would; returns isValid.
    bool Send(const std::string& message, bool verifyMode = false, GameObject* child = nullptr,
              bool isValid = true) {
        layer->HandleMessage(message, child, verifyMode, isValid);
        return isValid;
    }

    std::shared_ptr<GameObject> Doctor() const { return FindGlobalObject("doctor"); }
    std::string CurrentName() const {
        return layer->CurrentScreen() ? layer->CurrentScreen()->ObjectName() : std::string("(none)");
    }
    std::string PreviousName() const {
        return layer->PreviousScreen() ? layer->PreviousScreen()->ObjectName() : std::string("(none)");
    }
    // The child of `screen` with that name, or null.
    static std::shared_ptr<GameObject> ChildOf(const std::shared_ptr<GameObject>& screen,
                                               const std::string& name) {
        if (!screen) return nullptr;
        auto* found = screen->Children().Find(name);
        return found ? *found : nullptr;
    }

    fs::path Real(const std::string& relative) const { return root / relative; }
    std::string ReadText(const std::string& relative) const {
        std::ifstream in(Real(relative), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteText(const std::string& relative, const std::string& text) {
        fs::create_directories(Real(relative).parent_path());
        std::ofstream(Real(relative), std::ios::binary) << text;
        resolver.Invalidate();
    }
    std::string EventLogText() const { return ReadText("general.txt"); }

    // The background music: a tone of `seconds` as a WAV file named "\info\vintage.wma" (the
    // decoder goes by the content, not the name).
    void WriteMusic(double seconds) {
        constexpr int kRate = 8000;
        const auto frames = static_cast<uint32_t>(std::lrint(seconds * kRate));
        std::string out = "RIFF";
        const auto put = [&out](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        put(36 + frames * 2, 4);
        out += "WAVEfmt ";
        put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(kRate * 2, 4), put(2, 2), put(16, 2);
        out += "data";
        put(frames * 2, 4);
        for (uint32_t i = 0; i < frames; ++i) {
            put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.3))), 2);
        }
        WriteText("info/vintage.wma", out);
    }

    // Advances the clock and fires what fell due.
    void Tick(uint32_t ms) {
        clock.Advance(ms);
        timers.RunDue();
    }

    fs::path root;
    HeadlessWindow window;
    std::unique_ptr<TestingObject> eventLog;
    std::unique_ptr<GameLogicLayer> layer;
};

}  // namespace zg::test
