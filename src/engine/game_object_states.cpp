// GameObject: entering states, starting sounds and animations, the animation step and its
// timer, and the return to a remembered state.
#include <algorithm>
#include <string>

#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/platform.h"

namespace zg {

namespace {

// Windows raises shorter timer periods to this minimum.
constexpr uint32_t kMinTimerInterval = 10;

}  // namespace

ObjState* GameObject::QueryObjState(const std::string& state) {
    auto* found = m_ptrObjStates.Find(state);
    return found ? found->get() : nullptr;
}

std::shared_ptr<SoundState> GameObject::QuerySoundState(const std::string& state) {
    auto* found = m_ptrSoundStates.Find(state);
    return found ? *found : nullptr;
}

AnimationState* GameObject::QueryAnimationState(const std::string& state) {
    auto* found = m_ptrAnimationStates.Find(state);
    return found ? found->get() : nullptr;
}

AnimationFrame* GameObject::QueryFrameState(const std::string& state) {
    auto* found = m_ptrFrames.Find(state);
    return found ? found->get() : nullptr;
}

void GameObject::AddAnimationState(std::shared_ptr<AnimationState> animationState, const std::string& key) {
    m_ptrAnimationStates.Add(key, std::move(animationState));
}

std::string GameObject::ProcessState(const std::string& state) {
    auto* found = m_ptrObjStates.Find(state);
    if (found == nullptr) return "nothing";
    // Hold the state: starting its sound or animation can re-enter this object.
    std::shared_ptr<ObjState> next = *found;
    if (m_ptrCurrObjState) m_strPrevSoundState = m_ptrCurrObjState->SoundState;
    m_ptrCurrObjState = next;
    if (m_bObjectOn) {
        StartSound(next->SoundState);
        StartAnimation(next->AnimationState);
    } else if (IEquals(m_strObjectName, "doctor") && !IContains(next->SoundState, "subgame")) {
        // The guide speaks even while its screen is still off.
        StartSound(next->SoundState);
    }
    return "nothing";
}

void GameObject::StartSound(const std::string& name) {
    if (IEquals(name, "unchanged")) return;
    if (!IEquals(m_strPrevSoundState, "nothing")) {
        if (auto previous = QuerySoundState(m_strPrevSoundState)) previous->StopSound();
    }
    if (IEquals(name, "nothing")) {
        // A state without a sound must not be ended by the sound an earlier state started
        // (and that was just stopped): that would freeze every later animation of the object.
        m_strPlayingSound.clear();
        return;
    }
    if (auto sound = QuerySoundState(name)) sound->PlaySound();
    m_strPlayingSound = name;
}

void GameObject::StartAnimation(const std::string& name) {
    if (IEquals(name, "unchanged")) return;
    if (IEquals(name, "nothing")) {
        StopAnimationTimer();
        return;
    }
    // Re-entering the running animation does not restart it, unless it is a timed one.
    if (IEquals(name, m_strCurrAnimationState) && !IContains(name, "seconds")) return;
    StopAnimationTimer();
    if (IEquals(name, "terminate")) return;
    m_strCurrAnimationState = name;
    AnimationState* animation = QueryAnimationState(name);
    if (animation == nullptr) {
        ReportDataError(m_strObjectDirectory, 0,
                        "object \"" + m_strObjectName + "\" has no animation state \"" + name + "\"");
        return;
    }
    animation->Reset();
    if (animation->GetNumFrames() < 2) {
        m_nTimerID = 0;
        SetCurrentFrames(animation->GetCurrAnimationPos());
    } else if (TimerQueue* timers = Services().timers) {
        const uint32_t interval = std::max<uint32_t>(
            kMinTimerInterval, static_cast<uint32_t>(std::max<int16_t>(animation->Interval(), 0)));
        m_nTimerID = timers->SetTimer(interval, [](uint32_t id) { AnimationTimerProc(id); });
        Globals().AnimatedObjects.Add(std::to_string(m_nTimerID), weak_from_this());
    }
    GameObject::UpdateAnimationState();
}

void GameObject::StopAnimationTimer() {
    if (m_nTimerID == 0) return;
    if (TimerQueue* timers = Services().timers) timers->KillTimer(m_nTimerID);
    Globals().AnimatedObjects.Remove(std::to_string(m_nTimerID));
    m_nTimerID = 0;
}

void GameObject::SetCurrentFrames(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<AnimationFrame>> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) {
        // Unknown names were reported when the animation file was read.
        if (auto* frame = m_ptrFrames.Find(name)) frames.push_back(*frame);
    }
    m_ptrCurrentFrames = std::move(frames);
}

void GameObject::UpdateAnimationState() {
    auto* found = m_ptrAnimationStates.Find(m_strCurrAnimationState);
    if (found == nullptr) return;
    // Hold the animation: ending the state may replace the object's collections.
    std::shared_ptr<AnimationState> animation = *found;
    SetCurrentFrames(animation->GetCurrAnimationPos());
    if (!m_ptrCurrentFrames.empty()) {
        AnimationFrame& lead = *m_ptrCurrentFrames.front();
        animation->PostProcess(&lead);
        m_nCurrentTextureXCoord = lead.textureX;
        m_nCurrentTextureYCoord = lead.textureY;
        m_nXPos = static_cast<int16_t>(FramePosition(m_nXPos, lead.ScreenX, true));
        m_nYPos = static_cast<int16_t>(FramePosition(m_nYPos, lead.ScreenY, true));
        const bool ownSize = lead.FrameSetWidth == 0 && lead.FrameSetHeight == 0;
        m_nWidth = static_cast<int16_t>(ownSize ? lead.width : lead.FrameSetWidth);
        m_nHeight = static_cast<int16_t>(ownSize ? lead.height : lead.FrameSetHeight);
    }
    animation->UpdateAnimationPos();

    bool ended = animation->IsLoopDone();
    if (!ended && !m_strPlayingSound.empty()) {
        // A sound state the object does not have cannot report an end.
        if (auto sound = QuerySoundState(m_strPlayingSound)) ended = !sound->IsPlaying();
    }
    if (ended) {
        StopAnimationTimer();
        ReturnFromState();
    }
}

void GameObject::ReturnFromState() {
    std::string next;
    if (!m_ptrStateStack.empty()) {
        next = m_ptrStateStack.back();
        m_ptrStateStack.pop_back();
    }
    if (!IContains(CurrentState(), "addto")) {
        GameObject::ProcessState(next);
        return;
    }
    bool isValid = false;
    NotifyParent("totype_puzzle_afterquestionquote2", false, isValid);
    Globals().PointerInputBlocked = false;
    // The level reaction's flag stays for the screen the child goes to next: the hall says it
    // when the child goes back there, whenever that is.
    GameObject::ProcessState(next);
}

void GameObject::RunState(const std::string& name) {
    const std::string current = CurrentState();
    if (m_ptrStateStack.empty() && !IEquals(name, "questionprelude") &&
        (!IEquals(current, name) || IEquals(m_strObjectName, "doctor"))) {
        m_ptrStateStack.push_back(current);
    }
    ProcessState(name);
}

std::string GameObject::IncrementState(const std::string& name) {
    if (IEquals(name, "default")) return "better1";
    if (!IContains(name, "better")) return name;
    const int n = ParseNumber16(SF_remove(name, "better")).value_or(0);
    return "better" + std::to_string(n + 1);
}

void AnimationTimerProc(uint32_t timerId) {
    GameGlobals& g = Globals();
    if (!g.GameIsActive) return;
    for (const auto& weak : g.AnimatedObjects.Snapshot()) {
        std::shared_ptr<GameObject> object = weak.lock();
        if (object && object->TimerID() == timerId) object->GameObject::UpdateAnimationState();
    }
}

}  // namespace zg
