// PuzzleObject: the run messages ("startpuzzle", "stoppuzzle", "resetpuzzle", "shakeon"), the
// update timer shared by every board, and the board's ways of sending messages.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/platform.h"
#include "puzzle/board_common.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_services.h"

namespace zg {

PuzzleServices& BoardServices() {
    // Made on the first call and shared by all boards. The hooks in it may be empty, which is why
    // the code below tests each one before calling it.
    static PuzzleServices services;
    return services;
}

void ResetBoardServices() {
    // The contents are replaced but the object stays, so references handed out earlier remain
    // valid.
    BoardServices() = PuzzleServices{};
}

void PuzzleTimerProc(uint32_t timerId) {
    // A tick may stop a board and so change RunningPuzzles; the loop walks a snapshot for that
    // reason. The locked pointer keeps the board alive during its tick, and a board already gone
    // yields null and is passed over. The id test makes a timer drive only the board that set it.
    for (const auto& weak : Globals().RunningPuzzles.Snapshot()) {
        const std::shared_ptr<GameObject> object = weak.lock();
        auto* board = dynamic_cast<PuzzleObject*>(object.get());
        if (board != nullptr && board->PuzzleUpdateTimerID() == timerId) board->UpdateGameData();
    }
}

void PuzzleObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                 bool& isValid) {
    // Tested first and anywhere in the text, so a menu choice reaches neither the run messages nor
    // the common handling, whatever other words it contains. It is also accepted during a run.
    if (IContains(message, "selecteditem")) {
        if (!verifyMode) HandleMenuChoice(message);
        return;
    }
    if (verifyMode ? IsBoardMessage(message) : HandleBoardMessage(message)) return;
    const bool runMessage = IContains(message, "startpuzzle") || IContains(message, "stoppuzzle") ||
                            IContains(message, "shakeon") || IContains(message, "resetpuzzle");
    if (runMessage) {
        // A content check only asks whether the message could be carried out.
        if (verifyMode) return;
        if (IContains(message, "startpuzzle")) {
            StartPuzzle();
        } else if (IContains(message, "stoppuzzle")) {
            StopPuzzle();
        } else if (IContains(message, "shakeon")) {
            Shake();
        } else {
            ResetPuzzle();
        }
        return;
    }
    // Nothing else may disturb a run in progress.
    if (!m_bRunning) GameObject::HandleMessage(message, child, verifyMode, isValid);
}

void PuzzleObject::ClearRunLists() {
    m_nMatterCount = 0;
    for (const auto& piece : m_ptrPieces) {
        // Only the exact type counts as a comet here, ignoring case; the goal and finish tallies
        // start again from nothing.
        if (IEquals(piece->ObjectType(), "matter1")) ++m_nMatterCount;
    }
    m_nFinishedCount = 0;
    m_nGoalCount = 0;
    m_ptrFinishedNames.clear();
    m_ptrGoalNames.clear();
}

void PuzzleObject::StartPuzzle() {
    m_nTickCount = 0;
    // The tallies are cleared before "begin" goes out, so nothing the comets report in answer to
    // it is lost.
    ClearRunLists();
    // The loop runs over a copy, so a message that changes m_ptrPieces cannot upset it.
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    for (const auto& piece : pieces) {
        if (IContains(piece->ObjectType(), "matter")) Send(*piece, "begin");
    }
    if (!m_bIsHidden) {
        m_bShowReferencePath = false;
        // A fresh list instead of an emptied one: anyone still holding the previous shared list
        // keeps its paths.
        m_ptrPaths = std::make_shared<PathList>();
        SendParent("toobj_doctor_changestate_pondering");
        // The hidden board is started through the parent. It skips this block in its own
        // StartPuzzle, so the message is not sent round again.
        if (!m_bPlayPieces) SendParent("totype_puzzlehidden_startpuzzle");
    }
    // Set after the messages above, since from here on HandleMessage keeps other messages from the
    // common handling.
    m_bRunning = true;
    StartUpdateTimer();
    if (m_nStartCount < INT16_MAX) ++m_nStartCount;
}

void PuzzleObject::StopPuzzle() {
    // A timer id of 0 means no run is being timed. A second stop then skips this block, but the
    // messages and the end of a capture below still take place.
    if (m_nPuzzleUpdateTimerID != 0) {
        StopUpdateTimer();
        m_bRunning = false;
        if (!m_bIsHidden) SendParent("toobj_doctor_changestate_default");
        // Every run that ends leaves the path in mind drawn for the child to follow (off the
        // board, stopped by an obstacle, or at the goal on another path); a win takes it away.
        if (!m_bIsHidden && !m_bClassic) {
            BuildReferenceDots();
            m_bShowReferencePath = !m_referenceDots.empty();
        }
    }
    if (m_bIsHidden) {
        SendParent("toobj_starthidden_changestate_default");
    } else {
        AnnounceLaunchDirection();
    }
    if (m_bCapturing && !m_bIsHidden) {
        // Cleared before the hook is called, so a StopPuzzle made from inside it does not end the
        // capture twice.
        m_bCapturing = false;
        if (BoardServices().StopScreenCapture) BoardServices().StopScreenCapture(*this);
        Globals().PointerInputBlocked = false;
    }
    m_bPreRun = false;
}

void PuzzleObject::AnnounceLaunchDirection() {
    // Only straight launches are announced, with y growing downwards: (0, -40) sends "up" and (40,
    // 0) sends "right". A diagonal or zero velocity sends nothing and leaves the last announced
    // state standing.
    if (m_nLaunchVelocityX == 0 && m_nLaunchVelocityY < 0) {
        SendParent("toobj_start_changestate_up");
    } else if (m_nLaunchVelocityX == 0 && m_nLaunchVelocityY > 0) {
        SendParent("toobj_start_changestate_down");
    } else if (m_nLaunchVelocityX > 0 && m_nLaunchVelocityY == 0) {
        SendParent("toobj_start_changestate_right");
    } else if (m_nLaunchVelocityX < 0 && m_nLaunchVelocityY == 0) {
        SendParent("toobj_start_changestate_left");
    }
}

// Throws all pieces away and builds the board again from its file, unlike ResetPuzzle, which only
// puts comets and lights back. Moves and creature switches made since loading are lost.
void PuzzleObject::StartAgain() {
    StopUpdateTimer();
    m_bRunning = false;
    // The menu is taken away while the selected piece still exists, before the loop below releases
    // it.
    if (m_ptrSelectedPiece) Send(*m_ptrSelectedPiece, "hidetype_piemenu");
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    for (const auto& piece : pieces) {
        piece->TurnOff();
        piece->Release(true);
    }
    m_ptrPieces.clear();
    m_ptrStartRecords.clear();
    // With the counters cleared, numbering starts again, so the same file gives its pieces the
    // same names as before and messages addressed by name still find them.
    m_pieceCounters.clear();
    m_ptrSelectedPiece.reset();
    m_ptrHoverCell.reset();
    m_bDragging = false;
    m_bMoveMode = false;
    m_bJustCreated = false;
    ClearCreatureSwitches();
    m_glowTrails.clear();
    m_bCowStorm = false;
    m_bFlipped = false;
    m_bCounterClockwise = false;
    m_bShowReferencePath = false;
    if (!m_strPuzzleFile.empty()) LoadPuzzleFile(m_strPuzzleFile);
    const std::vector<std::shared_ptr<GameObject>> loaded = m_ptrPieces;
    for (const auto& piece : loaded) piece->TurnOn();
    // As loaded includes what the board's script set up when it was turned on (the creature
    // kinds a puzzle starts with).
    RunBoardScript();
    m_nLaunchVelocityX = m_nLoadedLaunchX;
    m_nLaunchVelocityY = m_nLoadedLaunchY;
    AnnounceLaunchDirection();
}

void PuzzleObject::ResetPuzzle() {
    StopUpdateTimer();
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    const std::vector<std::shared_ptr<PuzzlePieceMemento>> starts = m_ptrStartRecords;
    for (const auto& piece : pieces) {
        const std::shared_ptr<PuzzlePieceMemento> record = piece->PuzzlePieceInfo();
        if (!record) continue;
        if (!IContains(record->m_strName, "matter") && !IContains(record->m_strName, "light")) continue;
        for (const auto& start : starts) {
            // A start record that is the piece's own is passed over by pointer; copying is only
            // between separate records with the same name.
            if (start != record && IEquals(start->m_strName, record->m_strName)) start->CopyVal(*record);
        }
        piece->SetXpos(GridToX(record->m_nGridPosX));
        piece->SetYpos(GridToY(record->m_nGridPosY));
        // A quarter of the width, so 60 gives 15. The position was set just above because the
        // circle is built from it.
        const auto radius = static_cast<int16_t>(std::lrint(piece->width() / 4.0));
        record->m_ptrShape.LoadCircle(piece->xpos(), piece->ypos(), radius, "comet");
        // The comet takes the board's present launch direction, not the velocity in the file, so a
        // direction chosen since loading outlasts a reset.
        record->m_nVelocityX = m_nLaunchVelocityX;
        record->m_nVelocityY = m_nLaunchVelocityY;
        Send(*piece, "reset");
    }
    m_ptrHoverCell.reset();
    // SendInner goes round the board's own HandleMessage, so the menu is hidden even while
    // m_bRunning is set.
    SendInner("hidetype_piemenu");
    // The local copy keeps the piece alive while it handles the message, even if that clears
    // m_ptrSelectedPiece.
    if (const std::shared_ptr<GameObject> selected = m_ptrSelectedPiece) Send(*selected, "hidetype_piemenu");
    m_ptrSelectedPiece.reset();
    m_bDragging = false;
    if (m_nResetCount < INT16_MAX) ++m_nResetCount;
    // Both counts must reach 7, this reset included: seven starts and seven resets bring a quote.
    // Then both begin again at 0, even when no hook supplies one.
    if (!m_bIsHidden && m_nResetCount > 6 && m_nStartCount > 6) {
        m_nResetCount = 0;
        m_nStartCount = 0;
        if (BoardServices().PickRandomPersistenceQuote) {
            SendParent("toobj_doctor_runstate_" + BoardServices().PickRandomPersistenceQuote());
        }
    }
}

void PuzzleObject::StartUpdateTimer() {
    // Stopping first keeps a board to one timer. Without a timer service the id stays 0 and the
    // board gets no ticks.
    StopUpdateTimer();
    TimerQueue* timers = Services().timers;
    if (timers == nullptr) return;
    m_nPuzzleUpdateTimerID = timers->SetTimer(kUpdateIntervalMs, [](uint32_t id) { PuzzleTimerProc(id); });
    // The entry is keyed by the timer id as text, and the weak pointer does not keep the board
    // alive.
    Globals().RunningPuzzles.Add(std::to_string(m_nPuzzleUpdateTimerID), weak_from_this());
}

void PuzzleObject::StopUpdateTimer() {
    if (m_nPuzzleUpdateTimerID == 0) return;
    if (TimerQueue* timers = Services().timers) timers->KillTimer(m_nPuzzleUpdateTimerID);
    // The key is made from the id, so the entry must go before the id is set to 0.
    Globals().RunningPuzzles.Remove(std::to_string(m_nPuzzleUpdateTimerID));
    m_nPuzzleUpdateTimerID = 0;
}

void PuzzleObject::NotifyParent(const std::string& message, bool verifyMode, bool& isValid) {
    // The hook hears the message before the parent does, and not at all during a content check.
    if (!verifyMode && BoardServices().ParentMessage) BoardServices().ParentMessage(*this, message);
    GameObject::NotifyParent(message, verifyMode, isValid);
}

void PuzzleObject::SendParent(const std::string& message) {
    bool isValid = true;
    NotifyParent(message, false, isValid);
}

void PuzzleObject::SendSelf(const std::string& message) {
    bool isValid = true;
    HandleMessage(message, nullptr, false, isValid);
}

void PuzzleObject::SendInner(const std::string& message) {
    bool isValid = true;
    GameObject::HandleMessage(message, nullptr, false, isValid);
}

void PuzzleObject::InterpretInner(const std::string& line) {
    bool isValid = true;
    GameObject::Interpret(line, false, isValid);
}

bool PuzzleObject::OnBoard(const GameObject* piece) const {
    // A released piece no longer counts, even while it is still in the list.
    if (piece == nullptr || piece->IsReleased()) return false;
    return std::any_of(m_ptrPieces.begin(), m_ptrPieces.end(),
                       [piece](const std::shared_ptr<GameObject>& p) { return p.get() == piece; });
}

}  // namespace zg
