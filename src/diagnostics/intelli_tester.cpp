#include "diagnostics/intelli_tester.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/platform.h"

namespace zg {

namespace {

namespace fs = std::filesystem;

// The one tester the shared timer callback serves.
IntelliTesterObj* g_target = nullptr;

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string Abbreviate(const std::string& word) {
    const std::string l = Lower(word);
    if (l == "mousemove") return "mm";
    if (l == "mouseclick") return "mc";
    return word;
}

std::string Expand(const std::string& word) {
    const std::string l = Lower(word);
    if (l == "mm") return "mousemove";
    if (l == "mc") return "mouseclick";
    return word;
}

bool ParseInt16(const std::string& text, int16_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < INT16_MIN || v > INT16_MAX) return false;
    out = static_cast<int16_t>(v);
    return true;
}

void TesterTimerProc(uint32_t) {
    if (g_target && (!IntelliTesterObj::isGameActive || IntelliTesterObj::isGameActive())) g_target->Update();
}

}  // namespace

std::function<bool()> IntelliTesterObj::isGameActive;

IntelliTesterObj::~IntelliTesterObj() {
    StopTesting();
}

void IntelliTesterObj::Initialize(int16_t interval, Parent parent, int options, fs::path folder) {
    m_nInterval = interval;
    m_parent = std::move(parent);
    m_bLoop = (options & 1) != 0;
    m_folder = std::move(folder);
}

void IntelliTesterObj::StartTimer() {
    if (m_timerId != 0) Services().timers->KillTimer(m_timerId);
    m_timerId = Services().timers->SetTimer(static_cast<uint32_t>(m_nInterval), TesterTimerProc);
    g_target = this;
}

bool IntelliTesterObj::Record() {
    fs::path file;
    for (int n = 1;; ++n) {
        file = m_folder / ("session" + std::to_string(n) + ".txt");
        std::error_code ec;
        // A recording counts whether it lies in the game folder or in the user's own folder.
        if (!fs::exists(file, ec) && !fs::exists(WriteTarget(file), ec)) break;
    }
    // Made empty through the file layer, which tells a failure in the event log.
    if (!WriteFileWhole(file, "")) return false;
    m_fileName = WriteTarget(file);
    m_mode = Mode::Recording;
    m_nTickCounter = 0;
    StartTimer();
    return true;
}

bool IntelliTesterObj::Play(const std::string& fileName) {
    fs::path file = fileName;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) file = WriteTarget(m_folder / fileName);
    if (!fs::is_regular_file(file, ec)) file = m_folder / fileName;
    if (fileName.empty() || !fs::is_regular_file(file, ec)) {
        m_playProblem = "does not exist";
        return false;
    }
    std::vector<UserActionObj> actions = ReadRecording(file);
    // An empty file is a recording of nothing; anything else must hold at least one action.
    if (actions.empty() && fs::file_size(file, ec) > 0) {
        m_playProblem = "is not a recording (it holds no action record)";
        return false;
    }
    m_fileName = file;
    if (Lower(fileName).find("loop") != std::string::npos) m_bLoop = true;
    m_mode = Mode::Playing;
    m_actions = std::move(actions);
    StartTimer();
    return true;
}

void IntelliTesterObj::Load() {
    m_actions = ReadRecording(m_fileName);
}

std::vector<UserActionObj> IntelliTesterObj::ReadRecording(const fs::path& file) {
    std::vector<UserActionObj> actions;
    auto reader = TextReader::FromFile(file);
    if (!reader) return actions;
    std::string line;
    while (reader->ReadLine(line)) {
        if (line != "B") continue;  // records start with "B"
        const int at = reader->LineNumber();
        UserActionObj a;
        a.m_strType = Expand(reader->NextLine());
        a.m_strAction = Expand(reader->NextLine());
        const bool ok = ParseInt16(reader->NextLine(), a.m_nCounter) &&
                        ParseInt16(reader->NextLine(), a.m_nX) && ParseInt16(reader->NextLine(), a.m_nY) &&
                        reader->NextLine() == "E";
        if (!ok) {
            std::fprintf(stderr, "%s:%d: not a complete action record; skipped\n", file.c_str(), at);
            continue;
        }
        actions.push_back(a);
    }
    return actions;
}

void IntelliTesterObj::RecordUserAction(const std::string& action) {
    if (m_mode != Mode::Recording) return;
    const size_t a = action.find('_');
    const size_t b = a == std::string::npos ? a : action.find('_', a + 1);
    if (b == std::string::npos) return;
    const std::string word = action.substr(0, a);
    const std::string lower = Lower(word);
    if (lower != "mouseclick" && lower != "mousemove") return;
    UserActionObj u;
    u.m_strType = word;
    u.m_strAction = word;
    const std::string xs = action.substr(a + 1, b - a - 1);
    std::string ys = action.substr(b + 1);
    ys = ys.substr(0, ys.find('_'));
    if (!ParseInt16(xs, u.m_nX) || !ParseInt16(ys, u.m_nY)) return;
    u.m_nCounter = m_nTickCounter;
    // A record goes in whole or not at all, so a recording cut short by a full disk or a crash
    // still reads to its last action.
    const std::string record = "B\r\n" + Abbreviate(u.m_strType) + "\r\n" + Abbreviate(u.m_strAction) +
                               "\r\n" + std::to_string(u.m_nCounter) + "\r\n" + std::to_string(u.m_nX) +
                               "\r\n" + std::to_string(u.m_nY) + "\r\nE\r\n";
    m_nTickCounter = 0;
    if (!AppendWhole(m_fileName, record)) {
        // Told in the event log by the file layer; the file keeps the actions before this one.
        StopTesting();
    }
}

void IntelliTesterObj::Update() {
    if (m_mode == Mode::Recording) {
        // Long idle stretches stay within the 16-bit counter.
        if (m_nTickCounter < INT16_MAX) ++m_nTickCounter;
        return;
    }
    if (m_mode != Mode::Playing) return;
    if (m_actions.empty()) {
        if (m_bLoop) {
            Load();
            if (!m_actions.empty()) return;
        }
        StopTesting();
        if (Services().dialogs) Services().dialogs->MessageBox("IntelliTester has finished playing");
        if (onFinished) onFinished();
        return;
    }
    --m_actions.front().m_nCounter;
    if (m_actions.front().m_nCounter > 0) return;
    // The first action is due; those recorded in the same tick (counter 0) follow at once.
    bool first = true;
    while (!m_actions.empty() && (first || m_actions.front().m_nCounter == 0)) {
        const UserActionObj a = m_actions.front();
        m_actions.erase(m_actions.begin());
        first = false;
        if (m_parent) m_parent(a.m_strType + "_" + std::to_string(a.m_nX) + "_" + std::to_string(a.m_nY));
        if (m_mode != Mode::Playing) return;  // the parent stopped us
    }
}

void IntelliTesterObj::StopTesting() {
    if (m_timerId != 0 && Services().timers) Services().timers->KillTimer(m_timerId);
    m_timerId = 0;
    if (g_target == this) g_target = nullptr;
    if (m_mode == Mode::Recording) m_fileName.clear();
    m_mode = Mode::Idle;
}

void IntelliTesterObj::Release() {
    m_parent = nullptr;
    m_actions.clear();
}

}  // namespace zg
