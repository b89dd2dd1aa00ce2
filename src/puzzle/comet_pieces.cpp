// The comet and the goal: the pieces a run starts and ends with.
#include <cstdlib>

#include "engine/strings.h"
#include "puzzle/pieces.h"

namespace zg {

namespace {

// The integer of a message's second "_" word ("offset_15" gives 15); 0 when there is none or it
// is not a number.
int16_t SecondWordNumber(const std::string& message) {
    const std::vector<std::string> words = SplitNonEmpty(message, '_');
    if (words.size() < 2) return 0;
    // Parsing stops at the first character that is not a digit, so "offset_12x" gives 12 and
    // "offset_-5" gives -5.
    return static_cast<int16_t>(std::strtol(words[1].c_str(), nullptr, 10));
}

}  // namespace

// ---- Comet ----

void matter1::TurnOn() {
    GameObject::TurnOn();
    // The tail is set up and placed before it begins. The offset of 24 on both axes matches the
    // one in RefreshDirectX, so the tail starts where the first draw will put it.
    m_tail.ParticleCounts = 60;
    m_tail.ReLocate(static_cast<float>(xpos() + 24), static_cast<float>(ypos() + 24));
    m_tail.Begin(m_bIsHidden);
    m_bTailShown = true;
}

// The first matching word wins. In verify mode a recognised word changes nothing here. The words
// for hiding and showing the tail go on to GameObject as well; the selection and offset words end
// here and leave isValid as it was.
void matter1::HandleMessage(const std::string& message, GameObject* child, bool verifyMode, bool& isValid) {
    const auto& record = PuzzlePieceInfo();
    // "unselectitem" contains "selectitem": it must be tested first.
    if (IContains(message, "unselectitem")) {
        if (!verifyMode && record) record->ReleasePiece();
        return;
    }
    if (IContains(message, "selectitem")) {
        if (!verifyMode && record) record->SelectPiece();
        return;
    }
    if (IContains(message, "zindle")) {
        if (!verifyMode) m_bTailShown = false;
    } else if (IContains(message, "default")) {
        if (!verifyMode) m_bTailShown = true;
    } else if (IContains(message, "offset")) {
        if (!verifyMode) m_tail.SetOriginalOffset(SecondWordNumber(message));
        return;
    } else if (IContains(message, "begin")) {
        if (!verifyMode) m_tail.StartOffset();
        return;
    } else if (IContains(message, "reset")) {
        if (!verifyMode) m_tail.ResetOffset();
        return;
    }
    GameObject::HandleMessage(message, child, verifyMode, isValid);
}

std::string matter1::ProcessState(const std::string& state) {
    if (IContains(state, "highlight")) {
        m_tail.SetColor(0.8f, 0.0f, 0.8f);
    } else if (IContains(state, "default")) {
        // A state with neither word keeps the tail's present colour.
        m_tail.SetColor(0.0f, 1.0f, 1.0f);
    }
    return GameObject::ProcessState(state);
}

void matter1::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) {
    GameObject::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
    // The sprite is already drawn, so hiding the tail leaves the comet itself visible. The
    // directive is not tested: a board that is not hidden draws its pieces with 2 and again with
    // 3, and the tail advances and is drawn in both passes.
    if (!m_bTailShown) return;
    m_tail.ReLocate(static_cast<float>(xpos() + 24), static_cast<float>(ypos() + 24));
    m_tail.Update();
    m_tail.Render();
}

// ---- Goal ----

void goal::HandleMessage(const std::string& message, GameObject* child, bool verifyMode, bool& isValid) {
    // Selecting a goal only changes its state: the word is swapped for a state change and
    // GameObject does the rest, including the verify-mode answer. "unselectitem" has to be tested
    // first because it contains "selectitem".
    std::string rewritten = message;
    if (IContains(message, "unselectitem")) {
        rewritten = SF_replace(message, "unselectitem", "changestate_default");
    } else if (IContains(message, "selectitem")) {
        rewritten = SF_replace(message, "selectitem", "changestate_highlight");
    }
    GameObject::HandleMessage(rewritten, child, verifyMode, isValid);
}

}  // namespace zg
