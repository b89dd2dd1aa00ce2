#include "app/settings.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "platform/files.h"

namespace zg {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

bool ReadInt(const std::string& word, int& out) {
    int v = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || ptr != end || word.empty()) return false;
    out = v;
    return true;
}

bool ReadPercent(const std::vector<std::string>& words, int& out) {
    int v = 0;
    if (words.size() != 2 || !ReadInt(words[1], v) || v < 0 || v > 100) return false;
    out = v;
    return true;
}

bool ReadBool(const std::vector<std::string>& words, bool& out) {
    if (words.size() != 2) return false;
    const std::string v = Lower(words[1]);
    if (v == "true" || v == "on" || v == "yes")
        out = true;
    else if (v == "false" || v == "off" || v == "no")
        out = false;
    else
        return false;
    return true;
}

// Reads a two-word choice: `out` becomes whether the value is `yes`; false for any other word.
bool ReadChoice(const std::vector<std::string>& words, const char* yes, const char* no, bool& out) {
    if (words.size() != 2) return false;
    const std::string v = Lower(words[1]);
    if (v != yes && v != no) return false;
    out = v == yes;
    return true;
}

// A language code names a catalog file: letters, digits and "_" only. "system" clears it.
bool ReadLanguage(const std::vector<std::string>& words, std::string& out) {
    if (words.size() != 2 || words[1].size() > 16) return false;
    for (char c : words[1]) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    out = Lower(words[1]) == "system" ? "" : words[1];
    return true;
}

// One line's words into the settings; false when the line is no setting or its value cannot be
// read (the setting then keeps its value).
bool ApplyLine(const std::vector<std::string>& words, GameSettings& s) {
    if (words.empty()) return false;
    const std::string name = Lower(words[0]);
    if (name == "music") return ReadPercent(words, s.musicVolume);
    if (name == "effects") return ReadPercent(words, s.effectsVolume);
    if (name == "speech") return ReadPercent(words, s.speechVolume);
    if (name == "muted") return ReadBool(words, s.muted);
    if (name == "captions") return ReadBool(words, s.captions);
    if (name == "parentlock") return ReadBool(words, s.parentLock);
    if (name == "largepointer") return ReadBool(words, s.largePointer);
    if (name == "fullscreen") return ReadBool(words, s.fullScreen);
    if (name == "scaling") return ReadChoice(words, "integer", "fit", s.integerScaling);
    if (name == "filtering") return ReadChoice(words, "smooth", "sharp", s.smoothFiltering);
    if (name == "language") return ReadLanguage(words, s.language);
    WindowPlace w;
    if (name == "window" && words.size() == 5 && ReadInt(words[1], w.x) && ReadInt(words[2], w.y) &&
        ReadInt(words[3], w.width) && ReadInt(words[4], w.height) && w.width >= 200 && w.height >= 150 &&
        w.width <= 16384 && w.height <= 16384) {
        s.window = w;
        return true;
    }
    return false;
}

const char* Word(bool b) {
    return b ? "true" : "false";
}

}  // namespace

GameSettings GameSettings::Parse(const std::string& text) {
    GameSettings s;
    TextReader reader(text);
    std::string line;
    while (reader.ReadLine(line)) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty() || words[0][0] == '#') continue;
        ApplyLine(words, s);
    }
    return s;
}

std::string GameSettings::Format() const {
    std::ostringstream out;
    out << "music " << musicVolume << "\n"
        << "effects " << effectsVolume << "\n"
        << "speech " << speechVolume << "\n"
        << "muted " << Word(muted) << "\n"
        << "captions " << Word(captions) << "\n"
        << "scaling " << (integerScaling ? "integer" : "fit") << "\n"
        << "filtering " << (smoothFiltering ? "smooth" : "sharp") << "\n"
        << "parentlock " << Word(parentLock) << "\n"
        << "largepointer " << Word(largePointer) << "\n"
        << "fullscreen " << Word(fullScreen) << "\n";
    if (!language.empty()) out << "language " << language << "\n";
    if (window)
        out << "window " << window->x << " " << window->y << " " << window->width << " " << window->height
            << "\n";
    return out.str();
}

std::string GameSettings::Value(const std::string& name) const {
    const std::string key = Lower(name) + " ";
    TextReader reader(Format());
    std::string line;
    while (reader.ReadLine(line)) {
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    }
    return {};
}

bool GameSettings::Change(const std::string& name, const std::string& value) {
    // The words of one line of the file, so that the screen reads a value as the file does.
    return ApplyLine({name, value}, *this);
}

GameSettings GameSettings::Load(const std::filesystem::path& file) {
    auto reader = TextReader::FromFile(file);
    if (!reader) return GameSettings{};
    std::string text, line;
    while (reader->ReadLine(line)) text += line + "\n";
    return Parse(text);
}

bool GameSettings::Save(const std::filesystem::path& file) const {
    return WriteFileWhole(file, Format());
}

}  // namespace zg
