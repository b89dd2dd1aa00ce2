// The headless services every engine test runs on: a virtual clock with its timer queue, a
// path resolver rooted at the engine fixture folder (which is also AppPath), recorded message
// boxes, a recording draw device and a picture cache. Data errors and fatal errors are caught.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "platform/fatal.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_picture.h"
#include "render/textures.h"
#include "sound/sound_state.h"
#include "support/headless_services.h"

namespace zg::test {

inline std::string FixtureRoot() {
    return std::string(ZG_FIXTURES) + "/engine";
}

// A sound that plays until told it has finished.
class FakeSound final : public SoundState {
  public:
    explicit FakeSound(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const override { return m_name; }
    void PlaySound() override {
        ++plays;
        playing = true;
    }
    void StopSound() override {
        ++stops;
        playing = false;
    }
    bool IsPlaying() override { return playing; }

    int plays = 0;
    int stops = 0;
    bool playing = false;

  private:
    std::string m_name;
};

// Records every message it receives (stands in for the game logic layer).
class RecordingReceiver final : public MessageReceiver {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override {
        messages.push_back(message);
        senders.push_back(child);
    }
    std::vector<std::string> messages;
    std::vector<GameObject*> senders;
};

class EngineTest : public ::testing::Test, protected HeadlessServices {
  protected:
    void SetUp() override {
        ResetGlobals();
        Globals().AppPath = FixtureRoot();
        Globals().GameIsActive = true;
        InstallServices(FixtureRoot());
        SetFatalHandler([](const std::string& message) { throw FatalErrorException{message}; });
    }
    void TearDown() override {
        ResetGlobals();
        SetFatalHandler({});
        UninstallServices();
    }

    // Loads the object whose header is at `gamePath` (below the fixture root).
    std::shared_ptr<GameObject> Load(const std::string& gamePath, ParentLink parent = nullptr) {
        return LoadGameObjectFromFile(Globals().AppPath + gamePath, 0, std::move(parent));
    }
    std::shared_ptr<GameObject> LoadWalker() { return Load("\\Info\\Walker\\walkerheader.txt"); }
    // Advances the clock and fires what fell due.
    void Tick(uint32_t ms) {
        clock.Advance(ms);
        timers.RunDue();
    }
    std::shared_ptr<FakeSound> AddSound(GameObject& object, const std::string& name) {
        auto sound = std::make_shared<FakeSound>(name);
        object.SoundStates().Add(name, sound);
        return sound;
    }
};

}  // namespace zg::test
