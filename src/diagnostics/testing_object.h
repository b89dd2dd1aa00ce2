// The event log: message lines written to text files in the application folder, one file per
// named channel, each filtered by a severity threshold. Channel names compare ignoring case.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace zg {

// A text box that shows channel messages newest first (the debug window's). Window output is
// off in this system, so nothing writes to one; the channel table keeps them all the same.
class EventWindow {
  public:
    virtual ~EventWindow() = default;
    virtual void PrependText(const std::string& text) = 0;
};

class TestingObject {
  public:
    // `appFolder` is the application folder; every channel file is created directly in it.
    explicit TestingObject(std::filesystem::path appFolder);
    ~TestingObject();
    TestingObject(const TestingObject&) = delete;
    TestingObject& operator=(const TestingObject&) = delete;

    // Creates (or empties) `eventFile` and registers it under `eventID` with the threshold;
    // a given window is registered under the same ID (non-owning: it must outlive the log).
    void Initialize(const std::string& eventID, const std::string& eventFile, EventWindow* eventWindow,
                    int16_t severityThreshold);
    // Creates (or empties) `fileName`, writes "Initializing the Event Log" into it and
    // registers it under `eventID`.
    void RegisterNewEventFile(const std::string& eventID, const std::string& fileName,
                              int16_t severityThreshold);
    // Writes `message` as one line to the channel's file when `severity` reaches the channel's
    // threshold. A channel that was never registered drops the message. A channel file stops
    // at kMaxFileBytes with a line saying so: a warning repeated every frame of a long session
    // must not fill the disk.
    void LogEvent(const std::string& message, int16_t severity, const std::string& eventID);

    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

    bool FileOutputOn() const { return m_bFileOutput; }
    bool WindowOutputOn() const { return m_bWindowOutput; }

  private:
    struct Channel {
        std::unique_ptr<std::ofstream> stream;
        int16_t threshold = 0;
        EventWindow* window = nullptr;
        size_t bytes = 0;  // written since the file was created
        bool full = false;
    };
    Channel& Register(const std::string& eventID, const std::string& fileName, int16_t threshold);

    std::filesystem::path m_folder;
    // Neither is changed by any operation: the log writes files and never the window.
    const bool m_bFileOutput = true;
    const bool m_bWindowOutput = false;
    // Keyed by the lower-cased channel name.
    std::map<std::string, Channel> m_channels;
};

}  // namespace zg
