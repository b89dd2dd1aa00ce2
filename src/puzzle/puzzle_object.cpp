// PuzzleObject: loading a board, its grid, turning it on and off.
#include "puzzle/puzzle_object.h"

#include <cmath>
#include <string>

#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "puzzle/board_drawing.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_services.h"

namespace zg {

namespace {

// The grid colours (ARGB), picked by random x 5, rounded.
constexpr uint32_t kGridColours[6] = {0x7FFFEBBB, 0x7FC0FFC0, 0x7FFFC0C0, 0x7FC0C0FF, 0x7FC0FFFF, 0x7FFFFFFF};

constexpr int32_t kBackgroundStars = 10;
constexpr int32_t kBackgroundGlows = 75;
constexpr int32_t kBackgroundCows = 50;

}  // namespace

PuzzleObject::~PuzzleObject() {
    // A dropped board must not leave its update timer firing into the registry.
    if (m_nPuzzleUpdateTimerID != 0) {
        if (TimerQueue* timers = Services().timers) timers->KillTimer(m_nPuzzleUpdateTimerID);
        // RunningPuzzles is keyed by the timer id written in decimal, so timer 17 is removed as
        // "17". This happens even when there is no timer queue left to kill the timer in.
        Globals().RunningPuzzles.Remove(std::to_string(m_nPuzzleUpdateTimerID));
    }
}

// The first column starts one cell width right of the origin, while the first row starts at the
// origin itself. With the default geometry cell (0, 0) has its corner at (134 + 48, 85) = (182,
// 85), and column 3 starts at 134 + 48 * 4 = 326.
int16_t PuzzleObject::GridToX(int column) const {
    return static_cast<int16_t>(m_nOriginX + m_nCellWidth * (column + 1));
}

int16_t PuzzleObject::GridToY(int row) const {
    return static_cast<int16_t>(m_nOriginY + m_nCellHeight * row);
}

// Undoes GridToX by rounding to the nearest cell corner, not by finding the cell that contains x.
// With the defaults 182 gives 0, 206 gives 0 (0.5 goes to the even side) and 210 gives 1. Nothing
// is clamped: 134 gives -1, so callers must check the range themselves.
int16_t PuzzleObject::XToGrid(int x) const {
    return static_cast<int16_t>(
        std::lrint(static_cast<double>(x - m_nCellWidth - m_nOriginX) / m_nCellWidth));
}

int16_t PuzzleObject::YToGrid(int y) const {
    return static_cast<int16_t>(std::lrint(static_cast<double>(y - m_nOriginY) / m_nCellHeight));
}

void PuzzleObject::LoadObject(const std::string& objType, const std::string& objName,
                              const std::string& dataFileName, int16_t depth, ParentLink parent,
                              int16_t& width, int16_t& height, const std::string& childrenFile,
                              const std::string& preferences, SurfaceHandle drawingSurface) {
    // The parent link is moved away here, so nothing below may use `parent`.
    GameObject::LoadObject(objType, objName, dataFileName, depth, std::move(parent), width, height,
                           childrenFile, preferences, drawingSurface);
    m_bIsHidden = IContains(objType, "hidden");
    m_bPlayPieces = IContains(objName, "play");
    m_strPiecesFolder = m_bPlayPieces ? "playpuzzlepieces\\" : "puzzlepieces\\";

    // The puzzle file is the sixth line of the data file.
    if (auto data = OpenDataFile(dataFileName)) {
        std::string line;
        for (int i = 0; i < 6; ++i) line = data->NextLine();
        line = TrimBlanks(line);
        // "nothing" and "unused" are deliberate ways to give a board no puzzle file and pass
        // silently; only a blank line is reported.
        if (!line.empty() && !IEquals(line, "nothing") && !IEquals(line, "unused")) {
            // The placeholder lets one data file serve several boards: "<objectname>.txt" on a
            // board named puzzle2 becomes "puzzle2.txt".
            const std::string named = SF_replace(line, "<objectname>", m_strObjectName);
            // The full path is kept because ReloadPieces reads the puzzle again without going back
            // to the data file.
            m_strPuzzleFile = Globals().AppPath + LoadCurrentDirectory(named);
            LoadPuzzleFile(m_strPuzzleFile);
        } else if (line.empty()) {
            ReportBoardProblem(dataFileName, 6, "no puzzle file line; the board has no pieces");
        }
    }

    m_bClassic = IContains(preferences, "classic");
    if (!m_bIsHidden) BuildCellRegions();

    LoadRewardQuestion();
    if (!m_bIsHidden) m_ptrCritter = FindGlobalObject("critter");
    m_bPreRun = true;
    m_bTutorialTwo = IEquals(m_strObjectName, "puzzle2") || IEquals(m_strObjectName, "puzzle2hidden");
}

// Regions are stored row by row, so cell (r, c) sits at index r * m_nColumns + c: with 10 columns,
// row 2, column 3 is entry 23. Neighbours share an edge value, since X2 of one cell equals X1 of
// the next. Zero rows or columns leave the list empty.
void PuzzleObject::BuildCellRegions() {
    m_ptrCellRegions.clear();
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            auto cell = std::make_shared<Region>();
            cell->X1 = GridToX(c);
            cell->Y1 = GridToY(r);
            cell->X2 = static_cast<int16_t>(cell->X1 + m_nCellWidth);
            cell->Y2 = static_cast<int16_t>(cell->Y1 + m_nCellHeight);
            m_ptrCellRegions.push_back(std::move(cell));
        }
    }
}

// A board without an entry, or without the lookup service, simply has no reward question; only an
// entry whose file can't be found is reported. The early returns leave m_ptrRewardQuestion as it
// was, which is why ReloadPieces resets it before calling.
void PuzzleObject::LoadRewardQuestion() {
    const auto& find = BoardServices().FindQuestionEntry;
    if (!find) return;
    const std::optional<std::string> doctorState = find(m_strObjectName);
    if (!doctorState) return;
    const std::string gamePath = "\\Info\\GlobalReferences\\RewardQuestions\\" + *doctorState + ".txt";
    PathResolver* files = Services().files;
    if (files == nullptr || !files->Exists(Globals().AppPath + gamePath)) {
        ReportBoardProblem(
            gamePath, 0,
            "reward question of board \"" + m_strObjectName + "\" not found; the board has none");
        return;
    }
    m_ptrRewardQuestion =
        LoadGameObjectFromFile(Globals().AppPath + gamePath, m_hDrawingSurface, ParentLink(this));
}

// Empties what the first load filled before reading the puzzle file again, so that old pieces and
// records don't mix with new ones and the piece counters start over. The flags and cell regions
// from LoadObject are kept.
void PuzzleObject::ReloadPieces() {
    m_ptrPieces.clear();
    m_ptrStartRecords.clear();
    m_pieceCounters.clear();
    m_ptrRewardQuestion.reset();
    m_ptrSelectedPiece.reset();
    m_ptrHoverCell.reset();
    // The creatures went with the pieces; the board's script switches on again what it wants.
    ClearCreatureSwitches();
    if (!m_strPuzzleFile.empty()) LoadPuzzleFile(m_strPuzzleFile);
    LoadRewardQuestion();
    // RunAhead stops as soon as this flag is false, so a hidden board needs it set again to record
    // any ticks.
    m_bPreRun = true;
    m_bPiecesReleased = false;
}

void PuzzleObject::TurnOn() {
    // A board shown again (its screen kept in the screen cache) let its pieces go when it was
    // turned off: it sets them up afresh, and a hidden board runs ahead again, so the second
    // visit plays like the first.
    if (m_bPiecesReleased) ReloadPieces();
    if (m_bIsHidden || m_bClassic) {
        if (BoardServices().PickRandomBackground) m_ptrBackground = BoardServices().PickRandomBackground();
        m_ptrBorder = FindGlobalObject("border");
    }
    GameObject::TurnOn();
    // The script has to run before RunAhead, because the creatures and rings it adds affect the
    // reference paths, and before the launch velocity is saved below.
    RunBoardScript();

    // The menu is turned on but stays invisible until a piece is picked. If several children are
    // pie menus, the last one is kept.
    for (const auto& child : LiveChildren()) {
        if (!IEquals(child->ObjectType(), "piemenu")) continue;
        child->SetXpos(200);
        child->SetYpos(250);
        child->SetVisible(false);
        child->TurnOn();
        m_ptrPieMenu = child;
    }

    // Looping over a copy keeps the iteration valid, and the pieces alive, should turning one on
    // change m_ptrPieces.
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    for (const auto& piece : pieces) piece->TurnOn();
    m_bDragging = false;
    m_bMoveMode = false;
    if (m_bIsHidden && m_ptrBorder) m_ptrBorder->TurnOn();

    // For Rnd() between 0 and 1 the index stays within 0 to 5. Rounding makes the first and last
    // colours half as likely as the others: index 0 covers only 0 to 0.1, index 1 covers 0.1 to
    // 0.3.
    m_nGridColour = kGridColours[std::lrint(Rnd() * 5)];
    BuildGridVertices();

    if (m_bIsHidden) RunAhead();
    MakeBackgroundEffects();
    m_nLoadedLaunchX = m_nLaunchVelocityX;
    m_nLoadedLaunchY = m_nLaunchVelocityY;
    m_bShowReferencePath = false;
}

// Calls the base class handler directly, so the message bypasses this class's own HandleMessage.
// Board puzzle2 sends "runscript_puzzle2script".
void PuzzleObject::RunBoardScript() {
    bool isValid = true;
    GameObject::HandleMessage("runscript_" + m_strObjectName + "script", nullptr, false, isValid);
}

// Plays the run inside this one call, without the update timer, for at most 300 ticks or until a
// tick clears m_bPreRun. The pieces must already be turned on.
void PuzzleObject::RunAhead() {
    m_ptrPaths = std::make_shared<PathList>();
    // A count left from an earlier run would bring the 600-tick limit early.
    m_nTickCount = 0;
    ClearRunLists();
    for (int i = 0; i < kRunAheadTicks && m_bPreRun; ++i) UpdateGameData();
    // A copy: a run-ahead cut off at 300 ticks leaves the board recording, and its later ticks
    // must not change the paths the player is judged against.
    PublishReferencePaths(std::make_shared<PathList>(*m_ptrPaths));
}

// The colour goes into the vertices, so a new m_nGridColour shows only after this is called again.
void PuzzleObject::BuildGridVertices() {
    m_gridVertices = MakeGridVertices(m_nOriginX, m_nOriginY, m_nCellWidth, m_nCellHeight, m_nRows,
                                      m_nColumns, m_nGridColour);
}

void PuzzleObject::MakeBackgroundEffects() {
    m_backgroundStars = std::make_unique<colBackgroundStars>();
    m_backgroundStars->ParticleCounts = kBackgroundStars;
    m_backgroundStars->Begin();
    m_backgroundGlows = std::make_unique<colBackgroundGlows>();
    m_backgroundGlows->ParticleCounts = kBackgroundGlows;
    m_backgroundGlows->Begin();
    m_backgroundCows = std::make_unique<colBackgroundCows>();
    m_backgroundCows->ParticleCounts = kBackgroundCows;
    m_backgroundCows->Begin();
}

void PuzzleObject::TurnOff() {
    // Stopped first, so that no timer tick walks pieces that are being released.
    StopUpdateTimer();
    GameObject::TurnOff();
    if (m_ptrRewardQuestion) {
        m_ptrRewardQuestion->TurnOff();
        m_ptrRewardQuestion->Release(true);
    }
    // The critter is a global object that the board only looked up, so it is turned off but not
    // released.
    if (m_ptrCritter) m_ptrCritter->TurnOff();
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    for (const auto& piece : pieces) {
        piece->TurnOff();
        piece->Release(true);
    }
    // The released pieces stay in m_ptrPieces until the next TurnOn; this flag makes it replace
    // them through ReloadPieces before anything there uses them.
    m_bPiecesReleased = true;
    if (m_ptrPieMenu) {
        m_ptrPieMenu->TurnOff();
        // Not a final release, unlike that of the pieces: the menu is one of the board's children
        // and TurnOn looks for it there again.
        m_ptrPieMenu->Release(false);
    }
    m_ptrBackground = TextureRef();
    m_ptrBorder.reset();
}

// Doesn't set m_bPiecesReleased, so a TurnOn after this alone keeps the same pieces instead of
// reading the puzzle file again.
void PuzzleObject::Release(bool finalRelease) {
    m_ptrBackground = TextureRef();
    m_ptrBorder.reset();
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    for (const auto& piece : pieces) piece->Release(false);
    GameObject::Release(false);
}

}  // namespace zg
