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

    // Observers for the headless runner. AfterTick: after every simulation tick of any board
    // (also the hidden board's run-ahead). ParentMessage: every message a board sends to its
    // parent, before it is sent.
    std::function<void(PuzzleObject& board)> AfterTick;
    std::function<void(PuzzleObject& board, const std::string& message)> ParentMessage;
};

// The one instance; the program fills it at start-up.
PuzzleServices& BoardServices();
// Clears every hook (tests).
void ResetBoardServices();

}  // namespace zg
