// The point system's counters.
#include "puzzle/point_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/data_file.h"
#include "engine/strings.h"

namespace zg {

namespace {

// A counter stops at the ends of its range instead of wrapping round to the other sign.
int16_t SaturatedSum(int16_t points, int change) {
    // The sum is formed in int, which is wide enough for both operands, and only the clamped
    // result is narrowed: 32760 plus 10 makes 32770 and is stored as 32767.
    return static_cast<int16_t>(std::clamp(points + change, int{std::numeric_limits<int16_t>::min()},
                                           int{std::numeric_limits<int16_t>::max()}));
}

}  // namespace

const PointItem* PointSystemObject::FindPointItem(const std::string& className) const {
    return m_ptrPointItems.Find(className);
}

void PointSystemObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                      bool& isValid) {
    // The words choose the handler, but the unsplit message travels along as well, so that a
    // warning can quote it whole. A message without words goes straight to the common handling.
    const std::vector<std::string> words = SplitNonEmpty(message, '_');
    if (!words.empty()) {
        if (IEquals(words[0], "addclass")) {
            AddClass(words, message, verifyMode, isValid);
            return;
        }
        if (IEquals(words[0], "addpoints")) {
            ChangePoints(words, 1, message, verifyMode, isValid);
            return;
        }
        if (IEquals(words[0], "removepoints")) {
            ChangePoints(words, -1, message, verifyMode, isValid);
            return;
        }
    }
    GameObject::HandleMessage(message, child, verifyMode, isValid);
}

void PointSystemObject::AddClass(const std::vector<std::string>& words, const std::string& message,
                                 bool verifyMode, bool& isValid) {
    if (words.size() < 2) {
        Warn("no point class named", message, verifyMode, isValid);
        return;
    }
    // This stands after the name check, so a content check still reports a missing name but makes
    // no counter.
    if (verifyMode) return;
    // A class made twice (a screen visited again) keeps its points.
    m_ptrPointItems.Add(words[1], PointItem{words[1], 0});
}

void PointSystemObject::ChangePoints(const std::vector<std::string>& words, int sign,
                                     const std::string& message, bool verifyMode, bool& isValid) {
    const auto after = static_cast<double>(words.size() - 1);
    // lrint takes halves to the even number in the default rounding mode: 3 words give 1.5 and so
    // 2 pairs, 5 words give 2.5 and also 2 pairs, leaving the fifth word unread.
    const long pairs = std::lrint(after / 2.0);
    for (long k = 0; k < pairs; ++k) {
        const size_t at = 1 + 2 * static_cast<size_t>(k);
        const std::string& className = words[at];
        // Rounding up can ask for a pair that is only half there: with 3 words after word 0, the
        // second pair has at = 3 and words.size() is 4, so words[4] must not be read.
        if (at + 1 >= words.size()) {
            Warn("no amount for the point class " + className, message, verifyMode, isValid);
            continue;
        }
        const std::optional<int16_t> amount = ParseNumber16(words[at + 1]);
        if (!amount) {
            Warn("\"" + words[at + 1] + "\" is not an amount of points", message, verifyMode, isValid);
            continue;
        }
        if (verifyMode) continue;
        // The amount is widened before the sign is applied, because -32768 negated is 32768, which
        // 16 bits cannot hold.
        const int change = sign * int{*amount};
        if (PointItem* item = m_ptrPointItems.Find(className)) {
            item->m_nPoints = SaturatedSum(item->m_nPoints, change);
        } else {
            // A first change is clamped like any later one: removing -32768 from a new counter
            // leaves it at 32767.
            m_ptrPointItems.Add(className, PointItem{className, SaturatedSum(0, change)});
        }
    }
}

void PointSystemObject::Warn(const std::string& finding, const std::string& message, bool verifyMode,
                             bool& isValid) const {
    VerifyWarning(m_strObjectName + " Warning: " + finding + " in the message " + message);
    if (verifyMode) isValid = false;
}

}  // namespace zg
