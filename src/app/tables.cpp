/*
 * Reads the game's word-list files into one shared GameTables and answers questions from them:
 * lookups by puzzle name, random quotes and backgrounds, and which puzzles are transitions. The
 * loaders append rows and clear nothing, so they are meant to run on empty tables, as after
 * ResetTables. Lookups ignore letter case and hand out pointers into the vectors, which hold only
 * until a table grows or is reset. New pie menu items go not into the tables but into the menus'
 * own files.
 */
#include "app/tables.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/record_reader.h"
#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "sound/sound_state.h"

namespace zg {

namespace {

constexpr const char* kPieMenusFolder = "\\Info\\GlobalReferences\\piemenus\\";
constexpr const char* kFinalTransitionType = "Genius";

// Calls `take` with the words of every non-blank line that has at least `minWords` words;
// shorter lines are reported and skipped.
template <class Take>
void ReadWordLines(std::optional<TextReader> reader, const std::string& file, size_t minWords, Take take) {
    // A file that could not be opened leaves the table as it was.
    if (!reader) return;
    std::string line;
    while (reader->ReadLine(line)) {
        const std::vector<std::string> words = SplitNonEmpty(line, ' ');
        if (words.empty()) continue;
        if (words.size() < minWords) {
            ReportDataError(file, reader->LineNumber(),
                            "needs " + std::to_string(minWords) + " words, has " +
                                std::to_string(words.size()) + "; skipped");
            continue;
        }
        // Words beyond the minimum are passed on as well; LoadTransitionPuzzles goes by their
        // number.
        take(words);
    }
}

std::string PickName(const std::vector<variable>& list) {
    if (list.empty()) return {};
    // RandomIndex counts from 1, hence the - 1. The empty list has to be caught first, because
    // RandomIndex answers 1 even for a count of 0.
    return list[RandomIndex(Rnd(), list.size()) - 1].m_strName;
}

// With duplicate names the first row wins. The pointer leads into the list itself and is null when
// nothing matches.
template <class T, class Name>
const T* FindFirst(const std::vector<T>& list, const std::string& name, Name nameOf) {
    for (const T& element : list) {
        if (IEquals(nameOf(element), name)) return &element;
    }
    return nullptr;
}

const variable* FindVariable(const std::vector<variable>& list, const std::string& name) {
    return FindFirst(list, name, [](const variable& v) -> const std::string& { return v.m_strName; });
}

const QuestionEntry* FindEntry(const std::vector<QuestionEntry>& list, const std::string& puzzleName) {
    return FindFirst(list, puzzleName,
                     [](const QuestionEntry& e) -> const std::string& { return e.strPuzzleName; });
}

// A menu type of "question" leads to the folder "questionmenu" under the pie menus.
std::string MenuChildrenFile(const std::string& menuType) {
    return Globals().AppPath + kPieMenusFolder + menuType + "menu\\piemenuchildren.txt";
}

// N of a puzzle screen's name "puzzleN" (any letter case); nothing for every other name.
std::optional<long> PuzzleNumber(const std::string& name) {
    constexpr size_t kPrefix = 6;  // "puzzle"
    // Asks for one to six characters after the prefix, so the number stays below 1000000 and
    // cannot overflow a long.
    if (name.size() <= kPrefix || name.size() > kPrefix + 6 || !IEquals(name.substr(0, kPrefix), "puzzle"))
        return std::nullopt;
    long number = 0;
    for (size_t i = kPrefix; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        // For "puzzle42" the number is 4 and then 42; leading zeros change nothing, so "puzzle007"
        // is 7.
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// Appends to the menu children file each of `names` that no line there names yet, in one
// rewrite of the file (a puzzle reached after a skip ahead brings several items at once).
void AppendMenuLinesOnce(const std::string& menuFile, const std::vector<std::string>& names) {
    auto reader = OpenDataFile(menuFile);
    // A menu without a readable children file is left alone; none is created.
    if (!reader) return;
    std::vector<std::string> lines;
    std::string line;
    while (reader->ReadLine(line)) lines.push_back(line);
    // Marks where the new names begin, both to see whether anything was added and to list them if
    // the write fails.
    const size_t had = lines.size();
    for (const std::string& name : names) {
        const std::string wanted = TrimBlanks(name);
        // Searches the lines added in this call too, so a name given twice is written once. Blanks
        // at the ends and letter case do not make a name different.
        const bool present = std::any_of(lines.begin(), lines.end(), [&wanted](const std::string& l) {
            return IEquals(TrimBlanks(l), wanted);
        });
        if (!present) lines.push_back(name);
    }
    // With nothing new the file is not written at all, which makes repeated calls harmless to it.
    if (lines.size() == had) return;
    // Rewriting the whole file also ends a last line that had no line break, which a plain
    // append would have run the new name into.
    if (!WriteLinesWhole(Services().files->Resolve(menuFile), lines)) {
        std::string added;
        for (size_t i = had; i < lines.size(); ++i)
            added += (added.empty() ? "\"" : ", \"") + lines[i] + "\"";
        ReportDataError(menuFile, 0, "could not be rewritten; " + added + " not added");
    }
}

}  // namespace

GameTables& Tables() {
    // Deliberately leaked, like GameGlobals.
    static GameTables* tables = new GameTables();
    return *tables;
}

void ResetTables() {
    // Assigns into the same object, so a reference from Tables() stays good, while pointers to
    // rows do not.
    Tables() = GameTables();
}

size_t RandomIndex(double r, size_t count) {
    const double scaled = r * static_cast<double>(count);
    // lrint rounds halves to even under the default rounding mode.
    const long index = std::lrint(scaled);
    // Has to come before the next test, whose cast would turn a negative index into a huge one.
    if (index < 1) return 1;
    if (static_cast<size_t>(index) > count) return count;
    return static_cast<size_t>(index);
}

void LoadBackgroundList() {
    auto reader = OpenDataFileQuietly(Globals().AppPath + kBackgroundsFile);
    if (!reader) return;
    std::string line;
    while (reader->ReadLine(line)) {
        // The line is kept whole, unlike the word tables, so a name may contain blanks. It is
        // stored untrimmed.
        if (!TrimBlanks(line).empty()) Tables().BackgroundList.push_back(variable{line, "", ""});
    }
}

void LoadQuestionEntries(const std::string& gamePath, std::vector<QuestionEntry>& target) {
    // Gives the globals a way to call into this table code. It is set before the file is read, so
    // it holds even when the file is missing.
    Globals().PlayQuestionTableSound = &PlayQuestionTableSound;
    const std::string file = Globals().AppPath + gamePath;
    ReadWordLines(OpenDataFile(file), file, 4, [&target](const std::vector<std::string>& w) {
        target.push_back(QuestionEntry{w[0], w[1], w[2], w[3], ""});
    });
}

void LoadQuotesTable() {
    const std::string file = Globals().AppPath + kQuotesTableFile;
    // The second word lands in m_pValue, where LookupQuoteState reads it.
    ReadWordLines(OpenDataFile(file), file, 2, [](const std::vector<std::string>& w) {
        Tables().QuotesTable.push_back(variable{w[0], "", w[1]});
    });
}

void LoadNameList(const std::string& gamePath, std::vector<variable>& target) {
    const std::string file = Globals().AppPath + gamePath;
    ReadWordLines(OpenDataFile(file), file, 1, [&target](const std::vector<std::string>& w) {
        target.push_back(variable{w[0], "", ""});
    });
}

void LoadTransitionPuzzles() {
    const std::string file = Globals().AppPath + kTransitionPuzzlesFile;
    ReadWordLines(OpenDataFile(file), file, 1, [](const std::vector<std::string>& w) {
        // A line of exactly two words marks a final transition. What the second word says is not
        // looked at, and a line of three words is an ordinary transition.
        Tables().TransitionPuzzles.push_back(variable{w[0], w.size() == 2 ? kFinalTransitionType : "", ""});
    });
}

void LoadPieMenuItems() {
    auto reader = OpenDataFileQuietly(Globals().AppPath + kPieMenuItemsFile);
    if (!reader) return;
    ReadWordLines(std::move(reader), Globals().AppPath + kPieMenuItemsFile, 3,
                  [](const std::vector<std::string>& w) {
                      Tables().PieMenuItems.push_back(QuestionEntry{w[0], w[1], w[2], "", ""});
                  });
}

// Calling this twice without ResetTables would put every row in twice.
void LoadAllTables() {
    GameTables& t = Tables();
    LoadBackgroundList();
    LoadQuestionEntries(kQuestionsFile, t.QuestionEntries);
    LoadQuestionEntries(kQuestionTableFile, t.QuestionTable);
    LoadQuotesTable();
    LoadNameList(kRandomQuotesFile, t.RandomQuotes);
    LoadNameList(kPersistenceQuotesFile, t.PersistenceQuotes);
    LoadTransitionPuzzles();
    LoadPieMenuItems();
}

const QuestionEntry* FindQuestionEntry(const std::string& puzzleName) {
    return FindEntry(Tables().QuestionEntries, puzzleName);
}

void PlayQuestionTableSound(const std::string& puzzleName) {
    // Looks in QuestionTable, not in the QuestionEntries that FindQuestionEntry uses. A puzzle
    // without a row, or a row whose sound is not found, stays silent.
    const QuestionEntry* entry = FindEntry(Tables().QuestionTable, puzzleName);
    if (entry == nullptr) return;
    if (std::shared_ptr<SoundState> sound = FindGlobalSoundState(entry->strSoundName)) sound->PlaySound();
}

std::string LookupQuoteState(const std::string& puzzleScreenName) {
    GameTables& t = Tables();
    const variable* quote = FindVariable(t.QuotesTable, puzzleScreenName);
    // A puzzle without a quote of its own gets a random one, so the answer can differ from call to
    // call. LastQuoteState keeps what was given; it is empty when there are no random quotes
    // either.
    t.LastQuoteState = quote != nullptr ? quote->m_pValue : PickRandomQuote();
    return t.LastQuoteState;
}

std::string PickRandomQuote() {
    return PickName(Tables().RandomQuotes);
}

std::string PickRandomPersistenceQuote() {
    return PickName(Tables().PersistenceQuotes);
}

TextureRef PickRandomBackground() {
    const std::string name = PickName(Tables().BackgroundList);
    if (name.empty()) return {};
    // A listed name need not have a picture; the caller then gets an empty reference, as it does
    // for an empty list.
    const PictureReference* picture = FindGlobalPicture(name);
    return picture != nullptr ? picture->m_ptrPicture : TextureRef{};
}

bool IsTransitionPuzzle(const std::string& puzzleName) {
    return FindVariable(Tables().TransitionPuzzles, puzzleName) != nullptr;
}

bool IsFinalTransitionPuzzle(const std::string& puzzleName) {
    const variable* puzzle = FindVariable(Tables().TransitionPuzzles, puzzleName);
    return puzzle != nullptr && IEquals(puzzle->m_strType, kFinalTransitionType);
}

// Brings the menus up to date with the puzzle reached. At "puzzle12" the items of puzzles 3 and 12
// are due and those of 13 are not. Screens not named puzzleN change nothing, and rows with such
// names are passed over.
void AddPieMenuItemsUpTo(const std::string& screenName) {
    const std::optional<long> reached = PuzzleNumber(screenName);
    if (!reached) return;
    // The items due, by menu in the table's order: each menu is read and rewritten once.
    std::vector<std::pair<std::string, std::vector<std::string>>> due;
    for (const QuestionEntry& entry : Tables().PieMenuItems) {
        const std::optional<long> number = PuzzleNumber(entry.strPuzzleName);
        if (!number || *number > *reached) continue;
        auto menu = std::find_if(due.begin(), due.end(),
                                 [&entry](const auto& d) { return IEquals(d.first, entry.strMenuType); });
        // insert returns the place of the new element; an iterator from before the vector grew
        // could no longer be used.
        if (menu == due.end()) menu = due.insert(due.end(), {entry.strMenuType, {}});
        menu->second.push_back(entry.strQuestionFileName);
    }
    for (const auto& [menuType, names] : due) AppendMenuLinesOnce(MenuChildrenFile(menuType), names);
}

// Matches the name itself, not the number, so earlier puzzles are not caught up on. Each matching
// row is added, and AppendMenuLinesOnce keeps a second call from repeating it.
void AddQuestionToPieMenu(const std::string& puzzleName) {
    for (const QuestionEntry& entry : Tables().QuestionEntries) {
        if (!IEquals(entry.strPuzzleName, puzzleName)) continue;
        AppendMenuLinesOnce(MenuChildrenFile(entry.strMenuType), {entry.strQuestionFileName});
    }
}

}  // namespace zg
