// The small text tables that drive questions, quotes, backgrounds and level transitions, their
// loaders and their lookups. One process-wide instance beside GameGlobals; start-up fills it
// after the global registries, tests reset it with ResetTables().
//
// Every table file is plain text, one entry per line, words separated by runs of blanks. Blank
// lines are skipped; a line with fewer words than its table needs is skipped and reported as a
// data error (file and line). Name comparisons ignore case and the first match wins.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/variable.h"
#include "render/textures.h"

namespace zg {

// One line of "\Info\questions.txt" or "\Info\questiontable.txt".
struct QuestionEntry {
    std::string strPuzzleName;
    std::string strMenuType;
    std::string strQuestionFileName;
    std::string strDoctorState;
    // Never filled by the loader, so PlayQuestionTableSound finds no sound.
    std::string strSoundName;
};

struct GameTables {
    // Names of global pictures a board may use as its background (m_strName).
    std::vector<variable> BackgroundList;
    // Which reward question a solved puzzle unlocks, and in which pie menu.
    std::vector<QuestionEntry> QuestionEntries;
    std::vector<QuestionEntry> QuestionTable;
    // Puzzle screen name (m_strName) to the guide state that speaks its quote (m_pValue).
    std::vector<variable> QuotesTable;
    // Guide states (m_strName) picked at random.
    std::vector<variable> RandomQuotes;
    std::vector<variable> PersistenceQuotes;
    // Puzzle names (m_strName); m_strType is "Genius" for the final transition.
    std::vector<variable> TransitionPuzzles;
    // Pie-menu items that join a menu when the child reaches a puzzle (strDoctorState unused).
    std::vector<QuestionEntry> PieMenuItems;
    // The result of the last LookupQuoteState.
    std::string LastQuoteState;
};

// The one instance; never destroyed.
GameTables& Tables();
// Empty tables (tests).
void ResetTables();

// The game paths of the table files (below AppPath).
inline constexpr const char* kBackgroundsFile = "\\Info\\backgrounds.txt";
inline constexpr const char* kQuestionsFile = "\\Info\\questions.txt";
inline constexpr const char* kQuestionTableFile = "\\Info\\questiontable.txt";
inline constexpr const char* kQuotesTableFile = "\\Info\\quotestable.txt";
inline constexpr const char* kRandomQuotesFile = "\\Info\\randomquotetable.txt";
inline constexpr const char* kPersistenceQuotesFile = "\\Info\\persistencequotetable.txt";
inline constexpr const char* kTransitionPuzzlesFile = "\\Info\\transitionpuzzles.txt";
inline constexpr const char* kPieMenuItemsFile = "\\Info\\piemenuitems.txt";

// ---- Loaders. Each appends to its table. ----
// "\Info\backgrounds.txt": one picture name per line (the whole line). A missing file loads
// nothing, without a message box.
void LoadBackgroundList();
// `gamePath` (below AppPath): four words a line, puzzle name, menu type, question file name and
// guide state; further words are ignored. A missing file shows the "not found" box. Also
// installs the PlayQuestionTableSound hook for the scripts.
void LoadQuestionEntries(const std::string& gamePath, std::vector<QuestionEntry>& target);
// "\Info\quotestable.txt": two words a line, puzzle screen name and guide state.
void LoadQuotesTable();
// `gamePath`: the first word of each line is a name (the random and persistence quotes).
void LoadNameList(const std::string& gamePath, std::vector<variable>& target);
// "\Info\transitionpuzzles.txt": a puzzle name, and a second word on a final transition. A
// line of exactly two words has the type "Genius"; one or three and more words do not.
void LoadTransitionPuzzles();
// "\Info\piemenuitems.txt": three words a line, puzzle name, menu type and item file name, in
// the campaign's order. A missing file loads nothing, without a message box: the menus then keep
// every item they were shipped with.
void LoadPieMenuItems();
// All of the above in start-up order, from their usual files.
void LoadAllTables();

// ---- Lookups ----
// The first QuestionEntries element for that puzzle, or null.
const QuestionEntry* FindQuestionEntry(const std::string& puzzleName);
// Plays the global sound state named by the first QuestionTable element for that puzzle, if
// there is one (with the loader's empty sound names, nothing plays).
void PlayQuestionTableSound(const std::string& puzzleName);
// The guide state of that puzzle screen in QuotesTable, else PickRandomQuote(); the result is
// also kept in LastQuoteState.
std::string LookupQuoteState(const std::string& puzzleScreenName);
// A random name from RandomQuotes / PersistenceQuotes; empty when the table is empty.
std::string PickRandomQuote();
std::string PickRandomPersistenceQuote();
// The texture of the global picture named by a random BackgroundList entry; empty when the
// list is empty or no such picture was loaded.
TextureRef PickRandomBackground();
// Whether TransitionPuzzles holds that puzzle; and whether its first entry is the final one.
bool IsTransitionPuzzle(const std::string& puzzleName);
bool IsFinalTransitionPuzzle(const std::string& puzzleName);

// Unlocks a solved puzzle's reward question: for every QuestionEntries element of that puzzle,
// appends its question file name as a new last line of
// "\Info\GlobalReferences\piemenus\" + menu type + "menu\piemenuchildren.txt", unless a line
// there already equals it (both trimmed of blanks). The file is replaced whole (temporary file,
// then rename) with CRLF line ends. A missing menu file shows the "not found" box and is not
// created.
void AddQuestionToPieMenu(const std::string& puzzleName);

// The child reaches puzzle screen "puzzleN": every PieMenuItems element of a puzzle numbered N or
// lower joins its menu as AddQuestionToPieMenu adds a question, so the menus stand as the campaign
// has them at that puzzle whichever way the child came. Must run before the screen's pieces are
// made (they read their menus then). Other screen names add nothing.
void AddPieMenuItemsUpTo(const std::string& screenName);

// The random choice of the pickers, 1-based: round(r x count) with ties to even, 0 taken as 1.
// `r` is in [0, 1); `count` must be at least 1. So with three elements the first is chosen when
// 3r < 1.5, the second when 1.5 <= 3r <= 2.5, the third above.
size_t RandomIndex(double r, size_t count);

}  // namespace zg
