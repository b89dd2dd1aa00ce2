/*
 * Steps parallel lists of frame names and feeds an optional motion path into the leading frame.
 * UpdateAnimationPos moves the sets, GetCurrAnimationPos reads them, and PostProcess writes the
 * path's next point into the frame's position codes. IsLoopDone joins both parts and also stops
 * the stepping.
 */
#include "engine/animation_state.h"

#include <algorithm>

#include "engine/animation_frame.h"
#include "engine/data_file.h"
#include "engine/strings.h"

namespace zg {

void AnimationState::AddFrameSet(std::vector<std::string> frames) {
    FrameSet set;
    set.frames = std::move(frames);
    set.loop = m_bLoop;
    m_sets.push_back(std::move(set));
}

int AnimationState::GetNumFrames() const {
    size_t longest = 0;
    for (const FrameSet& s : m_sets) longest = std::max(longest, s.frames.size());
    return static_cast<int>(longest);
}

std::vector<std::string> AnimationState::EnumerateAllFrames() const {
    std::vector<std::string> out;
    for (const FrameSet& s : m_sets) out.insert(out.end(), s.frames.begin(), s.frames.end());
    return out;
}

std::vector<std::string> AnimationState::GetCurrAnimationPos() const {
    std::vector<std::string> out;
    for (const FrameSet& s : m_sets) {
        // Empty sets are skipped, so an index into the result need not be the index of the set.
        if (!s.frames.empty()) out.push_back(s.frames[static_cast<size_t>(s.position) % s.frames.size()]);
    }
    return out;
}

void AnimationState::UpdateAnimationPos() {
    // A finished set keeps cycling while another set or the path is unfinished; stepping stops
    // only when everything is done.
    if (IsLoopDone()) return;
    for (FrameSet& s : m_sets) {
        if (s.frames.empty()) continue;
        s.position = static_cast<int16_t>((s.position + 1) % static_cast<int>(s.frames.size()));
        // With three frames the position runs 0, 1, 2, 0, and the return to 0 marks the set done.
        // A looping set is never marked, so it keeps IsLoopDone false.
        if (s.position == 0 && !s.loop) s.done = true;
    }
}

bool AnimationState::IsLoopDone() const {
    for (const FrameSet& s : m_sets) {
        if (!s.done) return false;
    }
    return !m_ptrSpline || m_ptrSpline->IsSplineDone();
}

void AnimationState::Reset() {
    for (FrameSet& s : m_sets) {
        s.position = 0;
        s.done = false;
    }
}

void AnimationState::LoadFileDirective(const std::string& path) {
    auto reader = OpenDataFile(path);
    if (!reader) return;
    std::string line;
    while (reader->ReadLine(line)) {
        if (IEquals(line, "spline")) {
            auto spline = std::make_unique<SplineState>();
            // The path reads from the same reader, so this loop resumes after the lines it
            // consumed. A later "spline" replaces the earlier path.
            spline->ProcessDirective(*reader, path);
            m_ptrSpline = std::move(spline);
        }
    }
}

void AnimationState::PostProcess(AnimationFrame* leadingFrame) {
    if (!m_ptrSpline || leadingFrame == nullptr) return;
    const CoordObject point = m_ptrSpline->GetNextCoords();
    leadingFrame->ScreenX = point.X;
    leadingFrame->ScreenY = point.Y;
}

}  // namespace zg
