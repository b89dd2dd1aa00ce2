/*
 * Loads the game's whole content headless and with silent audio, and gathers what is wrong with it
 * as lines of text. VerifyContent builds one Checker whose Run installs the services, points the
 * globals at the data folder, loads registries and tables, then checks the global objects and each
 * listed screen. Findings come from the data error sink, the checker's own tests, the recorded
 * message boxes and an event log the objects write to. The globals are process-wide, so Run resets
 * them before it returns.
 */
#include "app/verify.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>

#include "app/app_services.h"
#include "app/registries.h"
#include "app/tables.h"
#include "diagnostics/testing_object.h"
#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/strings.h"
#include "puzzle/puzzle_object.h"
#include "sound/audio_system.h"

namespace zg {

namespace {

namespace fs = std::filesystem;

// Stands in for the game logic layer: messages that climb out of a tree are not problems here.
class QuietParent final : public MessageReceiver {
  public:
    void HandleMessage(const std::string&, GameObject*, bool, bool&) override {}
};

// Good for one Run: neither the two lists nor m_seen is cleared, and Run joins the problems onto
// the data errors at its end.
class Checker {
  public:
    Checker(const Options& options, std::string dataDir)
        : m_options(options), m_dataDir(std::move(dataDir)) {}

    std::vector<std::string> Run();

  private:
    // The set is shared with DataError, so a text already listed as a data error is not repeated
    // here, for instance when a message box carries the same words. Order of first finding is
    // kept.
    void Problem(std::string text) {
        if (m_seen.insert(text).second) m_problems.push_back(std::move(text));
    }
    // A line of a file that could not be read as written: listed before everything else, since
    // the other findings (a missing state, a frame off the play area) often follow from it.
    void DataError(std::string text) {
        if (m_seen.insert(text).second) m_dataErrors.push_back(std::move(text));
    }
    void CheckTree(const GameObject& object, const std::string& where);
    void CheckTickTable(size_t sounds, size_t pictures, size_t objects);
    void CheckSpokenLines();
    std::vector<std::string> ScreenHeaders();

    Options m_options;
    std::string m_dataDir;
    // Linked as parent of the loaded objects, so it must outlive them; Run releases them while
    // this member still exists.
    QuietParent m_parent;
    std::vector<std::string> m_dataErrors;
    std::vector<std::string> m_problems;
    std::set<std::string> m_seen;
};

std::vector<std::string> Checker::Run() {
    Options headless = m_options;
    headless.headless = true;
    AppServices services;
    services.InstallBasics(headless, m_dataDir);
    // The cast is unchecked: the dialogs service installed above must be a RecordingDialogs. Its
    // boxes are read back once all objects have been verified.
    auto* dialogs = static_cast<RecordingDialogs*>(Services().dialogs);
    dialogs->echoToStderr = false;
    // Must be in place before the first load, or unreadable lines would go unlisted. The lambda
    // holds this checker, so the sink is emptied again before Run returns.
    SetDataErrorSink([this](const std::string& report) { DataError(report); });
    AudioSystem::Init({.silent = true});

    // The objects' own findings go to an event log of the checker's, not the game's.
    const fs::path logDir = fs::temp_directory_path() / ("zg-verify-" + std::to_string(::getpid()));
    // The process id in the folder name keeps two checkers running at the same time from writing
    // into one log.
    fs::create_directories(logDir);
    auto log = std::make_unique<TestingObject>(logDir);
    log->Initialize("general", "general.txt", nullptr, 10);
    GameGlobals& g = Globals();
    g.AppPath = m_dataDir;
    g.EventLog = log.get();
    g.GameIsActive = true;

    LoadCritterReferences();
    // Counted by the loaders' callbacks as they register entries; CheckTickTable compares the
    // totals with the progress table.
    size_t sounds = 0, pictures = 0, objects = 0;
    LoadGlobalSoundStates([&] { ++sounds; });
    LoadGlobalScriptStates();
    LoadGlobalPictures([&] { ++pictures; });
    LoadGlobalGameObjects(0, ParentLink(&m_parent), [&] { ++objects; });
    LoadAllTables();
    CheckTickTable(sounds, pictures, objects);
    CheckSpokenLines();

    for (const auto& object : g.GlobalObjects.Snapshot()) {
        if (!object) continue;
        object->Verify();
        CheckTree(*object, "global object " + object->ObjectName());
    }
    for (const auto& header : ScreenHeaders()) {
        // Screens are loaded one at a time, each released before the next, while the global
        // objects stay loaded throughout.
        auto screen = LoadGameObjectFromFile(g.AppPath + header, 0, ParentLink(&m_parent));
        if (!screen) {
            Problem(header + ": makes no screen (unknown type keyword or unreadable header)");
            continue;
        }
        screen->Verify();
        CheckTree(*screen, header);
        screen->Release(true);
    }

    for (const auto& box : dialogs->boxes) Problem(box.text);
    // The global pointer is cleared before the log it points to is destroyed, and the log is gone
    // before its file is read back and its folder removed.
    g.EventLog = nullptr;
    log.reset();
    if (auto findings = TextReader::FromFile(logDir / "general.txt")) {
        std::string line;
        while (findings->ReadLine(line)) {
            if (!line.empty()) Problem(line);
        }
    }
    fs::remove_all(logDir);

    // Set before the global objects are released. The boxes and the log have been collected by
    // now, so whatever the release adds to them is not reported.
    g.ShuttingDown = true;
    for (const auto& object : g.GlobalObjects.Snapshot()) {
        if (object) object->Release(true);
    }
    ResetGlobals();
    ResetTables();
    AudioSystem::Shutdown();
    SetDataErrorSink({});
    // Data errors lead the result, then the other problems, each group in the order found.
    m_dataErrors.insert(m_dataErrors.end(), m_problems.begin(), m_problems.end());
    return m_dataErrors;
}

// Returns game paths in file order. A path that does not exist is reported here and left out, so
// Run does not report it again as a screen that cannot be made. If the list cannot be opened, no
// screen is checked.
std::vector<std::string> Checker::ScreenHeaders() {
    std::vector<std::string> headers;
    auto list = OpenDataFile(Globals().AppPath + "\\Info\\screens.txt");
    if (!list) return headers;
    std::string line;
    while (list->ReadLine(line)) {
        const std::string path = TrimBlanks(line);
        if (path.empty()) continue;
        if (!Services().files->Exists(path)) {
            Problem("\\Info\\screens.txt:" + std::to_string(list->LineNumber()) + ": " + path +
                    " does not exist");
            continue;
        }
        headers.push_back(path);
    }
    return headers;
}

// Recursive; `where` grows by one name per level, giving a trail such as "header / child /
// grandchild" in each report.
void Checker::CheckTree(const GameObject& object, const std::string& where) {
    const std::string& picture = object.PictureName();
    // An empty name, "nothing" and names containing "globalpicture_" are not looked up as files. A
    // missing file gets only the first report, since reading is tried only when it exists.
    if (!picture.empty() && !IEquals(picture, "nothing") && !IContains(picture, "globalpicture_")) {
        const auto file = Services().files->Resolve(picture);
        if (!Services().files->Exists(picture)) {
            Problem(where + ": picture " + picture + " does not exist");
        } else if (!Services().pictures->Get(file)) {
            Problem(where + ": picture " + picture + " cannot be read");
        }
    }
    for (const auto& child : object.Children().Snapshot()) {
        if (child) CheckTree(*child, where + " / " + child->ObjectName());
    }
    // A board's pieces and reward question are not its children: they are checked with it,
    // each with its own tree (a piece's pie menu among them).
    if (const auto* board = dynamic_cast<const PuzzleObject*>(&object)) {
        for (const auto& piece : board->Pieces()) {
            if (!piece) continue;
            piece->Verify();
            CheckTree(*piece, where + " / " + piece->ObjectName());
        }
        if (const auto& question = board->RewardQuestion()) {
            // Checked where the game shows it: beside the board, on the board's screen.
            const ParentLink home = question->Parent();
            // Verify runs with the board's parent in place; the question's own link is put back
            // straight after, before its tree is walked.
            question->SetParent(board->Parent());
            question->Verify();
            question->SetParent(home);
            CheckTree(*question, where + " / " + question->ObjectName());
        }
    }
}

void Checker::CheckTickTable(size_t sounds, size_t pictures, size_t objects) {
    // With 10 sounds, 20 pictures and 30 objects this is 1 + 10 + 1 + 20 + 1 + 30 + 1 = 64 lines.
    // Blank lines in the file do not count.
    const size_t ticks = 1 + sounds + 1 + pictures + 1 + objects + 1;
    const std::string file = "\\Info\\TimeToLoad.txt";
    auto reader = OpenDataFile(Globals().AppPath + file);
    if (!reader) return;
    size_t lines = 0;
    std::string line, last;
    while (reader->ReadLine(line)) {
        if (TrimBlanks(line).empty()) continue;
        ++lines;
        last = TrimBlanks(line);
    }
    if (lines != ticks) {
        Problem(file + ": " + std::to_string(lines) + " lines, but loading registers " +
                std::to_string(ticks) + " progress ticks (1 + " + std::to_string(sounds) + " sounds + 1 + " +
                std::to_string(pictures) + " pictures + 1 + " + std::to_string(objects) + " objects + 1)");
    }
    // Compared as text after trimming, so "100.0" would be reported. A file without entries gets
    // only the count report.
    if (lines > 0 && last != "100") Problem(file + ": the last line is " + last + ", not 100");
}

// Every spoken line has its words beside it (the caption shown while it is spoken): a sound in a
// folder named "speech" needs the line file NAME.wma.say with words on its first line.
void Checker::CheckSpokenLines() {
    // With the error code the directory walk does not throw: a folder that cannot be opened or
    // stepped through ends the loop.
    std::error_code ec;
    const fs::path root(m_dataDir);
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& file = it->path();
        if (!it->is_regular_file(ec) || !IEquals(file.extension().string(), ".wma")) continue;
        // Only the immediate parent folder counts; a sound in a subfolder of "speech" is passed
        // over.
        if (!IEquals(file.parent_path().filename().string(), "speech")) continue;
        // Turned into the form the other reports use: levels/speech/hello.wma below the root
        // becomes \levels\speech\hello.wma.
        std::string gamePath = "\\" + fs::relative(file, root).generic_string();
        for (char& c : gamePath) {
            if (c == '/') c = '\\';
        }
        // Stays empty both when the .say file cannot be opened and when its first line is blank,
        // so either case gives the same report.
        std::string words;
        if (auto lines = TextReader::FromFile(fs::path(file.string() + ".say")))
            words = TrimBlanks(lines->NextLine());
        if (words.empty())
            Problem(gamePath + ": a spoken line without its words (" + file.filename().string() + ".say)");
    }
}

}  // namespace

std::vector<std::string> VerifyContent(const Options& options, const std::string& dataDir) {
    return Checker(options, dataDir).Run();
}

}  // namespace zg
