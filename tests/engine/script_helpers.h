// Helpers for the tests of scripts, messages, content checks and pointer events: objects built
// in code, objects that record what reaches them, and an event log in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/testing_object.h"
#include "engine/script_state.h"
#include "engine_fixture.h"

namespace zg::test {

// A named object of the factory's type for `type` (a button when the keyword makes none),
// with ObjectType `type` as written.
inline std::shared_ptr<GameObject> MakeObject(const std::string& type, const std::string& name) {
    std::shared_ptr<GameObject> object = CreateGameObject(type);
    if (!object) object = std::make_shared<ConcreteGameObject>();
    object->SetObjectType(type);
    object->SetObjectName(name);
    return object;
}

// Gives `object` a script named `name` parsed from `lines`.
inline std::shared_ptr<ScriptState> AddScript(GameObject& object, const std::string& name,
                                              const std::vector<std::string>& lines) {
    auto script = std::make_shared<ScriptState>();
    script->SetName(name);
    script->Parse(lines);
    object.ScriptStates().Add(name, script);
    return script;
}

// Gives `object` a state binding `script` (and optionally a sound and an animation).
inline void AddState(GameObject& object, const std::string& name, const std::string& script = "nothing",
                     const std::string& sound = "nothing", const std::string& animation = "nothing") {
    auto state = std::make_shared<ObjState>();
    state->Name = name;
    state->SoundState = sound;
    state->AnimationState = animation;
    state->ScriptState = script;
    object.ObjStates().Add(name, state);
}

// Records the script commands it is given instead of carrying them out.
class RecordingObject : public ConcreteGameObject {
  public:
    void Interpret(const std::string& statement, bool verifyMode, bool& isValid) override {
        statements.push_back(statement);
    }
    std::vector<std::string> statements;
};

// Records every message it receives, then handles it as usual.
class MessageRecorder : public ConcreteGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override {
        messages.push_back(message);
        senders.push_back(child);
        verifying.push_back(verifyMode);
        GameObject::HandleMessage(message, child, verifyMode, isValid);
    }
    std::vector<std::string> messages;
    std::vector<GameObject*> senders;
    std::vector<bool> verifying;
};

template <class T>
std::shared_ptr<T> Make(const std::string& type, const std::string& name) {
    auto object = std::make_shared<T>();
    object->SetObjectType(type);
    object->SetObjectName(name);
    return object;
}

// The event log's "general" channel in a folder of its own, installed while it lives.
class TempEventLog {
  public:
    TempEventLog() : m_folder(NewFolder()), m_log(m_folder) {
        m_log.Initialize("general", "general.txt", nullptr, 10);
        Globals().EventLog = &m_log;
    }
    ~TempEventLog() {
        if (Globals().EventLog == &m_log) Globals().EventLog = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    TempEventLog(const TempEventLog&) = delete;
    TempEventLog& operator=(const TempEventLog&) = delete;

    // The lines written so far (the log flushes every line).
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(m_folder / "general.txt", std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

  private:
    static std::filesystem::path NewFolder() {
        static std::atomic<int> counter{0};
        auto folder = std::filesystem::path(::testing::TempDir()) /
                      ("zg_eventlog_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        return folder;
    }
    std::filesystem::path m_folder;
    TestingObject m_log;
};

}  // namespace zg::test
