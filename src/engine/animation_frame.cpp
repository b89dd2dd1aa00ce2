/*
 * Reads the position codes of frames, applies them to an object's position, and plays a frame's
 * hit animation. The codes are plain integers whose sign carries meaning, so the animation moves a
 * frame by changing its code, and the result still goes through FramePosition. "gothit" parses the
 * directive and sets up the run; each later empty action takes one step until the step count is
 * reached. While processingFrame is set the getters return the modified codes, and ScreenX and
 * ScreenY are never changed here, so the frame returns to its place when the run ends.
 */
#include "engine/animation_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/data_file.h"
#include "engine/strings.h"

namespace zg {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int16_t kHitMove = 15;

// Saturates instead of wrapping. The callers' sums are computed in int, so -32768 - 15 is still
// exact when it arrives here and gives -32768.
int16_t ClampTo16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

// With position 100, code -5 gives 105 when normal and 95 otherwise, while code 5 gives 5 in both
// cases.
int32_t FramePosition(int32_t position, int32_t code, bool normal) {
    if (code == -1) return position;
    if (code >= 0) return code;
    return normal ? position - code : position + code;
}

FrameCode ParseFrameCode(const std::string& line, const std::string& file, int lineNo) {
    const std::string text = SF_remove(line, " ");
    FrameCode code;
    // The slash forms are tried before "+", so a "+" in a line with a slash never reaches the sum
    // below.
    for (const char* separator : {"\\", "/"}) {
        if (IContains(text, separator)) {
            const std::string a = SF_splitLeft(text, separator);
            code.screen = IContains(a, "stable") ? -1 : ReadNumber32(a, file, lineNo);
            code.setSize = ReadNumber32(SF_splitRight(text, separator), file, lineNo);
            return code;
        }
    }
    if (IContains(text, "+")) {
        const std::string a = SF_splitLeft(text, "+");
        const int32_t b = ReadNumber32(SF_splitRight(text, "+"), file, lineNo);
        if (IContains(a, "stable")) {
            // "stable+5" becomes -5, an offset for FramePosition. "stable+0" becomes 0, which
            // alone would read as absolute position 0, so the flag tells the two apart.
            code.screen = -b;
            code.stablePlusZero = (b == 0);
        } else {
            code.screen = ReadNumber32(a, file, lineNo) + b;
        }
        return code;
    }
    if (IContains(text, "stable")) {
        code.screen = -1;
        return code;
    }
    code.screen = ReadNumber32(text, file, lineNo);
    return code;
}

void AnimationFrame::ProcessPreDirective() {
    for (const std::string& word : SplitNonEmpty(directive, ' ')) {
        if (IContains(word, "coord_")) m_bCoordMode = true;
        if (IContains(word, "rotation")) m_bRotation = true;
    }
}

// A second "gothit" during a run starts it again from step 0. Empty actions outside a run, and
// other action names, do nothing.
void AnimationFrame::UpdateFrameData(const std::string& action) {
    if (IEquals(action, "gothit")) {
        StartHitAnimation();
    } else if (action.empty() && processingFrame) {
        StepHitAnimation();
    }
}

void AnimationFrame::StartHitAnimation() {
    std::string word;
    for (const std::string& w : SplitNonEmpty(directive, ' ')) {
        if (IContains(w, "h_")) {
            word = w;
            break;
        }
    }
    // Without an "h_" word nothing has been touched yet, so a run in progress continues.
    if (word.empty()) return;
    const std::vector<std::string> parts = SplitNonEmpty(word, '_');
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };

    // In "h_8_f_l_u" part 0 is "h" and part 1 the step count. An unreadable count gives 0, which
    // ends the run on its first step; absent later parts read as empty and select no turn or
    // movement.
    m_nNumSteps = part(1) == "d" ? 8 : ParseNumber16(part(1)).value_or(0);
    const std::string turn = part(2);
    m_nRotationCommand = 0;
    if (turn == "f") {
        m_nRotationCommand = 2;
        m_bRotation = true;
    } else if (turn == "w") {
        m_nRotationCommand = 1;
        m_bRotation = true;
    }
    const std::string x = part(3);
    m_nXCommand = x == "l" ? 1 : x == "r" ? 2 : x == "c" ? 3 : 0;
    const std::string y = part(4);
    m_nYCommand = y == "u" ? 1 : y == "p" ? 2 : y == "c" ? 3 : 0;

    modifiedScreenX = ClampTo16(ScreenX);
    modifiedScreenY = ClampTo16(ScreenY);
    m_nWobbleAmount = 1;
    processingFrame = true;
    m_nCurrStep = 0;
}

void AnimationFrame::StepHitAnimation() {
    ++m_nCurrStep;
    if (m_nRotationCommand == 1) {
        m_bBack = !m_bBack;
        // The first swing is pi/5 and later ones 2 pi/5 in alternating directions, so from upright
        // the angle goes to one side by pi/5, then to the other by the same amount.
        const float turn = static_cast<float>(m_nWobbleAmount) * kPi / 5.0f;
        m_nAngle += m_bBack ? turn : -turn;
        m_nWobbleAmount = 2;
    } else if (m_nRotationCommand == 2 && m_nNumSteps != 0) {
        m_nAngle += 2.0f * kPi / static_cast<float>(m_nNumSteps);
    }
    // The last step drops the accumulated turn. The codes computed below for this step are not
    // shown, because the getters are already back on ScreenX and ScreenY.
    if (m_nCurrStep >= m_nNumSteps) {
        processingFrame = false;
        m_nAngle = kUprightAngle;
    }

    const float phase = m_nNumSteps != 0
                            ? 2.0f * kPi * static_cast<float>(m_nCurrStep) / static_cast<float>(m_nNumSteps)
                            : 0.0f;
    // A positive result would be taken as an absolute position, so -1 (stay in place) replaces it.
    // Code -1 at step 1 of 8 in X gives -1 - 10.6, rounded to -12.
    auto circle = [&](int16_t code, float offset) {
        const long v = std::lrint(static_cast<float>(code) - offset);
        return v > 0 ? int16_t{-1} : ClampTo16(static_cast<int32_t>(v));
    };
    switch (m_nXCommand) {
        case 1:
            modifiedScreenX = ClampTo16(modifiedScreenX - kHitMove);
            break;
        case 2:
            modifiedScreenX = ClampTo16(modifiedScreenX + kHitMove);
            break;
        case 3:
            modifiedScreenX = circle(modifiedScreenX, 15.0f * std::cos(phase));
            break;
        default:
            break;
    }
    switch (m_nYCommand) {
        case 1:
            modifiedScreenY = ClampTo16(modifiedScreenY - kHitMove);
            break;
        case 2:
            modifiedScreenY = ClampTo16(modifiedScreenY + kHitMove);
            break;
        case 3:
            modifiedScreenY = circle(modifiedScreenY, 15.0f * std::sin(phase));
            break;
        default:
            break;
    }
}

}  // namespace zg
