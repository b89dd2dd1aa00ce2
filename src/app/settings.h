// The settings a family changes: sound volumes, captions, how the picture is scaled, the parent
// lock, the large pointer, and where the window was. Kept in one small text file,
// "settings.txt" in the user's config folder (UserPaths::SettingsFile), one "name value" pair a
// line:
//
//     music 80
//     effects 100
//     speech 100
//     muted false
//     captions true
//     scaling fit          (fit: as large as fits, 4:3 kept; integer: whole multiples only)
//     filtering smooth     (smooth or sharp)
//     parentlock false
//     largepointer false
//     fullscreen true
//     window 120 80 1024 768   (x y width height of the window when not full screen)
//     language fr          (the game's language by its catalog's code; "system" or none: the
//                           system's language)
//
// Unknown names and values out of range are ignored (a later version's file still loads), so a
// line written by hand that cannot be read keeps the default, and is reported. The parent lock
// fails safe: a line about it that cannot be read turns it on. A byte-order mark or UTF-16 text
// (as some editors save) reads as the text it carries.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zg {

struct WindowPlace {
    int x = 0, y = 0, width = 800, height = 600;
    bool operator==(const WindowPlace&) const = default;
};

struct GameSettings {
    int musicVolume = 80;  // percent, 0 ... 100
    int effectsVolume = 100;
    int speechVolume = 100;
    bool muted = false;
    bool captions = true;
    bool integerScaling = false;
    bool smoothFiltering = true;
    bool parentLock = false;
    bool largePointer = false;
    bool fullScreen = true;
    std::optional<WindowPlace> window;  // none until the window was placed once
    std::string language;               // a catalog's code ("fr", "pt_BR"); empty: the system's

    bool operator==(const GameSettings&) const = default;

    // A settings file larger than this is not read: no hand writes one, and reading a huge one
    // would hold the start for seconds.
    static constexpr uintmax_t kMaxFileBytes = 64 * 1024;

    // Reads the text; anything it cannot read keeps the default (the parent lock: on). Each
    // line it cannot read is added to `problems`, when given, as "line N: ...".
    static GameSettings Parse(const std::string& text, std::vector<std::string>* problems = nullptr);
    std::string Format() const;

    // One setting's value as the file writes it ("80", "true", "fit"); empty for a name the
    // file has not.
    std::string Value(const std::string& name) const;
    // Sets one setting from its word in the file, as a line "name value" would. False when the
    // name is unknown or the value cannot be read (the setting then keeps its value).
    bool Change(const std::string& name, const std::string& value);

    // Missing file: the defaults. An unreadable file, or one over kMaxFileBytes: the defaults,
    // and a problem says so.
    static GameSettings Load(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);
    // Replaces the file whole; false when it cannot be written.
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace zg
