// Every kind of file the game writes, written through the game's own code while each system
// call of the write fails in turn: afterwards the earlier file or the new one is there whole,
// and the event log has one line naming the file, the call and the system's reason.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include "app/preferences.h"
#include "app/settings.h"
#include "capture/bitmap_file.h"
#include "diagnostics/intelli_tester.h"
#include "diagnostics/testing_object.h"
#include "personalize/bmp_file.h"
#include "screens/screen_keeper.h"
#include "support/failing_calls.h"
#include "tables_fixture.h"

namespace zg::test {
namespace {

// Takes each writer in a table through one good write, which also yields the list of system calls
// that can fail, and then through one more write for each of those calls with that call failing.
// After every failure the files on disk are compared with their texts from before and after the
// good write. The fixture opens a real event log in the test folder and sends write failures to
// it, so that the test can read back what was logged.
class SafeWrites : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        eventLog = std::make_unique<TestingObject>(m_root);
        eventLog->Initialize("general", "general.txt", nullptr, 10);
        Globals().EventLog = eventLog.get();
        TellWriteFailuresToEventLog();
    }
    void TearDown() override {
        // The order counts: the global pointer does not own the log, so it is cleared before the
        // log is destroyed, and the reporter is emptied so that a later failure has no log to look
        // for.
        tester.reset();
        Globals().EventLog = nullptr;
        eventLog.reset();
        SetWriteFailureReporter({});
        TablesTest::TearDown();
    }
    std::string Read(const std::string& gamePath) {
        // A file that is not there reads as an empty text, so a lost file shows up as a difference
        // from the earlier and the new text.
        std::ifstream in(File(gamePath), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string EventLogText() {
        std::ifstream in(m_root / "general.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static Picture Square(uint32_t colour) {
        Picture p;
        p.width = p.height = 4;
        p.pixels.assign(16, colour);
        return p;
    }

    std::unique_ptr<TestingObject> eventLog;
    std::unique_ptr<IntelliTesterObj> tester;
    ScreenKeeper keeper;
};

// prepare runs before every single fault, so it must bring back the same earlier files each time.
// write returns true when the game regards the new content as written.
struct Writer {
    const char* name;
    std::vector<std::string> files;  // game paths the write replaces or extends
    std::function<void()> prepare;   // puts the earlier files in place
    std::function<bool()> write;     // the game's own write
};

TEST_F(SafeWrites, EveryWriterKeepsTheEarlierOrTheNewFileWholeAndTellsTheEventLog) {
    const auto pieMenu = std::string("\\Info\\GlobalReferences\\piemenus\\planetmenu\\piemenuchildren.txt");
    const Writer writers[] = {
        {"the preference files",
         {"\\personalize.txt", "\\GraphicsMode.txt", "\\DifficultyLevel.txt"},
         [&] {
             // All three options differ from the ones write saves, so each of the three files has
             // an earlier text that can be told from the new one.
             SaveOptions(
                 PreferenceState{.PersonalizeOn = false, .GraphicsMode = 32, .DifficultyLevel = "easy"});
         },
         [] {
             return SaveOptions(
                 PreferenceState{.PersonalizeOn = true, .GraphicsMode = 16, .DifficultyLevel = "hard"});
         }},
        {"the pie-menu append",
         {pieMenu},
         [&] {
             WriteFile(pieMenu, {"<CurrentDirectory>\\planet.txt", "question0header.txt"});
             Tables().QuestionEntries = {
                 QuestionEntry{"puzzle1", "planet", "question1header.txt", "happy", ""}};
         },
         [&] {
             AddQuestionToPieMenu("puzzle1");
             // The call's own outcome is not used here, so success is read from the file: the new
             // question is in the menu or it is not.
             return Read(pieMenu).find("question1header.txt") != std::string::npos;
         }},
        {"the saved game, kept as a puzzle is finished",
         {"\\userdata.txt"},
         [&] {
             keeper.WriteSavedGame("userdata.txt", {"begin", "end"});
         },
         [&] {
             return keeper.WriteSavedGame(
                 "userdata.txt", {"begin", "begin", "galaxyhall", "default", "0", "0", "True", "begin",
                                  "puzzle1", "finished", "0", "0", "True", "end", "end", "end"});
         }},
        {"a capture picture",
         {"\\capture1.bmp"},
         [&] { SaveBitmap(Square(0x112233), File("\\capture1.bmp")); },
         [&] { return SaveBitmap(Square(0x445566), File("\\capture1.bmp")); }},
        {"a face picture",
         {"\\Info\\Personalize\\face.bmp"},
         [&] { SaveGameBmp(GamePath("\\Info\\Personalize\\face.bmp"), Square(0x778899)); },
         [&] { return SaveGameBmp(GamePath("\\Info\\Personalize\\face.bmp"), Square(0xAABBCC)); }},
        {"a recording",
         {"\\session1.txt"},
         [&] {
             // Each round starts without the old recording and with a new tester, so the earlier
             // text is again a recording with just the first action.
             RemoveFile("\\session1.txt");
             tester = std::make_unique<IntelliTesterObj>();
             tester->Initialize(100, {}, 0, m_root);
             ASSERT_TRUE(tester->Record());
             tester->RecordUserAction("mousemove_10_20");
         },
         [&] {
             tester->RecordUserAction("mouseclick_30_40");
             // Any mode other than Recording after the action counts as a failed write.
             return tester->GetMode() == IntelliTesterObj::Mode::Recording;
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const auto readAll = [&] {
            std::vector<std::string> texts;
            for (const std::string& f : w.files) texts.push_back(Read(f));
            return texts;
        };
        w.prepare();
        const std::vector<std::string> earlier = readAll();
        // EveryFault performs the write while it collects the faults, so the new texts can be read
        // only after it.
        const auto faults = EveryFault(w.write);
        const std::vector<std::string> after = readAll();
        // If the write changed nothing, "earlier or new" would hold for any outcome; and with no
        // faults the loop below would check nothing.
        ASSERT_NE(after, earlier);
        ASSERT_FALSE(faults.empty());
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(CallName(fault.call)) + " #" + std::to_string(fault.nth));
            w.prepare();
            // The log only grows, so its length before the write marks where the lines about this
            // fault begin.
            const size_t logged = EventLogText().size();
            bool ok = false;
            {
                // The block ends the failing calls before the files and the log are read back and
                // before the next prepare.
                FailingCalls failing(fault);
                ok = w.write();
            }
            const std::vector<std::string> now = readAll();
            for (size_t i = 0; i < now.size(); ++i) {
                // Judged file by file, not as a set: when the second of the three preference files
                // fails, the first may already be new and the third still old.
                EXPECT_TRUE(now[i] == earlier[i] || now[i] == after[i]) << w.files[i] << ":\n" << now[i];
            }
            if (ok) continue;  // only a sync of the folder failed, after the rename
            const std::string said = EventLogText().substr(logged);
            EXPECT_NE(said.find(std::string(CallName(fault.call)) + " failed: " + std::strerror(EIO)),
                      std::string::npos)
                << said;
            bool named = false;
            // The fault does not say which file it hit, so the full path of any one of the
            // writer's files is enough.
            for (const std::string& f : w.files)
                named = named || said.find(File(f).string()) != std::string::npos;
            EXPECT_TRUE(named) << said;
        }
    }
}

}  // namespace
}  // namespace zg::test
