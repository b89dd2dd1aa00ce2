// What a puzzle board needs from the program around it, as hooks the program (or a test) sets.
// The puzzle library sits below the application, so the tables it reads (question entries,
// backgrounds, quotes) are reached through these instead of by name. Every hook is optional:
// an unset hook means "nothing found" and the board leaves that part out.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "render/textures.h"

namespace zg {

class PuzzleObject;

struct PuzzleServices {
    // The doctor state of the question entry whose puzzle name is `boardName` (it names the
    // reward-question object file); nothing when the board has no entry.
    std::function<std::optional<std::string>(const std::string& boardName)> FindQuestionEntry;
    // A random background picture for hidden and classic boards.
    std::function<TextureRef()> PickRandomBackground;
    // A random quote state name for the guide after many resets.
    std::function<std::string()> PickRandomPersistenceQuote;
    // The pie menu type of the board's question entry ("AddTo" + type names the guide's state);
    // nothing without an entry.
    std::function<std::optional<std::string>(const std::string& boardName)> QuestionMenuType;
    // Appends the board's reward question to its pie menu's children file.
    std::function<void(const std::string& boardName)> AddQuestionToPieMenu;
    // Whether a solved board leads to a new level, and whether that level is the last.
    std::function<bool(const std::string& boardName)> IsTransitionPuzzle;
    std::function<bool(const std::string& boardName)> IsFinalTransitionPuzzle;
    // The quote state the guide last spoke on entering a puzzle screen.
    std::function<std::string()> LastQuoteState;

    // The caption of a pie-menu item, by the item's object name: its name in words, drawn in
    // the game's look. An empty texture leaves the caption out.
    std::function<TextureRef(const std::string& itemName)> ItemCaption;

    // The screen recorder of the screen saver: started when the child asks for a recorded run,
    // stopped (and the screen saver built) when that run stops. Without them the run is
    // played unrecorded.
    std::function<void(PuzzleObject& board)> StartScreenCapture;
    std::function<void(PuzzleObject& board)> StopScreenCapture;
    // Asked before a recorded run: false plays the run unrecorded. Unset: recorded.
    std::function<bool()> AskScreenCapture;

    // Observers for the headless runner. AfterTick: after every simulation tick of any board
    // (also the hidden board's run-ahead). ParentMessage: every message that climbs out of a
    // board to its parent (the board's own, and what its children and pieces pass up), before
    // it is sent; not in content checks.
    std::function<void(PuzzleObject& board)> AfterTick;
    std::function<void(PuzzleObject& board, const std::string& message)> ParentMessage;
};

// The one instance; the program fills it at start-up.
PuzzleServices& BoardServices();
// Clears every hook (tests).
void ResetBoardServices();

}  // namespace zg
