// What the interface-type tests share: the screens game (with the objects of
// tests/fixtures/screens/game/Info/Interface), a receiver standing in for the game logic layer,
// children that record the messages they get, and loading by header name.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "screens_fixture.h"

namespace zg::test {

// Stands in for the game logic layer: keeps what climbs out of a tree.
struct Inbox final : MessageReceiver {
    void HandleMessage(const std::string& message, GameObject*, bool, bool&) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

// A child that keeps the messages it is sent instead of acting on them.
class Listener final : public ConcreteGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject*, bool, bool&) override {
        heard.push_back(message);
    }
    std::vector<std::string> heard;
};

// An object of type T named `name` with ObjectType `type`, as a loader would leave it.
template <class T = ConcreteGameObject>
std::shared_ptr<T> Make(const std::string& name, const std::string& type) {
    auto object = std::make_shared<T>();
    object->SetObjectName(name);
    object->SetObjectType(type);
    return object;
}

class InterfaceTest : public ScreensTest {
  protected:
    // The object of a header file below "\Info\", loaded with the inbox as its parent.
    std::shared_ptr<GameObject> Load(const std::string& header) {
        return LoadGameObjectFromFile(Globals().AppPath + "\\Info\\" + header, 0, ParentLink(&inbox));
    }
    template <class T>
    std::shared_ptr<T> LoadAs(const std::string& header) {
        auto object = std::dynamic_pointer_cast<T>(Load(header));
        EXPECT_NE(object, nullptr) << header;
        return object;
    }

    // Sends `message` as a sibling or the layer would; returns isValid.
    static bool Tell(GameObject& to, const std::string& message, bool verifyMode = false) {
        bool isValid = true;
        to.HandleMessage(message, nullptr, verifyMode, isValid);
        return isValid;
    }

    // The draw calls of one sprite pass of `object` at the screen's origin.
    std::vector<RecordingDevice::Call> DrawOnce(GameObject& object, int16_t directive = 1) {
        device.calls.clear();
        clock.Advance(35);
        object.RefreshDirectX(nullptr, 0, 0, directive);
        return device.calls;
    }
    static int Count(const std::vector<RecordingDevice::Call>& calls, RecordingDevice::Op op) {
        int n = 0;
        for (const auto& call : calls) n += call.op == op ? 1 : 0;
        return n;
    }

    Inbox inbox;
};

}  // namespace zg::test
