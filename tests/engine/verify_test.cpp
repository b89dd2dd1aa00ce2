// Verify mode: every message row and script command checks instead of acting, clears isValid
// when it could not be carried out, and writes its finding to the event log; Verify() runs the
// checks over a subtree.
#include <gtest/gtest.h>

#include "script_helpers.h"

namespace zg::test {
namespace {

// A sound state that names the file it would play.
class FileSound final : public SoundState {
  public:
    FileSound(std::string name, std::string file) : m_name(std::move(name)), m_file(std::move(file)) {}
    const std::string& Name() const override { return m_name; }
    void PlaySound() override { ++plays; }
    void StopSound() override {}
    // Reports silence at all times, so nothing can wait on this sound; the tests here need only
    // its file name.
    bool IsPlaying() override { return false; }
    // The path that the check of a sound state looks up; the tests choose it to name a present or
    // a missing file.
    std::string SoundFile() const override { return m_file; }
    int plays = 0;

  private:
    std::string m_name;
    std::string m_file;
};

// Builds a small tree: a screen with a hidden pie and a walker as children, and a recording layer
// above the screen that shows which messages climbed out of it. The walker gets no sound states
// here, so a state that needs one fails its check until a test adds it. The layer is declared
// before the objects and so is destroyed after them, which matters because the screen holds its
// address.
class VerifyTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        log = std::make_unique<TempEventLog>();
        screen = MakeObject("hall", "screen");
        screen->SetParent(&layer);
        pie = MakeObject("piemenu", "pie");
        // Starts hidden so that a show message that really acted would be noticed at the end of
        // the test.
        pie->SetVisible(false);
        walker = LoadWalker();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // walker without checking it again.
        ASSERT_NE(walker, nullptr);
        for (const auto& child : {pie, walker}) {
            screen->AddChildObject(child);
            child->SetParent(screen);
        }
        doctor = Load("\\Info\\Doctor\\doctorheader.txt");
        ASSERT_NE(doctor, nullptr);
        // The doctor is no child of the screen; messages addressed to it have to find it among the
        // global objects.
        Globals().GlobalObjects.Add("doctor", doctor);
    }
    // The log goes last, so it is still there while the base fixture tears down.
    void TearDown() override {
        EngineTest::TearDown();
        log.reset();
    }

    std::unique_ptr<TempEventLog> log;
    RecordingReceiver layer;
    std::shared_ptr<GameObject> screen, pie, walker, doctor;
};

TEST_F(VerifyTest, EveryRowAndCommandChecksInsteadOfActing) {
    struct Case {
        bool command;  // a script command for the walker, else a message for the screen
        const char* text;
        // Most checks only clear the flag, so their rows start with true. The removeobj rows start
        // with false because that message sets the flag when it finds its object.
        bool startValid;
        bool valid;
        const char* finding;  // the one line written to the event log, or "" for none
    };
    // A finding carries the name of the object that made the check: a toobj row is reported by the
    // object addressed, "mtp" by the screen as the walker's parent, and a bare message used as a
    // command by the walker itself. That is why showtype_piemenu fails as a walker command
    // although the screen has a child of that type. The showname_pi row passes on part of the name
    // "pie", and hidetype_PieMenu passes in another letter case.
    const Case cases[] = {
        {false, "showobj_pie", true, true, ""},
        {false, "showobj_nobody", true, false,
         "screen Warning: Did not Find the object requested by the message showobj_nobody"},
        {false, "showname_pi", true, true, ""},
        {false, "showname_nobody", true, false, "the object requested by the message showname_nobody"},
        {false, "hidetype_PieMenu", true, true, ""},
        {false, "hidetype_nosuch", true, false,
         "screen Warning: Did not Find the type requested by the message hidetype_nosuch"},
        {false, "turnofftype_nosuch", true, false, "the type requested by the message turnofftype_nosuch"},
        {false, "turnontype_nosuch", true, false, "the type requested by the message turnontype_nosuch"},
        {false, "showtype_nosuch", true, false, "the type requested by the message showtype_nosuch"},
        {false, "hideobj_nobody", true, false, "the object requested by the message hideobj_nobody"},
        {false, "totype_nosuch_x", true, false, "the type requested by the message totype_nosuch_x"},
        {false, "toobj_nobody_x", true, false, "the object requested by the message toobj_nobody_x"},
        {false, "toobj_doctor_runstate_goodjob", true, true, ""},
        {false, "toobj_doctor_runstate_nosuch", true, false,
         "doctor Warning: Did not Find the state nosuch requested by runstate_nosuch"},
        {false, "addglobalobj_doctor", true, true, ""},
        {false, "addglobalobj_nobody", true, false,
         "the global object requested by the message addglobalobj_nobody"},
        {false, "useraction", true, false, "screen Warning: the message useraction has no argument"},
        {false, "useraction_mouseclick", true, true, ""},
        {false, "toobj_walker_runscript_walkerscript", true, true, ""},
        {false, "toobj_walker_runscript_nosuch", true, false,
         "walker Warning: Did not Find the script nosuch"},
        {false, "toobj_walker_runstate_still", true, true, ""},
        {false, "toobj_walker_runstate_wave", true, false,
         "walker Warning: Did not Find the sound state wavesound"},
        {false, "toobj_walker_enqueuestate_start", true, true, ""},
        {false, "toobj_walker_enqueuestate_run", true, true, ""},
        {false, "toobj_walker_enqueuestate_nosuch", true, false, "Did not Find the state nosuch"},
        {false, "toobj_walker_processstate_nosuch", true, false, "Did not Find the state nosuch"},
        {false, "toobj_walker_changestate_still", true, true, ""},
        {false, "removeobj_pie", false, true, ""},  // found: sets isValid
        {false, "removeobj_nobody", false, false, ""},
        {true, "change nosuch", true, false,
         "walker Warning: Did not Find the state nosuch requested by change nosuch"},
        {true, "runstate still", true, true, ""},
        {true, "runsound nothing", true, true, ""},
        {true, "runsound nosuch", true, false, "walker Warning: Did not Find the sound state nosuch"},
        {true, "runsound <puzzlestate>", true, true, ""},
        {true, "bogus x", true, false, "walker Warning: invalid script command \"bogus x\""},
        {true, "change", true, false, "has no argument"},
        {true, "mtp showobj_pie", true, true, ""},
        {true, "mtp showobj_nobody", true, false, "screen Warning: Did not Find the object"},
        {true, "showtype_piemenu", true, false, "walker Warning: Did not Find the type"},
    };
    // The log grows over the whole table, so each row is judged by how many lines it adds to this
    // count.
    size_t lines = 0;
    for (const Case& c : cases) {
        bool isValid = c.startValid;
        if (c.command) {
            walker->Interpret(c.text, true, isValid);
        } else {
            screen->HandleMessage(c.text, nullptr, true, isValid);
        }
        EXPECT_EQ(isValid, c.valid) << c.text;
        const auto now = log->Lines();
        const std::string finding = c.finding;
        // Fatal on purpose: after a wrong count the later rows would be compared with the wrong
        // lines. It also ensures that there is a last line to read below.
        ASSERT_EQ(now.size(), lines + (finding.empty() ? 0 : 1)) << c.text;
        if (!finding.empty()) {
            EXPECT_NE(now.back().find(finding), std::string::npos) << now.back();
        }
        lines = now.size();
    }
    // Nothing was carried out.
    EXPECT_FALSE(pie->Visible());
    // Still the pie and the walker: removeobj_pie found its object but left it in place.
    EXPECT_EQ(screen->Children().Count(), 2u);
    // The rows that run, change or enqueue a state found "still", "start" and "run" without
    // entering or queuing them.
    EXPECT_EQ(walker->CurrentState(), "default");
    EXPECT_TRUE(walker->StateStack().empty());
    EXPECT_TRUE(walker->EnqueuedStates().empty());
    EXPECT_FALSE(Globals().PointerInputBlocked);
    EXPECT_EQ(doctor->CurrentState(), "default");
    // Only the script's "mtp" and the pass-up row climbed.
    EXPECT_EQ(layer.messages, (std::vector<std::string>{"walked", "removeobj_nobody"}));
}

TEST_F(VerifyTest, SoundStatesMustNameAnExistingFile) {
    walker->SoundStates().Add("wavesound",
                              std::make_shared<FileSound>("wavesound", "\\Info\\Walker\\nosuch.wma"));
    // Only the existence of the file is checked, so a bitmap will do for a sound.
    walker->SoundStates().Add("talksound",
                              std::make_shared<FileSound>("talksound", "\\Info\\WALKER\\walker.bmp"));
    bool isValid = true;
    walker->Interpret("runstate talk", true, isValid);
    EXPECT_TRUE(isValid);
    // The flag is shared by both calls, so the passing state must come first; after this one it
    // stays false.
    walker->Interpret("runstate wave", true, isValid);
    EXPECT_FALSE(isValid);
    const auto lines = log->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("plays \\Info\\Walker\\nosuch.wma, which does not exist"), std::string::npos)
        << lines[0];
}

// Loads a room whose child, the doll, has the faults, so every finding also proves that Verify
// went down from the room to its children.
TEST_F(VerifyTest, VerifyChecksEveryStateOfTheSubtreeAndThePatientCompanions) {
    auto room = Load("\\Info\\Room\\roomheader.txt");
    ASSERT_NE(room, nullptr);
    room->SetParent(&layer);
    EXPECT_FALSE(room->Verify());
    const auto lines = log->Lines();
    // Fragments that may appear in any order. The third and fourth belong to one line about the
    // frame "far", so seven fragments make the six lines counted below. The position (795, 50) is
    // itself inside 800 x 600; it is the extent of the frame that leaves the area.
    const char* findings[] = {
        "doll Warning: Did not Find the sound state song requested by the check of the state sing",
        "doll Warning: invalid script command \"subscript <CurrentDirectory>\\nested.txt\"",
        "doll Warning: the frame far of the animation far (state offscreen",
        "lies outside the 800 x 600 play area at (795, 50)",
        "doll Warning: Did not Find the state better1-owww that the state better1 needs "
        "(state file \\Info\\Doll\\dollstates.txt)",
        "doll Warning: the state better2-owww loops its animation show",
        "doll Warning: the state better2-owww names the script dollscript",
    };
    for (const char* finding : findings) {
        bool found = false;
        for (const auto& line : lines) found = found || line.find(finding) != std::string::npos;
        EXPECT_TRUE(found) << finding;
    }
    EXPECT_EQ(lines.size(), 6u);
    auto doll = *room->Children().Find("doll");
    // Checking every state did not enter one of them.
    EXPECT_EQ(doll->CurrentState(), "default");

    // The guide itself is not held to the companion rule.
    doll->SetObjectName("doctor");
    // The log already holds the six lines of the first check, so only the growth counts. Under the
    // name "doctor" the three findings about "-owww" states drop out, and the sound, the script
    // command and the frame remain: 6 - 3 = 3.
    const size_t before = log->Lines().size();
    EXPECT_FALSE(doll->Verify());
    EXPECT_EQ(log->Lines().size(), before + 3);
}

// The counterpart of the tests above: a check without findings must return true and also leave the
// log empty.
TEST_F(VerifyTest, ACleanObjectPassesAndWritesNothing) {
    auto doctorCopy = Load("\\Info\\Doctor\\doctorheader.txt");
    ASSERT_NE(doctorCopy, nullptr);
    EXPECT_TRUE(doctorCopy->Verify());
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(VerifyTest, AScriptThatLeadsBackToItselfIsCheckedOnce) {
    auto loop = MakeObject("button", "looper");
    loop->SetParent(screen);
    // Both links are needed for the loop: "mtp" climbs through the parent, and the screen finds
    // the looper again among its children.
    screen->AddChildObject(loop);
    // The invalid command stands after the message that leads back here, so the check has to
    // continue past the repeated script to reach it. A second pass through the script would report
    // it twice.
    AddScript(*loop, "again", {"begin", "mtp toobj_looper_runscript_again", "bogus", "end"});
    AddState(*loop, "default", "again");
    EXPECT_FALSE(loop->Verify());
    EXPECT_EQ(log->Lines().size(), 1u);  // the invalid command, once
}

}  // namespace
}  // namespace zg::test
