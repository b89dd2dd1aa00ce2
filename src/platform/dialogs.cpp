/*
 * Needs no screen: boxes are stored in call order, questions are answered at once from `answer`,
 * and window events come from a queue.
 */
#include "platform/dialogs.h"

#include <cstdio>

#include "platform/window.h"

namespace zg {

void RecordingDialogs::MessageBox(const std::string& text, const std::string& title, BoxIcon icon) {
    boxes.push_back({text, title, icon});
    if (echoToStderr) std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

bool RecordingDialogs::AskYesNo(const std::string& text, const std::string& title) {
    boxes.push_back({text, title, BoxIcon::None});
    if (echoToStderr)
        std::fprintf(stderr, "[%s] %s -> %s\n", title.c_str(), text.c_str(), answer ? "Yes" : "No");
    return answer;
}

void HeadlessWindow::PollEvents(std::vector<WindowEvent>& out) {
    // Appends, so events already in `out` stay; the clear then hands each one over once.
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

}  // namespace zg
