// PuzzleObject: what the child does on a board. A click picks a piece and opens its pie menu;
// the menu's items come back as "selecteditem" choices (move, create, delete, switch creatures
// and effects, set the launch direction ...); in move mode the piece follows the pointer until
// the next click drops it into a cell. Also the board's messages around reward questions and
// the way to the next puzzle.
//
// Re-entrancy: a pointer event or a choice may send messages that remove pieces or the
// selection; every walk goes over a snapshot and holds the pieces it works on.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "effects/board_effects.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "puzzle/board_common.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_services.h"

namespace zg {

namespace {

// A board holds at most this many pieces; "createtype" makes no more.
constexpr size_t kMostPieces = 26;
// A piece following the pointer hangs by its centre (pieces are 48 pixels square).
constexpr int kFollowOffset = 24;

// Word n (1-based) of a message split at "_", empty words dropped; empty when out of range.
std::string Word(const std::vector<std::string>& words, size_t n) {
    return n >= 1 && n <= words.size() ? words[n - 1] : std::string();
}

// An integer word; 0 when it is not one (menu files are written by hand).
int IntegerWord(const std::string& word) {
    int value = 0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last ? value : 0;
}

bool TypeContains(const GameObject& piece, const char* text) {
    return IContains(piece.ObjectType(), text);
}

std::string OriginalType(const GameObject& piece) {
    const auto& record = piece.PuzzlePieceInfo();
    return record ? record->m_strOriginalType : std::string();
}

// Takes every piece `goes` picks off the list and turns it off (its start record stays).
template <class Pred>
void TakeOff(std::vector<std::shared_ptr<GameObject>>& pieces, Pred goes) {
    std::vector<std::shared_ptr<GameObject>> gone;
    std::erase_if(pieces, [&](const std::shared_ptr<GameObject>& piece) {
        if (!goes(*piece)) return false;
        gone.push_back(piece);
        return true;
    });
    for (const auto& piece : gone) piece->TurnOff();
}

// The creature kinds a menu choice switches, besides "Tikitaki" (found anywhere in the message).
constexpr const char* kCreatureKinds[] = {"Tinkintas", "GlobbyGloba", "ZiggyZaggy", "StarryStoppy",
                                          "Stapey",    "Sagey",       "Sacky",      "Middleway"};

// The board's own messages besides the run messages, in the order they are tested.
constexpr const char* kBoardMessages[] = {"allitems",
                                          "chooseitem",
                                          "playrewardquestion",
                                          "afterquestionquote1",
                                          "afterquestionquote2",
                                          "showrewardquestion",
                                          "shownextpuzzle",
                                          "hidecurrentpuzzle"};

}  // namespace

// ---- Pointer events ----

void PuzzleObject::UpdateGameObject(int x, int y, const std::string& action) {
    if (m_bRunning) return;
    // Keep the board alive for the whole event: a choice may switch the screen away.
    const std::shared_ptr<GameObject> self = weak_from_this().lock();
    m_bInPointerEvent = true;
    // A click beside an open menu closes it and is then handled as a fresh click, once.
    if (PointerPass(x, y, action)) PointerPass(x, y, action);
    if (m_bDragging) {
        if (const std::shared_ptr<GameObject> selected = m_ptrSelectedPiece) {
            selected->UpdateGameObject(x, y, action);
        }
    }
    m_bInPointerEvent = false;
    // The pieces go only now: the choice came from a script of a piece's own menu item.
    if (m_bStartAgainPending) {
        m_bStartAgainPending = false;
        StartAgain();
    }
}

bool PuzzleObject::ClaimsPress(int x, int y) {
    if (m_bRunning || m_bIsHidden || !Visible()) return false;
    const std::shared_ptr<GameObject> selected = m_ptrSelectedPiece;
    if (m_bDragging && m_bMoveMode) return true;
    if (m_bDragging && selected) {
        // The items of the piece's open menus, in the coordinates the menu passes on to them.
        for (const auto& menu : selected->Children().Snapshot()) {
            if (!menu || !menu->Visible() || !IEquals(menu->ObjectType(), "piemenu")) continue;
            const int mx = x - selected->xpos() - menu->xpos();
            const int my = y - selected->ypos() - menu->ypos();
            for (const auto& item : menu->Children().Snapshot()) {
                if (item && item->Visible() && item->AreWeOnTheObject(mx, my)) return true;
            }
        }
        return false;
    }
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const auto& piece) { return piece->Visible() && piece->AreWeOnTheObject(x, y); });
}

std::vector<DrawDevice::ClipRect> PuzzleObject::PointerKeepOut(int x, int y) const {
    std::vector<DrawDevice::ClipRect> rects;
    if (m_bIsHidden || !Visible()) return rects;
    for (const auto& piece : m_ptrPieces) {
        if (piece->Visible() && piece->AreWeOnTheObject(x, y))
            rects.push_back({piece->xpos(), piece->ypos(), piece->width(), piece->height()});
    }
    const std::shared_ptr<GameObject> selected = m_ptrSelectedPiece;
    if (!m_bDragging || !selected) return rects;
    for (const auto& menu : selected->Children().Snapshot()) {
        if (!menu || !menu->Visible() || !IEquals(menu->ObjectType(), "piemenu")) continue;
        for (const auto& item : menu->Children().Snapshot()) {
            if (!item || !item->Visible()) continue;
            rects.push_back({selected->xpos() + menu->xpos() + item->xpos(),
                             selected->ypos() + menu->ypos() + item->ypos(), item->width(), item->height()});
        }
    }
    return rects;
}

bool PuzzleObject::PointerPass(int x, int y, const std::string& action) {
    m_bMenuAction = false;
    GameObject::UpdateGameObject(x + m_nOriginX, y + m_nOriginY, action);

    for (const auto& cell : m_ptrCellRegions) {
        if (cell->AreWeInRegion(x, y)) m_ptrHoverCell = cell;
    }

    const bool over = IContains(action, "mouseover");
    const bool click = IContains(action, "mouseclick");
    const std::shared_ptr<GameObject> selected = m_ptrSelectedPiece;

    if (m_bDragging && m_bMoveMode && over && selected) {
        // Follow: the piece hangs from the pointer; its ring and collision shape wait on the
        // cell under it.
        m_bJustCreated = false;
        selected->SetXpos(Clamp16(long{x} - kFollowOffset));
        selected->SetYpos(Clamp16(long{y} - kFollowOffset));
        if (m_ptrHoverCell && selected->PuzzlePieceInfo()) {
            selected->PuzzlePieceInfo()->UpdatePosition(m_ptrHoverCell->X1, m_ptrHoverCell->Y1);
        }
        return false;
    }
    if (!m_bDragging && over) {
        // Hover: pieces light up under the pointer.
        const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
        for (const auto& piece : pieces) {
            if (piece->Visible()) piece->UpdateGameObject(x, y, action);
        }
        return false;
    }
    if (m_bDragging && m_bMoveMode && click && !m_bJustCreated && selected) {
        // Drop. A click off the board puts the piece back where it was picked up: the last
        // cell the pointer crossed on its way out is not where the child meant it to go.
        const bool onCell = std::any_of(m_ptrCellRegions.begin(), m_ptrCellRegions.end(),
                                        [&](const auto& cell) { return cell->AreWeInRegion(x, y); });
        if (onCell) {
            SnapToCell();
        } else {
            selected->SetXpos(m_nPickupX);
            selected->SetYpos(m_nPickupY);
            if (const auto& record = selected->PuzzlePieceInfo())
                record->UpdatePosition(m_nPickupX, m_nPickupY);
        }
        m_bDragging = false;
        m_bMoveMode = false;
        Globals().PointerPressTaken = true;
        if (OnBoard(selected.get())) AfterDrop(*selected);
        return false;
    }
    if (m_bDragging && click) {
        // A click while the piece's menu is open: on an item, the item's choice arrives as a
        // "selecteditem" message during this call.
        if (selected) selected->UpdateGameObject(x, y, action);
        if (m_bMenuAction) {
            // The menu is drawn over what lies under it on the screen: the choice is all the
            // press does.
            Globals().PointerPressTaken = true;
            return false;
        }
        if (selected) {
            Send(*selected, "hidetype_piemenu");
            Send(*selected, "unselectitem");
        }
        m_ptrSelectedPiece.reset();
        m_bDragging = false;
        m_bMoveMode = false;
        return true;
    }
    if (!m_bDragging && click) {
        // Pick.
        if (m_bIsHidden) return false;
        if (!Globals().TypeJustShown) SendInner("hidetype_piemenu");
        Globals().TypeJustShown = false;
        const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
        for (const auto& piece : pieces) {
            if (!piece->Visible() || !piece->AreWeOnTheObject(x, y)) continue;
            m_ptrSelectedPiece = piece;
            m_bDragging = true;
            Globals().PointerPressTaken = true;
            m_nPickupX = piece->xpos();
            m_nPickupY = piece->ypos();
            Send(*piece, "selectitem");
            SendInner("hidetype_piemenu");
            Send(*piece, "showtype_piemenu");
            break;
        }
        return false;
    }
    GameObject::UpdateGameObject(x + m_nOriginX, y + m_nOriginY, action);
    return false;
}

void PuzzleObject::SnapToCell() {
    const std::shared_ptr<Region> cell = m_ptrHoverCell;
    if (!cell) return;
    m_bDragging = false;
    const std::shared_ptr<GameObject> selected = m_ptrSelectedPiece;
    if (!selected) return;
    if (CellTaken(*cell)) {
        selected->SetXpos(m_nPickupX);
        selected->SetYpos(m_nPickupY);
        // The ring and shape went ahead to the cell under the pointer: bring them back too.
        if (const auto& record = selected->PuzzlePieceInfo()) record->UpdatePosition(m_nPickupX, m_nPickupY);
        return;
    }
    if (const auto& record = selected->PuzzlePieceInfo()) record->UpdatePosition(cell->X1, cell->Y1);
    selected->SetXpos(cell->X1);
    selected->SetYpos(cell->Y1);
    for (const auto& start : m_ptrStartRecords) {
        if (start->m_strName != selected->ObjectName()) continue;
        start->m_nGridPosX = XToGrid(cell->X1);
        start->m_nGridPosY = YToGrid(cell->Y1);
    }
}

bool PuzzleObject::CellTaken(const Region& cell) const {
    // The piece itself does not block its own drop (it may hang exactly over the corner).
    return std::any_of(m_ptrPieces.begin(), m_ptrPieces.end(), [&](const auto& piece) {
        return piece != m_ptrSelectedPiece && piece->xpos() == cell.X1 && piece->ypos() == cell.Y1;
    });
}

bool PuzzleObject::FreeCell() {
    for (const auto& cell : m_ptrCellRegions) {
        const bool holdsPiece = std::any_of(
            m_ptrPieces.begin(), m_ptrPieces.end(),
            [&cell](const auto& piece) { return cell->AreWeInRegion(piece->xpos(), piece->ypos()); });
        if (holdsPiece) continue;
        m_nPickupX = cell->X1;
        m_nPickupY = cell->Y1;
        return true;
    }
    return false;
}

void PuzzleObject::CreateTypePiece(const std::string& keyword) {
    if (m_ptrPieces.size() >= kMostPieces) {
        SendParent("toobj_doctor_runstate_toomanypieces");
        return;
    }
    std::shared_ptr<GameObject> piece = CreatePiece(keyword);
    if (!piece) {
        ReportBoardProblem(m_strObjectName, 0,
                           "the menu asks for a piece of unknown kind \"" + keyword + "\"");
        return;
    }
    m_ptrSelectedPiece = piece;
    m_bMenuAction = true;
    FreeCell();
    piece->SetXpos(m_nPickupX);
    piece->SetYpos(m_nPickupY);
    CreateStartRecord(piece);
    if (IEquals(piece->ObjectType(), "matter1")) {
        PuzzlePieceMemento& record = *piece->PuzzlePieceInfo();
        record.m_nMass = 15;
        record.m_ptrShape.LoadCircle(piece->xpos(), piece->ypos(), Nearest16(piece->width() / 2.0), "comet");
    }
    m_ptrPieces.push_back(piece);
    piece->TurnOn();
    m_bDragging = true;
    m_bMoveMode = true;
    m_bJustCreated = true;
}

void PuzzleObject::StartScreenCapture() {
    if (m_bIsHidden) return;
    // A movie lands on the family's desktop: the grown-up says yes first, or the run is an
    // ordinary one.
    if (BoardServices().AskScreenCapture && !BoardServices().AskScreenCapture()) {
        SendSelf("startpuzzle");
        return;
    }
    if (BoardServices().StartScreenCapture) {
        BoardServices().StartScreenCapture(*this);
    } else {
        LogGeneralWarning("board \"" + m_strObjectName + "\": no screen recorder; the run is not recorded");
    }
    m_bCapturing = true;
    Globals().PointerInputBlocked = true;
    SendSelf("startpuzzle");
}

// ---- The board's messages ----

bool PuzzleObject::IsBoardMessage(const std::string& message) {
    return std::any_of(std::begin(kBoardMessages), std::end(kBoardMessages),
                       [&message](const char* keyword) { return IContains(message, keyword); });
}

bool PuzzleObject::HandleBoardMessage(const std::string& message) {
    const std::vector<std::string> words = SplitNonEmpty(message, '_');
    PuzzleServices& services = BoardServices();
    const std::shared_ptr<GameObject> self = weak_from_this().lock();

    if (IContains(message, "allitems")) {
        SendInner("hidetype_piemenu");
        m_bMenuAction = true;
        if (IContains(Word(words, 2), "mass")) {
            const double change = std::strtod(Word(words, 3).c_str(), nullptr);
            for (const auto& piece : m_ptrPieces) {
                const auto& record = piece->PuzzlePieceInfo();
                if (!record || !IEquals(piece->ObjectType(), "planet")) continue;
                record->m_nMass = Nearest16(record->m_nMass + change);
                record->m_ptrShape.LoadCircle(piece->xpos(), piece->ypos(), record->m_nMass, "normal");
                record->UpdatePosition(piece->xpos(), piece->ypos());
            }
        }
        return true;
    }
    if (IContains(message, "chooseitem")) {
        const std::string name = Word(words, 2);
        for (const auto& piece : m_ptrPieces) {
            if (IEquals(piece->ObjectName(), name)) {
                m_ptrSelectedPiece = piece;
                break;
            }
        }
        return true;
    }
    if (IContains(message, "playrewardquestion")) {
        if (const std::shared_ptr<GameObject> question = m_ptrRewardQuestion) {
            if (const std::shared_ptr<GameObject> parent = m_parent.Object()) {
                parent->RemoveChild(question->ObjectName());
            }
            question->TurnOff();
        }
        if (services.AddQuestionToPieMenu) services.AddQuestionToPieMenu(m_strObjectName);
        Globals().PointerInputBlocked = false;
        const std::string menuType =
            services.QuestionMenuType ? services.QuestionMenuType(m_strObjectName).value_or("") : "";
        const std::string doctorState =
            services.FindQuestionEntry ? services.FindQuestionEntry(m_strObjectName).value_or("") : "";
        SendParent("toobj_doctor_enqueuestate_start");
        SendParent("toobj_doctor_enqueuestate_AddTo" + menuType);
        // The card's line is a fact, not a question: no "Here comes a question" before it.
        SendParent("toobj_doctor_enqueuestate_" + doctorState);
        SendParent("toobj_doctor_enqueuestate_run");
        return true;
    }
    if (IContains(message, "afterquestionquote1")) {
        SendSelf("shownextpuzzle");
        SendSelf("hidecurrentpuzzle");
        return true;
    }
    // The end of the reward talk: the child stays on the puzzle and goes back with Back when
    // ready; a screen that changed by itself would take the child's next click elsewhere.
    if (IContains(message, "afterquestionquote2")) return true;
    if (IContains(message, "showrewardquestion")) {
        if (services.AddQuestionToPieMenu) services.AddQuestionToPieMenu(m_strObjectName);
        const std::string menuType =
            services.QuestionMenuType ? services.QuestionMenuType(m_strObjectName).value_or("") : "";
        SendParent("toobj_doctor_runstate_AddTo" + menuType);
        SendParent("toobj_doctor_enqueue_off");
        return true;
    }
    if (IContains(message, "shownextpuzzle")) {
        if (services.IsTransitionPuzzle && services.IsTransitionPuzzle(m_strObjectName)) {
            SendInner("toscreen_screenprevious_showobj_keybutton");
            SendInner("toscreen_screenprevious_toobj_keybutton_changestate_default");
            if (services.IsFinalTransitionPuzzle && services.IsFinalTransitionPuzzle(m_strObjectName)) {
                Globals().FinalLevelPending = true;
            } else {
                Globals().FinishedLevelPending = true;
            }
        } else {
            const std::string next = std::to_string(IntegerWord(SF_remove(m_strObjectName, "puzzle")) + 1);
            SendInner("toscreen_screenprevious_showobj_puzzle" + next);
            SendInner("toscreen_screenprevious_toobj_puzzle" + next + "_changestate_default");
        }
        return true;
    }
    if (IContains(message, "hidecurrentpuzzle")) {
        SendInner("toscreen_screenprevious_toobj_" + m_strObjectName + "_changestate_finished");
        return true;
    }
    return false;
}

// ---- Menu choices ----

void PuzzleObject::HandleMenuChoice(const std::string& message) {
    const std::shared_ptr<GameObject> self = weak_from_this().lock();
    const std::vector<std::string> words = SplitNonEmpty(message, '_');
    const std::string word2 = Word(words, 2);
    const std::string word3 = Word(words, 3);
    const bool on = IEquals(word3, "on");
    const std::shared_ptr<GameObject> selected = m_ptrSelectedPiece;
    const std::shared_ptr<PuzzlePieceMemento> record = selected ? selected->PuzzlePieceInfo() : nullptr;

    m_bMenuAction = true;
    if (selected) {
        Send(*selected, "unselectitem");
        Send(*selected, "hidetype_piemenu");
    } else {
        SendInner("hidetype_piemenu");
    }
    InterpretInner("runsound highlight2");

    // Ends the choice: nothing stays picked up.
    const auto deselect = [this] {
        m_bDragging = false;
        m_bMoveMode = false;
        m_ptrSelectedPiece.reset();
    };
    const auto has = [&word2](const char* text) { return IContains(word2, text); };

    if (IEquals(word2, "startagain")) {
        deselect();
        if (m_bInPointerEvent) {
            m_bStartAgainPending = true;
        } else {
            StartAgain();
        }
        return;
    }
    if (IEquals(word2, "move")) {
        // The selection stays and follows the pointer; without one there is nothing to move.
        if (selected) {
            m_bDragging = true;
            m_bMoveMode = true;
        }
        return;
    }
    if (has("toobj")) {
        std::string text;
        for (size_t i = 1; i < words.size(); ++i) text += (i > 1 ? "_" : "") + words[i];
        if (selected) text = SF_replace(text, "OBJTYPE", selected->ObjectType());
        SendParent(text);
    } else if (has("obstaclestoplanets")) {
        ReplacePieces("obstacle", "planet", true);
    } else if (has("planetstoobstacles")) {
        ReplacePieces("planet", "ObstacleBasic", false);
    } else if (has("starstoplanets")) {
        ExchangeByOriginalType("star", "planet", on);
    } else if (has("planetstostars")) {
        ExchangeByOriginalType("planet", "star", on);
        RemoveKind("Gravitas");
    } else if (has("gravity")) {
        const int16_t vx = Clamp16(IntegerWord(word3));
        const int16_t vy = Clamp16(IntegerWord(Word(words, 4)));
        SetLaunchVelocity(vx, vy);
        const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
        for (const auto& piece : pieces) {
            const auto& comet = piece->PuzzlePieceInfo();
            if (!comet || !IContains(piece->ObjectName(), "matter")) continue;
            comet->m_nVelocityX = vx;
            comet->m_nVelocityY = vy;
            if (m_bIsHidden) continue;
            const char* direction = vx == 0 && vy < 0   ? "up"
                                    : vx == 0 && vy > 0 ? "down"
                                    : vx > 0 && vy == 0 ? "right"
                                    : vx < 0 && vy == 0 ? "left"
                                                        : nullptr;
            if (direction == nullptr) continue;
            SendParent(std::string("toobj_start_changestate_") + direction);
            InterpretInner("runsound highlight2");
        }
    } else if (has("planetcounterclockwise")) {
        m_bCounterClockwise = on;
    } else if (has("sound")) {
        // A menu item that only plays its own sound.
    } else if (has("createtype")) {
        CreateTypePiece(word3);
        return;
    } else if (has("delete")) {
        if (selected) {
            const auto at =
                std::find_if(m_ptrPieces.begin(), m_ptrPieces.end(), [&selected](const auto& piece) {
                    return IContains(piece->ObjectName(), selected->ObjectName());
                });
            if (at != m_ptrPieces.end()) {
                const std::shared_ptr<GameObject> gone = *at;
                m_ptrPieces.erase(at);
                gone->TurnOff();
            }
        }
        deselect();
        return;
    } else if (has("galaxyquake")) {
        // "on" switches the quake on, any other word off, as the cow storm does.
        if (record) record->m_bQuakeOn = on;
    } else if (has("cowstorm")) {
        m_bCowStorm = on;
    } else if (has("message")) {
        if (selected) Send(*selected, word3);
    } else if (has("screensaver")) {
        StartScreenCapture();
    } else if (has("specialeffect")) {
        if (record) {
            record->m_strSpecialEffectName = word3;
            record->m_strSoundName = Word(words, 4);
        }
    } else if (IContains(message, "Tikitaki") ||
               std::any_of(std::begin(kCreatureKinds), std::end(kCreatureKinds), has)) {
        if (IContains(message, "Tikitaki")) {
            SwitchCreature("Tikitaki", on);
        } else {
            for (const char* kind : kCreatureKinds) {
                if (has(kind)) {
                    SwitchCreature(kind, on);
                    break;
                }
            }
        }
    } else if (has("flippuzzle")) {
        m_bFlipped = !m_bFlipped;
        for (const auto& piece : m_ptrPieces) {
            const auto& fixed = piece->PuzzlePieceInfo();
            if (!fixed || fixed->m_bMovable || !IEquals(piece->ObjectType(), "ObstacleBasic")) continue;
            fixed->m_nGridPosY = Clamp16(long{m_nRows} - fixed->m_nGridPosY - 1);
            piece->SetXpos(GridToX(fixed->m_nGridPosX));
            piece->SetYpos(GridToY(fixed->m_nGridPosY));
            // Its collision shape goes along, or comets would bounce off where it was.
            fixed->UpdatePosition(piece->xpos(), piece->ypos());
        }
    } else if (has("change")) {
        if (selected) selected->ProcessState(word3);
    } else if (has("addlayer")) {
        if (record) record->AddLayer(word3);
    } else if (has("removelayer")) {
        if (record) record->RemoveLayer(word3);
    } else if (IEquals(word2, "afterglow")) {
        if (record && on) {
            record->m_bGlowTrailOn = true;
            auto trail = std::make_unique<colGlowTrail>();
            trail->m_strLightName = selected->ObjectName();
            trail->ParticleCounts = 0;
            trail->Begin();
            m_glowTrails.push_back(std::move(trail));
        } else if (record) {
            record->m_bGlowTrailOn = false;
            const auto at = std::find_if(
                m_glowTrails.begin(), m_glowTrails.end(),
                [&selected](const auto& trail) { return trail->m_strLightName == selected->ObjectName(); });
            if (at != m_glowTrails.end()) m_glowTrails.erase(at);
        }
    } else if (has("removegravitas")) {
        if (selected) RemoveGravitas(*selected);
    } else if (has("addgravitas")) {
        if (selected) AddGravitas(*selected, IntegerWord(word3));
    } else if (has("currentquote")) {
        SendParent("toobj_doctor_runstate_" +
                   (BoardServices().LastQuoteState ? BoardServices().LastQuoteState() : std::string()));
    } else if (IContains(message, "planetsparkles")) {
        m_bPlanetSparkles = on;
    } else if (IContains(message, "wormholesparkles")) {
        m_bWormholeSparkles = on;
    } else if (IContains(message, "starsparkles")) {
        m_bStarSparkles = on;
    } else if (IContains(message, "goalsparkles")) {
        m_bGoalSparkles = on;
    }
    deselect();
}

std::shared_ptr<GameObject> PuzzleObject::NewPieceAt(const std::string& keyword, int16_t x, int16_t y,
                                                     bool movable) {
    std::shared_ptr<GameObject> piece = CreatePiece(keyword);
    if (!piece) return nullptr;
    piece->SetXpos(x);
    piece->SetYpos(y);
    CreateStartRecord(piece);
    piece->PuzzlePieceInfo()->m_bMovable = movable;
    piece->TurnOn();
    return piece;
}

void PuzzleObject::ReplacePieces(const std::string& from, const std::string& to, bool movable) {
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    for (const auto& piece : pieces) {
        if (!TypeContains(*piece, from.c_str())) continue;
        if (auto made = NewPieceAt(to, piece->xpos(), piece->ypos(), movable)) m_ptrPieces.push_back(made);
    }
    TakeOff(m_ptrPieces, [&from](const GameObject& piece) { return TypeContains(piece, from.c_str()); });
}

void PuzzleObject::ExchangeByOriginalType(const std::string& source, const std::string& target, bool on) {
    // On: every piece that began as `source` becomes a `target` piece that remembers it. Off:
    // those pieces go back to being `source` pieces.
    const std::string make = on ? target : source;
    const std::string drop = on ? source : target;
    std::vector<std::shared_ptr<GameObject>> made;
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    for (const auto& piece : pieces) {
        const std::string original = OriginalType(*piece);
        const bool takes = on ? IContains(original, source)
                              : IEquals(original, source) && TypeContains(*piece, drop.c_str());
        if (!takes) continue;
        auto replacement = NewPieceAt(make, piece->xpos(), piece->ypos(), true);
        if (!replacement) continue;
        replacement->PuzzlePieceInfo()->m_strOriginalType = original;
        replacement->SetVisible(true);
        made.push_back(replacement);
    }
    TakeOff(m_ptrPieces, [&](const GameObject& piece) {
        return on ? TypeContains(piece, drop.c_str())
                  : TypeContains(piece, drop.c_str()) && IEquals(OriginalType(piece), source);
    });
    m_ptrPieces.insert(m_ptrPieces.end(), made.begin(), made.end());
}

}  // namespace zg
