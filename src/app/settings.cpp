/*
 * Turns settings text into a GameSettings and back again. Parse cuts each line into words and
 * ApplyLine hands them to the reader for that name; Change goes through the same ApplyLine, and
 * Value looks its answer up in Format's output, so file and screen share one syntax. A new setting
 * therefore needs a line both in ApplyLine and in Format. The readers write their result only once
 * the whole value has passed, which is what lets a bad line leave the earlier value alone.
 */
#include "app/settings.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/text_encoding.h"

namespace zg {

namespace {

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 letters pass through untouched.
std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// The whole word must be the number: "80%" stops from_chars before the end and is refused, as are
// "+80" and a value too large for an int. A minus sign is accepted, so callers check the range.
bool ReadInt(const std::string& word, int& out) {
    int v = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || ptr != end || word.empty()) return false;
    out = v;
    return true;
}

// The setting's name counts as the first word, so "music 80" has two and "music 80 90" is refused
// rather than cut short.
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
    // `yes` and `no` must be given in lower case, because the value is lowered before it is
    // compared.
    if (words.size() != 2) return false;
    const std::string v = Lower(words[1]);
    if (v != yes && v != no) return false;
    out = v == yes;
    return true;
}

// A language code names a catalog file: letters, digits and "_" only. "system" clears it.
bool ReadLanguage(const std::vector<std::string>& words, std::string& out) {
    // An empty value can come only through Change, since a line of the file yields no empty words;
    // it passes the loop and clears the language, as "system" does.
    if (words.size() != 2 || words[1].size() > 16) return false;
    for (char c : words[1]) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    // Only the comparison ignores case: "pt_BR" is stored as written.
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
    // Read into a local first, so that a line failing at its fourth number does not leave half a
    // window behind. The position has no limits and may be negative; only the size is checked.
    WindowPlace w;
    if (name == "window" && words.size() == 5 && ReadInt(words[1], w.x) && ReadInt(words[2], w.y) &&
        ReadInt(words[3], w.width) && ReadInt(words[4], w.height) && w.width >= 200 && w.height >= 150 &&
        w.width <= 16384 && w.height <= 16384) {
        s.window = w;
        return true;
    }
    return false;
}

// A line as a report can show it: other control bytes as '?', and no more than a screen's width.
std::string Printable(const std::string& line) {
    constexpr size_t kShown = 60;
    std::string out;
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there,
    // count as below 0x20 and turn into '?'.
    for (char c : line.substr(0, kShown))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    if (line.size() > kShown) out += "...";
    return out;
}

const char* Word(bool b) {
    return b ? "true" : "false";
}

}  // namespace

// Starts from the defaults and applies the lines from top to bottom, so of two good lines with the
// same name the later one wins.
GameSettings GameSettings::Parse(const std::string& text, std::vector<std::string>* problems) {
    GameSettings s;
    TextReader reader(TextAsUtf8(text));
    std::string line;
    while (reader.ReadLine(line)) {
        // Splitting at white space drops tabs, repeated blanks and a carriage return at the line's
        // end.
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // Blank lines and notes are passed over without a problem; "#" need not stand apart from
        // the text after it.
        if (words.empty() || words[0][0] == '#') continue;
        if (ApplyLine(words, s)) continue;
        // Whatever a damaged line about the lock meant, a child must not be let out by it.
        if (Lower(line).find("parentlock") != std::string::npos) s.parentLock = true;
        if (problems != nullptr) {
            problems->push_back("line " + std::to_string(reader.LineNumber()) + ": \"" + Printable(line) +
                                "\" is no setting this game reads; it is left out" +
                                (s.parentLock ? " (the parent lock is on)" : ""));
        }
    }
    return s;
}

// Each line is a lower-case name, one blank and the value. Value relies on exactly this shape.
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
    // Without a language no line is written, and Parse then leaves the field empty, so the setting
    // survives the round trip.
    if (!language.empty()) out << "language " << language << "\n";
    if (window)
        out << "window " << window->x << " " << window->y << " " << window->width << " " << window->height
            << "\n";
    return out.str();
}

// The blank added to the key makes the whole name match: "Music" becomes "music " and gives "80",
// while "mus" finds nothing.
std::string GameSettings::Value(const std::string& name) const {
    const std::string key = Lower(name) + " ";
    TextReader reader(Format());
    std::string line;
    while (reader.ReadLine(line)) {
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    }
    return {};
}

// `value` goes in as one word, unsplit: pass "80", not "80 ", which ReadInt refuses.
bool GameSettings::Change(const std::string& name, const std::string& value) {
    // The words of one line of the file, so that the screen reads a value as the file does.
    return ApplyLine({name, value}, *this);
}

GameSettings GameSettings::Load(const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::error_code ec;
    // A first start has no file yet, so this is no problem to report.
    if (!std::filesystem::exists(file, ec)) return GameSettings{};
    auto tell = [&](const std::string& what) {
        if (problems != nullptr) problems->push_back(what);
    };
    // The size is asked before anything is allocated or read; a file of exactly kMaxFileBytes is
    // still accepted.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        tell("cannot be read (" + ec.message() + "); the settings start as they were first installed");
        return GameSettings{};
    }
    if (size > kMaxFileBytes) {
        tell("is " + std::to_string(size / 1024) + " KB, more than a settings file can be (" +
             std::to_string(kMaxFileBytes / 1024) +
             " KB); it is not read, and the settings start as they were first installed");
        return GameSettings{};
    }
    // Binary, so that the bytes read match the size just asked and UTF-16 text arrives unchanged.
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // A file that has shrunk since its size was taken makes the read fail. An empty file reads
    // well and gives the defaults.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        tell("cannot be read; the settings start as they were first installed");
        return GameSettings{};
    }
    return Parse(text, problems);
}

// Writes only what Format knows: notes and unknown lines in a file edited by hand are gone after a
// save.
bool GameSettings::Save(const std::filesystem::path& file) const {
    return WriteFileWhole(file, Format());
}

}  // namespace zg
