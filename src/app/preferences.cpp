/*
 * Turns one-line text files into a PreferenceState and writes the options back. FirstLine,
 * WriteLine and FileExists reach the files through the shared file service; without it reads come
 * back empty and writes fail. RunLoadingSteps fills the state in a fixed order and picks the first
 * window from it.
 */
#include "app/preferences.h"

#include <fstream>
#include <string>

#include "engine/strings.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace zg {

namespace {

// The first line of a file of the game folder, without blanks around it and read through a
// byte-order mark or UTF-16 as an editor may save it; empty for a missing or empty file.
std::string FirstLine(const std::string& gamePath) {
    // Only the first line counts: a file's first few kilobytes hold it.
    constexpr size_t kRead = 4096;
    PathResolver* files = Services().files;
    if (files == nullptr) return {};
    std::ifstream in(files->Resolve(gamePath), std::ios::binary);
    if (!in) return {};
    std::string bytes(kRead, '\0');
    in.read(bytes.data(), kRead);
    // A file shorter than the buffer puts the stream in a failed state, but gcount still holds the
    // bytes read: a 4-byte file leaves 4, without the zero padding.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return TrimBlanks(TextReader(TextAsUtf8(bytes)).NextLine());
}

bool WriteLine(const std::string& gamePath, const std::string& line) {
    PathResolver* files = Services().files;
    if (files == nullptr) return false;
    const bool ok = WriteLinesWhole(files->Resolve(gamePath), {line});
    files->Invalidate();
    return ok;
}

bool FileExists(const std::string& gamePath) {
    PathResolver* files = Services().files;
    return files != nullptr && files->Exists(gamePath);
}

}  // namespace

PreferenceState& Preferences() {
    static PreferenceState state;
    return state;
}

void LoadPreferenceFiles(PreferenceState& state) {
    state.PersonalizeOn = IEquals(FirstLine("\\Personalize.txt"), "on");
    const std::string difficulty = FirstLine("\\DifficultyLevel.txt");
    if (IEquals(difficulty, "easy")) {
        state.DifficultyLevel = "Easy";
    } else if (IEquals(difficulty, "hard")) {
        state.DifficultyLevel = "Hard";
    } else {
        // Missing, empty and unknown text all end here, so an earlier value in `state` does not
        // survive a load.
        state.DifficultyLevel = "normal";
    }
    // An exact text match once blanks are trimmed: " 16 " gives 16, but "016" gives 32.
    state.GraphicsMode = FirstLine("\\GraphicsMode.txt") == "16" ? 16 : 32;
}

// Sets SafeModeOn but does not clear it, which is why RunLoadingSteps resets it first. If the file
// cannot be created, its line reads as empty and the flag stays as it was.
bool LoadGameMode(PreferenceState& state) {
    if (!FileExists("\\GameMode.txt")) WriteLine("\\GameMode.txt", "Normal");
    if (IEquals(FirstLine("\\GameMode.txt"), "safe")) state.SafeModeOn = true;
    return state.SafeModeOn;
}

bool PreviousRunFroze() {
    return FileExists("\\GameRunning.txt") && IEquals(FirstLine("\\GameRunning.txt"), "on");
}

FirstWindow RunLoadingSteps(PreferenceState& state) {
    state.SafeModeOn = false;
    LoadPreferenceFiles(state);
    // In safe mode already: no freeze check.
    if (LoadGameMode(state)) return FirstWindow::Prompt;
    return PreviousRunFroze() ? FirstWindow::SafeMode : FirstWindow::Prompt;
}

std::string DifficultyName(const std::string& level) {
    if (IEquals(level, "easy")) return "Easy";
    if (IEquals(level, "hard")) return "Hard";
    return "Normal";
}

bool SaveOptions(const PreferenceState& state) {
    bool ok = WriteLine("\\personalize.txt", state.PersonalizeOn ? "On" : "Off");
    // The write stands before `&& ok`, so a failed first write still lets the other two run, and
    // the result stays false.
    ok = WriteLine("\\GraphicsMode.txt", state.GraphicsMode == 16 ? "16" : "32") && ok;
    ok = WriteLine("\\DifficultyLevel.txt", DifficultyName(state.DifficultyLevel)) && ok;
    return ok;
}

bool WriteSafeGameMode() {
    return WriteLine("\\GameMode.txt", "Safe");
}

bool AgeQuestionAnswered() {
    return FileExists("\\DialogMode.txt");
}

bool MarkAgeQuestionAnswered() {
    return WriteLine("\\DialogMode.txt", "On");
}

std::string SettingsReport(const PreferenceState& state, FirstWindow first) {
    std::string out;
    out += std::string("PersonalizeOn ") + (state.PersonalizeOn ? "on" : "off") + "\n";
    out += "GraphicsMode " + std::to_string(state.GraphicsMode) + "\n";
    // Printed as held, so a default load shows "normal" where SaveOptions writes "Normal".
    out += "DifficultyLevel " + state.DifficultyLevel + "\n";
    out += std::string("SafeModeOn ") + (state.SafeModeOn ? "on" : "off") + "\n";
    out += std::string("first ") + (first == FirstWindow::SafeMode ? "safemode" : "prompt") + "\n";
    return out;
}

}  // namespace zg
