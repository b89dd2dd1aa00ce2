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

void ReadPercent(const std::vector<std::string>& words, int& out) {
    int v = 0;
    if (words.size() == 2 && ReadInt(words[1], v) && v >= 0 && v <= 100) out = v;
}

void ReadBool(const std::vector<std::string>& words, bool& out) {
    if (words.size() != 2) return;
    const std::string v = Lower(words[1]);
    if (v == "true" || v == "on" || v == "yes") out = true;
    if (v == "false" || v == "off" || v == "no") out = false;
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
        const std::string name = Lower(words[0]);
        if (name == "music") ReadPercent(words, s.musicVolume);
        if (name == "effects") ReadPercent(words, s.effectsVolume);
        if (name == "speech") ReadPercent(words, s.speechVolume);
        if (name == "muted") ReadBool(words, s.muted);
        if (name == "captions") ReadBool(words, s.captions);
        if (name == "parentlock") ReadBool(words, s.parentLock);
        if (name == "largepointer") ReadBool(words, s.largePointer);
        if (name == "fullscreen") ReadBool(words, s.fullScreen);
        if (name == "scaling" && words.size() == 2) {
            const std::string v = Lower(words[1]);
            if (v == "fit" || v == "integer") s.integerScaling = v == "integer";
        }
        if (name == "filtering" && words.size() == 2) {
            const std::string v = Lower(words[1]);
            if (v == "smooth" || v == "sharp") s.smoothFiltering = v == "smooth";
        }
        WindowPlace w;
        if (name == "window" && words.size() == 5 && ReadInt(words[1], w.x) && ReadInt(words[2], w.y) &&
            ReadInt(words[3], w.width) && ReadInt(words[4], w.height) && w.width >= 200 && w.height >= 150 &&
            w.width <= 16384 && w.height <= 16384) {
            s.window = w;
        }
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
    if (window)
        out << "window " << window->x << " " << window->y << " " << window->width << " " << window->height
            << "\n";
    return out.str();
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
