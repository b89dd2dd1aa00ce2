// The preference state and its files in the game folder: "Personalize.txt",
// "GraphicsMode.txt", "DifficultyLevel.txt", "GameMode.txt" (normal or safe mode),
// "DialogMode.txt" (the age question was answered) and, read here, the run marker
// "GameRunning.txt". Only a file's first line counts and letters are compared without regard to
// case; a file is written by replacing it whole. All paths go through the game's file service.
#pragma once
#include <cstdint>
#include <string>

namespace zg {

struct PreferenceState {
    bool PersonalizeOn = false;
    int16_t GraphicsMode = 32;
    // "Easy", "Hard", or anything else meaning normal ("normal" when the file gives nothing).
    std::string DifficultyLevel = "normal";
    bool SafeModeOn = false;
};

// The one preference state of the process.
PreferenceState& Preferences();

// The window a start shows first, after the loading steps.
enum class FirstWindow { Prompt, SafeMode };

// Reads "Personalize.txt", "DifficultyLevel.txt" and "GraphicsMode.txt" into `state`: "on",
// "easy"/"hard" and "16" as the files say, the defaults for a missing or empty file or any other
// text.
void LoadPreferenceFiles(PreferenceState& state);
// Creates "GameMode.txt" with "Normal" when it is missing, then reads it: true (and SafeModeOn
// set) when its first line is "Safe".
bool LoadGameMode(PreferenceState& state);
// The previous run did not end normally: "GameRunning.txt" exists and its first line is "on".
bool PreviousRunFroze();
// The prompt's loading: the three preference files, the game mode and, unless safe mode is on
// already, the freeze check. SafeModeOn starts false.
FirstWindow RunLoadingSteps(PreferenceState& state);

// Writes "personalize.txt", "GraphicsMode.txt" and "DifficultyLevel.txt" from `state`; the
// difficulty as "Easy" or "Hard" when it is one of them (ignoring case), else "Normal".
bool SaveOptions(const PreferenceState& state);
// Safe mode chosen: "GameMode.txt" rewritten with "Safe". Nothing ever writes "Normal" back.
bool WriteSafeGameMode();
// "DialogMode.txt": its existence marks the age question answered.
bool AgeQuestionAnswered();
bool MarkAgeQuestionAnswered();

// The difficulty as written to its file and shown: "Easy", "Hard" or "Normal".
std::string DifficultyName(const std::string& level);

// The five lines of --settings: the state after the loading steps, then which window comes first.
std::string SettingsReport(const PreferenceState& state, FirstWindow first);

}  // namespace zg
