// PuzzleObject: one simulation tick and the operations it is made of. Comets move in straight
// lines at whole-pixel velocities; point contacts (the comet's hit test at a point inside
// another piece) and shape contacts (collision shapes touching) turn, stop, throw or swallow
// them. The angles of Deflect are single precision: its velocity table comes out exactly
// only that way.
#include <cmath>
#include <string>

#include "engine/strings.h"
#include "puzzle/board_common.h"
#include "puzzle/hit_effects.h"
#include "puzzle/keep_clear.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_services.h"

namespace zg {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kStarAngle = 0.7853982f;
constexpr float kLinkAngle = 1.0471976f;
constexpr int16_t kShakeFrames = 12;

std::shared_ptr<PathList>& PublishedPaths() {
    static std::shared_ptr<PathList> paths = std::make_shared<PathList>();
    return paths;
}

bool IsComet(const GameObject& piece) {
    return IEquals(piece.ObjectType(), "matter1");
}

bool HasName(const std::vector<variable>& names, const std::string& name) {
    for (const variable& v : names) {
        if (IEquals(v.m_strName, name)) return true;
    }
    return false;
}

void MoveTo(GameObject& piece, long x, long y) {
    piece.SetXpos(Clamp16(x));
    piece.SetYpos(Clamp16(y));
}

}  // namespace

const PathList& ReferencePaths() {
    return *PublishedPaths();
}

void PublishReferencePaths(std::shared_ptr<PathList> paths) {
    PublishedPaths() = paths ? std::move(paths) : std::make_shared<PathList>();
}

void ResetReferencePaths() {
    PublishedPaths() = std::make_shared<PathList>();
}

void PuzzleObject::UpdateGameData() {
    // The tick may send this board messages that drop it from its screen.
    const std::shared_ptr<GameObject> keepAlive = weak_from_this().lock();
    TickBody();
    if (BoardServices().AfterTick) BoardServices().AfterTick(*this);
}

void PuzzleObject::TickBody() {
    m_nTickCount = Clamp16(m_nTickCount + 1L);
    m_bInTick = true;
    m_bCollisionEntriesFresh = false;
    struct EndOfTick {
        PuzzleObject& board;
        ~EndOfTick() { board.m_bInTick = false; }
    } endOfTick{*this};
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const std::shared_ptr<GameObject>& piece = pieces[k];
        // Still in its place: on the board, unless released; else look for it.
        const bool inPlace = k < m_ptrPieces.size() && m_ptrPieces[k] == piece && !piece->IsReleased();
        if (!inPlace && !OnBoard(piece.get())) continue;
        GameObject& p = *piece;
        if (p.xpos() == 0 && p.ypos() == 0) continue;
        const std::shared_ptr<PuzzlePieceMemento> record = p.PuzzlePieceInfo();
        if (record && record->m_bGlowTrailOn) {
            for (const auto& trail : m_glowTrails) {
                if (!IEquals(trail->m_strLightName, p.ObjectName())) continue;
                trail->AddParticle(Clamp16(p.xpos() + 24L), Clamp16(p.ypos() + 24L));
                trail->AddParticle(Clamp16(p.xpos() + 24L), Clamp16(p.ypos() + 24L));
            }
        }
        if (record) MoveTo(p, p.xpos() + long{record->m_nVelocityX}, p.ypos() + long{record->m_nVelocityY});
        if (IsComet(p) && !m_bClassic && (!m_bIsHidden || m_bPreRun)) RecordPath(p);
        if (record) record->UpdatePosition(p.xpos(), p.ypos());
        ComputeCollisions();

        const int x = p.xpos();
        const int y = p.ypos();
        if (x > 800 || x < 0 || (x > 99 && (y > 600 || y < 0))) {
            if (IsRunOver(p.ObjectName(), true)) {
                SendSelf("stoppuzzle");
                SendSelf("resetpuzzle");
                InterpretInner("runsound highlight2");
            }
        } else if (x <= 99 && !m_bIsHidden) {
            SendParent("toobj_doctor_runstate_tongueout");
        }
    }
    PointContacts();
}

bool PuzzleObject::PointContacts() {
    bool contact = false;
    // The walk goes over the board's own list until the first contact; a contact's messages may
    // change that list, so from then on it goes over a copy of the list as it was.
    std::vector<std::shared_ptr<GameObject>> snapshot;
    const std::vector<std::shared_ptr<GameObject>>* pieces = &m_ptrPieces;
    // While the board's list is still the one walked, a piece is on the board unless released;
    // only a contact (whose messages may change the list) makes the search necessary.
    bool intact = true;
    const auto onBoard = [&](const GameObject* p) { return intact ? !p->IsReleased() : OnBoard(p); };
    for (size_t c = 0; c < pieces->size(); ++c) {
        GameObject* comet = (*pieces)[c].get();
        if (!IsComet(*comet) || !onBoard(comet)) continue;
        for (size_t p = 0; p < pieces->size(); ++p) {
            GameObject* piece = (*pieces)[p].get();
            // A piece never touches itself (the same object has the same name).
            if (piece == comet || !onBoard(piece) || !onBoard(comet)) continue;
            if (!comet->AreWeOnTheObject(piece->xpos() + 5, piece->ypos() + 5)) continue;
            if (IEquals(piece->ObjectName(), comet->ObjectName())) continue;
            // Touching the same piece again ends the tick: only the first contact counts.
            if (IEquals(piece->ObjectName(), m_strLastHitName)) return false;
            if (pieces == &m_ptrPieces) {
                snapshot = m_ptrPieces;
                pieces = &snapshot;
            }
            // Held while its messages run, whatever they do to the board.
            const std::shared_ptr<GameObject> cometHeld = snapshot[c];
            const std::shared_ptr<GameObject> pieceHeld = snapshot[p];
            m_strLastHitName = piece->ObjectName();
            if (!PointContact(*cometHeld, *pieceHeld, contact)) return false;
            intact = m_ptrPieces == snapshot;
        }
    }
    if (!contact) m_strLastHitName.clear();
    return true;
}

bool PuzzleObject::PointContact(GameObject& comet, GameObject& piece, bool& contact) {
    contact = true;
    const std::shared_ptr<PuzzlePieceMemento> cRecord = comet.PuzzlePieceInfo();
    const std::shared_ptr<PuzzlePieceMemento> qRecord = piece.PuzzlePieceInfo();
    static const PuzzlePieceMemento kNoRecord;
    const PuzzlePieceMemento& q = qRecord ? *qRecord : kNoRecord;
    const std::string& type = piece.ObjectType();

    if (IEquals(type, "questionobject")) {
        piece.SetVisible(true);
    } else if (IEquals(type, "planet")) {
        MoveTo(comet, piece.xpos(), piece.ypos());
        Deflect(comet, piece, m_bCounterClockwise ? -kHalfPi : kHalfPi);
        SpawnEffect(piece, q.m_strSpecialEffectName);
        PlayPieceSound(q.m_strSoundName);
        Send(piece, "gothit");
        SendParent("toobj_doctor_runstate_smileyface");
    } else if (IEquals(type, "star")) {
        MoveTo(comet, piece.xpos(), piece.ypos());
        Deflect(comet, piece, kStarAngle);
        Send(piece, "gothit");
        SpawnEffect(piece, q.m_strSpecialEffectName);
        PlayPieceSound(q.m_strSoundName);
    } else if (IEquals(type, "wormhole")) {
        const long vx = cRecord ? cRecord->m_nVelocityX : 0;
        const long vy = cRecord ? cRecord->m_nVelocityY : 0;
        // A negative component throws farther: the comet must clear the wormhole's sprite.
        MoveTo(comet, piece.xpos() + vx * (vx < 0 ? 10 : 8), piece.ypos() + vy * (vy < 0 ? 10 : 8));
        PlayPieceSound(q.m_strSoundName);
        SpawnEffect(piece, q.m_strSpecialEffectName);
    } else if (IEquals(type, "obstaclebasic")) {
        if (cRecord) cRecord->m_nVelocityX = cRecord->m_nVelocityY = 0;
        Send(piece, "gothit");
        if (!m_bIsHidden && q.m_bQuakeOn) Shake();
        if (IsRunOver(comet.ObjectName(), true)) {
            SendSelf("stoppuzzle");
            SendSelf("resetpuzzle");
        }
        SpawnEffect(piece, q.m_strSpecialEffectName);
        PlayPieceSound(q.m_strSoundName);
    } else if (IEquals(type, "obstaclebounce")) {
        if (!IEquals(piece.CurrentState(), "default")) {
            SpawnEffect(piece, q.m_strSpecialEffectName);
            piece.SetVisible(false);
        } else if (cRecord) {
            cRecord->m_nVelocityX = Clamp16(-long{cRecord->m_nVelocityX});
            cRecord->m_nVelocityY = Clamp16(-long{cRecord->m_nVelocityY});
        }
    } else if (IEquals(type, "goal")) {
        if (!HasName(m_ptrFinishedNames, comet.ObjectName())) {
            m_ptrGoalNames.push_back(variable{comet.ObjectName(), "string", comet.ObjectName()});
            m_nGoalCount = Clamp16(m_nGoalCount + 1L);
        }
        if (IsRunOver(comet.ObjectName(), true)) {
            SendSelf("stoppuzzle");
            SendSelf("resetpuzzle");
            EvaluateRun();
        }
        return false;
    }
    return true;
}

void PuzzleObject::Deflect(GameObject& comet, GameObject& piece, float angle) {
    const std::shared_ptr<PuzzlePieceMemento> record = comet.PuzzlePieceInfo();
    if (!record) return;
    const int vx = record->m_nVelocityX;
    const int vy = record->m_nVelocityY;
    // The base angle is the direction of travel only when vx < 0; horizontal motion either
    // way thus turns the same way.
    float a;
    if (vx != 0) {
        const float t = std::atan(static_cast<float>(vy) / static_cast<float>(vx));
        a = (vx < 0 && vy > 0) ? t + kPi : t - kPi;
    } else {
        a = vy > 0 ? kThreeHalfPi : kHalfPi;
    }
    const float theta = a + angle;
    const float speed = std::sqrt(static_cast<float>(vx * vx + vy * vy));
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const int16_t newVx = Nearest16(speed * c);
    const int16_t newVy = Nearest16(speed * s);
    const long bx = Nearest16(comet.width() * c / 2.0f);
    const long by = Nearest16(comet.height() * s / 2.0f);
    record->m_nVelocityX = newVx;
    record->m_nVelocityY = newVy;
    if (!IEquals(piece.ObjectType(), "Gravitas")) {
        MoveTo(comet, comet.xpos() + bx + newVx, comet.ypos() + by + newVy);
    } else {
        // A ring throws the comet from half-way between the two.
        const long mx = Nearest16((comet.xpos() + piece.xpos()) / 2.0);
        const long my = Nearest16((comet.ypos() + piece.ypos()) / 2.0);
        MoveTo(comet, mx + bx + newVx, my + by + newVy);
    }
}

bool PuzzleObject::CollisionEntriesMatch() const {
    if (m_collisionEntries.size() != m_ptrPieces.size()) return false;
    for (size_t i = 0; i < m_ptrPieces.size(); ++i) {
        if (m_collisionEntries[i].piece != m_ptrPieces[i].get()) return false;
    }
    return true;
}

void PuzzleObject::BuildCollisionEntries() {
    m_collisionEntries.resize(m_ptrPieces.size());
    m_collidable.clear();
    for (size_t i = 0; i < m_ptrPieces.size(); ++i) {
        const GameObject& piece = *m_ptrPieces[i];
        CollisionEntry& entry = m_collisionEntries[i];
        entry.piece = &piece;
        const auto& record = piece.PuzzlePieceInfo();
        entry.shape = record ? &record->m_ptrShape : nullptr;
        entry.kind = record ? record->m_ptrShape.Kind() : ShapeKind::None;
        entry.comet = IsComet(piece);
        // A shape that was never loaded touches nothing.
        if (entry.kind != ShapeKind::None) m_collidable.push_back(i);
    }
    m_bCollisionEntriesFresh = m_bInTick;
}

void PuzzleObject::ComputeCollisions() {
    if (!m_bCollisionEntriesFresh || !CollisionEntriesMatch()) BuildCollisionEntries();
    // Only pieces at or after a comet's place in the list are tested against it.
    for (size_t a = 0; a < m_collidable.size(); ++a) {
        const size_t j = m_collidable[a];
        if (!m_collisionEntries[j].comet) continue;
        for (size_t b = a; b < m_collidable.size(); ++b) {
            const size_t i = m_collidable[b];
            const CollisionEntry& comet = m_collisionEntries[j];
            const CollisionEntry& candidate = m_collisionEntries[i];
            if (candidate.piece == comet.piece) continue;
            if (!Shape::Collide(*comet.shape, comet.kind, *candidate.shape, candidate.kind)) continue;
            const std::shared_ptr<GameObject> cometPiece = m_ptrPieces[j];
            const std::shared_ptr<GameObject> piece = m_ptrPieces[i];
            OnShapeContact(*cometPiece, *piece);
            // A contact that changed the board's pieces leaves the rest of this pass to them.
            if (!CollisionEntriesMatch()) {
                BuildCollisionEntries();
                if (a >= m_collidable.size() || m_collidable[a] != j) return;
            }
        }
    }
}

void PuzzleObject::OnShapeContact(GameObject& comet, GameObject& piece) {
    const std::shared_ptr<PuzzlePieceMemento> c = comet.PuzzlePieceInfo();
    const std::shared_ptr<PuzzlePieceMemento> q = piece.PuzzlePieceInfo();
    if (!c || !q) return;
    const std::string& type = piece.ObjectType();
    const auto push = [&] {
        MoveTo(comet, comet.xpos() + 2L * c->m_nVelocityX, comet.ypos() + 2L * c->m_nVelocityY);
    };
    if (IEquals(type, "planet")) {
        c->m_nVelocityY = Clamp16(-long{c->m_nVelocityY});
        c->m_nVelocityX = Clamp16(c->m_nVelocityX + 1L);
        push();
    } else if (IEquals(type, "Tikitaki")) {
        Deflect(comet, piece, kLinkAngle);
        q->m_bRandomTicks = 1000;
        q->m_bRandomOn = true;
        PlayPieceSound(q->m_strSoundName);
    } else if (IEquals(type, "Gravitas")) {
        Deflect(comet, piece, kStarAngle);
        q->m_bRandomTicks = 200;
        q->m_bRandomOn = true;
        PlayPieceSound(q->m_strSoundName);
        SpawnEffect(comet, q->m_strSpecialEffectName);
    } else if (IEquals(type, "Tinkintas")) {
        const Shape& line = q->m_ptrShape;
        const SinglePoint centre = MathLogic::MakePoint(c->m_ptrShape.m_nX1, c->m_ptrShape.m_nY1);
        const SinglePoint first = MathLogic::MakePoint(line.m_nX1, line.m_nY1);
        const SinglePoint second = MathLogic::MakePoint(line.m_nX2, line.m_nY2);
        const bool farther =
            MathLogic::DistanceSquared(centre, second) > MathLogic::DistanceSquared(centre, first);
        const SinglePoint to = farther ? second : first;
        MoveTo(comet, Nearest16(to.x), Nearest16(to.y));
        PlayPieceSound(q->m_strSoundName);
    } else if (IEquals(type, "StarryStoppy") || IEquals(type, "ZiggyZaggy") || IEquals(type, "Middleway") ||
               IEquals(type, "GlobbyGloba") || IEquals(type, "Sacky")) {
        c->m_nVelocityX = Clamp16(c->m_nVelocityX + 10L);
        push();
        PlayPieceSound(q->m_strSoundName);
    } else if (IEquals(type, "Stapey")) {
        c->m_nVelocityY = Clamp16(-long{c->m_nVelocityY});
        c->m_nVelocityX = Clamp16(c->m_nVelocityX + 10L);
        push();
        PlayPieceSound(q->m_strSoundName);
    }
    c->UpdatePosition(comet.xpos(), comet.ypos());
}

void PuzzleObject::RecordPath(const GameObject& comet) {
    Timeline* path = nullptr;
    for (Timeline& candidate : *m_ptrPaths) {
        if (IEquals(candidate.m_strTimelineName, comet.ObjectName())) path = &candidate;
    }
    if (path == nullptr) {
        m_ptrPaths->push_back(Timeline{comet.ObjectName(), {}});
        path = &m_ptrPaths->back();
    }
    Timestep step;
    step.m_nX = comet.xpos();
    step.m_nY = comet.ypos();
    step.m_nTimeStep = Clamp16(static_cast<long>(path->m_ptrTimesteps.size()) + 1);
    path->m_ptrTimesteps.push_back(step);
}

bool PuzzleObject::IsRunOver(const std::string& name, bool mark) {
    if (mark && !HasName(m_ptrFinishedNames, name)) {
        m_ptrFinishedNames.push_back(variable{name, "string", name});
        m_nFinishedCount = Clamp16(m_nFinishedCount + 1L);
    }
    return m_nTickCount > kTickLimit || m_nFinishedCount >= m_nMatterCount;
}

void PuzzleObject::EvaluateRun() {
    if (m_bClassic) {
        if (static_cast<long>(m_ptrGoalNames.size()) >= m_nMatterCount) {
            SendParent("toobj_doctor_runstate_goodjob");
            ShowReward(400, 250);
        } else {
            SendParent("toobj_doctor_runstate_AllBeamsToQuestionBox");
        }
        return;
    }
    if (m_bIsHidden) return;
    bool success = true;
    for (const Timeline& path : *m_ptrPaths) {
        bool found = false;
        for (const Timeline& reference : ReferencePaths()) {
            if (!IEquals(reference.m_strTimelineName, path.m_strTimelineName)) continue;
            found = true;
            if (!path.IsEqual(reference)) success = false;
        }
        if (!found) success = false;
    }
    if (!success) {
        // The path in mind stays drawn for the child to follow, until the next run.
        BuildReferenceDots();
        m_bShowReferencePath = !m_referenceDots.empty();
        SendParent("toobj_doctor_runstate_followredpath");
        return;
    }
    m_bShowReferencePath = false;
    SendParent(m_bTutorialTwo ? "toobj_doctor_runstate_classictutorial2" : "toobj_doctor_runstate_goodjob");
    if (!m_bPlayPieces) ShowReward(400, 250);
}

void PuzzleObject::ShowReward(int16_t x, int16_t y) {
    for (const auto& piece : m_ptrPieces) {
        if (!IEquals(piece->ObjectType(), "goal")) continue;
        piece->SetVisible(false);
        piece->TurnOff();
        x = piece->xpos();
        y = piece->ypos();
        break;
    }
    const std::shared_ptr<GameObject> parent = m_parent.Object();
    if (const std::shared_ptr<GameObject> critter = m_ptrCritter) {
        Send(*critter, "loadcritter");
        MoveTo(*critter, Nearest16(x - critter->width() / 4.0), Nearest16(y - critter->height() * 2 / 4.0));
        critter->TurnOn();
        critter->SetVisible(true);
        // Under the board: its pieces and their open menus are drawn over the reward and take
        // the pointer first.
        if (parent) parent->AddChildObjectBefore(critter, m_strObjectName);
    }
    if (const std::shared_ptr<GameObject> question = m_ptrRewardQuestion) {
        // The card stays on the screen and out from under its buttons (GO stands right of the
        // board): a card there could be neither seen nor clicked.
        if (parent) {
            const std::vector<ScreenRect> card{{x, y, question->width(), question->height()}};
            const auto [dx, dy] = ClearingMove(card, ButtonRects(*parent), std::nullopt, 4, 400);
            x = Clamp16(long{x} + dx);
            y = Clamp16(long{y} + dy);
        }
        MoveTo(*question, x, y);
        question->TurnOn();
        question->SetVisible(true);
        if (parent) parent->AddChildObjectBefore(question, m_strObjectName);
        SpawnEffect(*question, "rewardquestion");
        // The win counts now: the hall checks this puzzle and opens the next one whether or not
        // the child takes the card, which stays a bonus the guide invites a click on once,
        // after the cheer.
        SendParent("toobj_doctor_thenstate_touchcard");
        SendSelf("shownextpuzzle");
        SendSelf("hidecurrentpuzzle");
    }
}

void PuzzleObject::Shake() {
    m_bShaking = true;
    m_nShakeFrames = kShakeFrames;
    InterpretInner("runsound highlight2");
    if (!m_bIsHidden) SendParent("totype_puzzlehidden_shakeon");
}

void PuzzleObject::PlayPieceSound(const std::string& soundName) {
    if (soundName.empty() || IEquals(soundName, "nothing")) return;
    InterpretInner("runsound " + soundName);
}

void PuzzleObject::SpawnEffect(const GameObject& piece, const std::string& effectName) {
    if (m_bIsHidden) return;
    auto made = MakeHitEffects(effectName, piece.xpos(), piece.ypos(), piece.width(), piece.height());
    if (made.empty()) return;
    for (auto& effect : made) m_transientEffects.push_back(std::move(effect));
    m_bEffectsOn = true;
}

}  // namespace zg
