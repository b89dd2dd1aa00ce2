// GameObject: construction, the tree (parent and children), turning on and off, release, and
// the derived names used by tokens and messages.
#include <string>

#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/platform.h"

namespace zg {

// Ties objects into a tree and takes them through on, off and released. A parent owns its children
// through shared pointers, while a child points back through a ParentLink, which holds a weak
// reference and so makes no ownership cycle. TurnOn and TurnOff walk down the tree, and entering a
// state on the way can change that tree, so the walks use copies of the child list and check
// m_bReleased again.
ParentLink::ParentLink(const std::shared_ptr<GameObject>& object) : m_object(object) {}

// An object not owned by a shared pointer has no weak reference to give, so it is kept as a bare
// receiver and must outlive the link.
ParentLink::ParentLink(GameObject* object) {
    if (object == nullptr) return;
    m_object = object->weak_from_this();
    if (m_object.expired()) m_receiver = object;
}

std::shared_ptr<GameObject> ParentLink::Object() const {
    return m_object.lock();
}

GameObject::GameObject() = default;

GameObject::~GameObject() {
    // A dropped object must not leave a timer firing into the registry. Its subtree goes with
    // the shared pointers; children shared elsewhere (global objects) live on untouched.
    if (m_nTimerID != 0) {
        if (TimerQueue* timers = Services().timers) timers->KillTimer(m_nTimerID);
        Globals().AnimatedObjects.Remove(std::to_string(m_nTimerID));
    }
}

std::vector<std::shared_ptr<GameObject>> GameObject::LiveChildren() const {
    std::vector<std::shared_ptr<GameObject>> out;
    for (const auto& child : m_children) {
        if (child && !child->m_bReleased) out.push_back(child);
    }
    return out;
}

void GameObject::SetPuzzlePieceInfo(const PuzzlePieceMemento& info) {
    if (!m_ptrPuzzlePieceInfo) m_ptrPuzzlePieceInfo = std::make_shared<PuzzlePieceMemento>();
    *m_ptrPuzzlePieceInfo = info;
}

std::shared_ptr<const Picture> GameObject::PictureHandle() const {
    PictureCache* pictures = Services().pictures;
    if (m_strPictureFile.empty() || pictures == nullptr) return nullptr;
    return pictures->Get(m_strPictureFile);
}

std::string GameObject::CurrentState() const {
    return m_ptrCurrObjState ? m_ptrCurrObjState->Name : std::string();
}

std::string GameObject::RootObjectName() const {
    return SF_remove(SF_remove(SF_remove(m_strObjectName, "tool"), "cursor"), "object");
}

// The form with the dash goes first: "open-highlight" becomes "open", where the other order would
// leave "open-".
std::string GameObject::CurrentRootState() const {
    return SF_remove(SF_remove(CurrentState(), "-highlight"), "highlight");
}

void GameObject::TurnOn() {
    m_bObjectOn = true;
    GameObject::ProcessState(CurrentState());
    for (const auto& child : LiveChildren()) {
        if (child->m_bReleased) continue;
        // Set before the child turns on, since a global object may still point to a parent that
        // showed it earlier.
        child->SetParent(ParentLink(this));
        child->TurnOn();
    }
}

void GameObject::TurnOff() {
    m_bObjectOn = false;
    StopAnimationTimer();
    for (const auto& child : LiveChildren()) {
        // Puzzles are ended for good, not just switched off, and go first; that may release this
        // object too, hence the check after the loop.
        if (IEquals(child->ObjectType(), "puzzle")) {
            child->TurnOff();
            child->Release(true);
        }
    }
    if (m_bReleased) return;
    if (!m_strPlayingSound.empty()) {
        if (auto sound = QuerySoundState(m_strPlayingSound)) sound->StopSound();
    }
    // The next TurnOn restarts the animation from its first frame.
    m_strCurrAnimationState.clear();
    if (!m_ptrStateStack.empty()) {
        // Copied before the clear destroys it. With "idle" and "talk" remembered, the object
        // returns to "idle" and "talk" is dropped.
        const std::string oldest = m_ptrStateStack.front();
        m_ptrStateStack.clear();
        GameObject::ProcessState(oldest);
    }
    for (const auto& child : LiveChildren()) {
        if (!child->m_bReleased) child->TurnOff();
    }
}

// Without finalRelease a global object stays whole, which is how children shared through the
// registry survive the release of a parent. The flag is set before the children are walked, so
// code that reaches back sees a released object.
void GameObject::Release(bool finalRelease) {
    if (!finalRelease && IsGlobalObject(m_strObjectName)) return;
    m_bReleased = true;
    for (const auto& child : m_children.Snapshot()) {
        if (child) child->Release(false);
    }
    m_ptrOpacity.reset();
    m_strPictureFile.clear();
    m_parent = ParentLink();
    m_ptrCurrObjState.reset();
    m_ptrObjStates.Clear();
    m_ptrAnimationStates.Clear();
    m_ptrSoundStates.Clear();
    m_ptrScriptStates.Clear();
    m_ptrFrames.Clear();
    m_ptrFrameRegions.Clear();
    m_ptrCurrentFrames.clear();
    m_texture = TextureRef();
    m_children.Clear();
    m_ptrStateStack.clear();
    m_ptrMediaPlayer.reset();
}

void GameObject::AddChildObject(std::shared_ptr<GameObject> newObject) {
    if (!newObject) return;
    if (!m_children.Add(newObject->ObjectName(), newObject)) return;
    if (m_bObjectOn) newObject->TurnOn();
}

void GameObject::AddChildObjectBefore(std::shared_ptr<GameObject> newObject, const std::string& siblingName) {
    if (!newObject) return;
    if (!m_children.InsertBefore(siblingName, newObject->ObjectName(), newObject)) return;
    if (m_bObjectOn) newObject->TurnOn();
}

void GameObject::RemoveChild(const std::string& name) {
    auto* found = m_children.Find(name);
    if (found == nullptr) return;
    // Keep the child alive across its TurnOff, which may reach back into this tree.
    std::shared_ptr<GameObject> child = *found;
    if (child) child->TurnOff();
    // Looked up by name again, as TurnOff may have changed the list and made the found pointer
    // stale. The child is not released here, so a global one can be added again.
    m_children.Remove(name);
}

}  // namespace zg
