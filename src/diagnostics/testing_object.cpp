/*
 * Keeps a table of log channels, each a text file with its own severity threshold. Both
 * registration methods go through Register, which empties the file and resets the channel's
 * counters. LogEvent then finds the channel by the same lower-cased key, filters by severity and
 * appends one line, until the size limit closes the channel.
 */
#include "diagnostics/testing_object.h"

#include <iostream>

#include "platform/files.h"

namespace zg {

namespace {

std::string ChannelKey(const std::string& eventID) {
    // Folds ASCII letters alone, so "Main" and "MAIN" share a channel.
    std::string key = eventID;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace

TestingObject::TestingObject(std::filesystem::path appFolder) : m_folder(std::move(appFolder)) {}

// Streams close with the channels.
TestingObject::~TestingObject() = default;

TestingObject::Channel& TestingObject::Register(const std::string& eventID, const std::string& fileName,
                                                int16_t threshold) {
    // Makes the channel on first use and finds it again later: registering an ID twice starts its
    // file anew but keeps the window given before.
    Channel& channel = m_channels[ChannelKey(eventID)];
    channel.bytes = 0;
    channel.full = false;
    channel.stream = std::make_unique<std::ofstream>(OpenForWriting(m_folder / fileName, std::ios::trunc));
    if (!*channel.stream) {
        std::cerr << "zindles-genius: cannot create the event log "
                  << WriteTarget(m_folder / fileName).string() << "\n";
    }
    channel.threshold = threshold;
    return channel;
}

void TestingObject::Initialize(const std::string& eventID, const std::string& eventFile,
                               EventWindow* eventWindow, int16_t severityThreshold) {
    Channel& channel = Register(eventID, eventFile, severityThreshold);
    if (eventWindow != nullptr) channel.window = eventWindow;
}

void TestingObject::RegisterNewEventFile(const std::string& eventID, const std::string& fileName,
                                         int16_t severityThreshold) {
    Channel& channel = Register(eventID, fileName, severityThreshold);
    // Not added to channel.bytes, so the size limit counts messages alone.
    if (*channel.stream) *channel.stream << "Initializing the Event Log\r\n" << std::flush;
}

void TestingObject::LogEvent(const std::string& message, int16_t severity, const std::string& eventID) {
    auto it = m_channels.find(ChannelKey(eventID));
    if (it == m_channels.end()) return;
    Channel& channel = it->second;
    if (severity < channel.threshold) return;
    if (m_bFileOutput) {
        if (!channel.stream || !*channel.stream || channel.full) return;
        // The 2 stands for the line end: a message of 100 bytes counts as 102. One that would pass
        // the limit is left out whole, and `full` then drops shorter ones too, so the closing line
        // is written once.
        if (channel.bytes + message.size() + 2 > kMaxFileBytes) {
            channel.full = true;
            *channel.stream << "The event log is full: later messages are left out\r\n" << std::flush;
            return;
        }
        channel.bytes += message.size() + 2;
        // Flushed at once: the log is for finding faults, and a crash must not eat its tail.
        *channel.stream << message << "\r\n" << std::flush;
    } else if (m_bWindowOutput && channel.window != nullptr) {
        channel.window->PrependText(message + "\r\n");
    }
}

}  // namespace zg
