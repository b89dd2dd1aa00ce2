// An animation state: parallel tracks ("frame sets") of frame names stepped together by one
// timer, optionally with a motion path that moves the leading frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/spline_state.h"

namespace zg {

class AnimationFrame;

class AnimationState {
  public:
    struct FrameSet {
        std::vector<std::string> frames;
        int16_t position = 0;  // 0-based index of the frame shown now
        bool done = false;     // a non-looping set has wrapped
        bool loop = false;     // the state's loop flag when the set was added
    };

    const std::string& Name() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    int16_t Interval() const { return m_nInterval; }
    void SetInterval(int16_t interval) { m_nInterval = interval; }
    bool GetLoopState() const { return m_bLoop; }
    // Affects the sets added afterwards only.
    void SetLoopState(bool loop) { m_bLoop = loop; }

    // Appends a track at position 0, not done, with the loop flag as it is now.
    void AddFrameSet(std::vector<std::string> frames);
    const std::vector<FrameSet>& FrameSets() const { return m_sets; }
    // Length of the longest set.
    int GetNumFrames() const;
    // Every frame name of every set, in order.
    std::vector<std::string> EnumerateAllFrames() const;
    // The frame name each set shows now, in set order.
    std::vector<std::string> GetCurrAnimationPos() const;

    // Advances every set by one (unless all are done); a non-looping set that wraps is done.
    void UpdateAnimationPos();
    // True when every set is done and, with a motion path, the path is done too.
    bool IsLoopDone() const;
    // Back to the first frame of every set. The motion path is not rewound.
    void Reset();

    // Reads a directive file (a full game path): every line "spline" starts a new motion path
    // read from the lines that follow.
    void LoadFileDirective(const std::string& path);
    // With a motion path, its next point becomes the leading frame's position codes.
    void PostProcess(AnimationFrame* leadingFrame);
    SplineState* Spline() { return m_ptrSpline.get(); }
    void SetSpline(std::unique_ptr<SplineState> spline) { m_ptrSpline = std::move(spline); }

  private:
    std::string m_strName;
    int16_t m_nInterval = 0;
    bool m_bLoop = false;
    std::vector<FrameSet> m_sets;
    std::unique_ptr<SplineState> m_ptrSpline;
};

}  // namespace zg
