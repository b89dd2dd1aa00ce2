// Mementos: made from an object tree, written and read back in the saved-file record format,
// applied to a freshly loaded tree, and read from damaged records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/memento.h"
#include "engine_fixture.h"
#include "platform/files.h"

namespace zg::test {
namespace {

// Ends every line, the last one included, with CR LF, which turns the list SaveToFile fills into
// text for a TextReader.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Gives each test a freshly loaded room and direct pointers to two of its children.
class MementoTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        room = Load("\\Info\\Room\\roomheader.txt");
        ASSERT_NE(room, nullptr);
        // Find returns null for a missing name, so these two lines depend on the room's children
        // file listing both names.
        doll = *room->Children().Find("doll");
        doctor = *room->Children().Find("doctor");
    }
    // Reads one record from `text`, whose "begin" line is consumed first as a caller does.
    static MementoReadResult Read(const std::string& text, GameObjectMemento& memento) {
        TextReader reader(text);
        reader.NextLine();
        return memento.LoadFromFile(reader);
    }
    std::shared_ptr<GameObject> room, doll, doctor;
};

TEST_F(MementoTest, ARoomIsWrittenReadBackAndRestoredOnAFreshCopy) {
    doll->ProcessState("better1");
    doll->SetXpos(-7);
    doll->SetVisible(false);
    // Saved as the state it will return to, not the one it plays now.
    doctor->RunState("a");
    ASSERT_EQ(doctor->CurrentState(), "a");

    GameObjectMemento memento;
    room->CreateMemento(memento);
    std::vector<std::string> lines;
    memento.SaveToFile(lines);
    // A record is "begin", name, state, x, y and visibility, then any child records, then "end".
    // The doll and the doctor therefore sit between the room's "True" and the last "end".
    const std::vector<std::string> expected = {"begin",  "room",    "",    "0",   "0",     "True", "begin",
                                               "doll",   "better1", "-7",  "50",  "False", "end",  "begin",
                                               "doctor", "default", "300", "200", "True",  "end",  "end"};
    // The room itself has no states: its state line is empty.
    EXPECT_EQ(lines, expected);

    GameObjectMemento read;
    const MementoReadResult result = Read(Join(lines), read);
    EXPECT_EQ(result.status, MementoReadStatus::Complete) << result.problem;
    std::vector<std::string> again;
    read.SaveToFile(again);
    EXPECT_EQ(again, expected);

    // A second copy loaded from the same files has none of the changes made above, so the doll's
    // new values can only come from the memento.
    auto fresh = Load("\\Info\\Room\\roomheader.txt");
    fresh->LoadMemento(read);
    auto freshDoll = *fresh->Children().Find("doll");
    EXPECT_EQ(freshDoll->CurrentState(), "better1");
    EXPECT_EQ(freshDoll->xpos(), -7);
    EXPECT_FALSE(freshDoll->Visible());
    EXPECT_EQ((*fresh->Children().Find("doctor"))->CurrentState(), "default");
    EXPECT_EQ((*fresh->Children().Find("doctor"))->ypos(), 200);
}

TEST_F(MementoTest, AChildMementoWithoutAChildGoesToTheGlobalObjectOfThatNameOrNowhere) {
    auto walker = LoadWalker();
    ASSERT_NE(walker, nullptr);
    // The walker is registered as a global but is no child of the room, so its record finds no
    // match among the children.
    Globals().GlobalObjects.Add("walker", walker);
    // The room has to be on for the ObjectOn check below to mean anything: AddChildObject would
    // turn a new child on in a room that is on.
    room->TurnOn();
    const std::string text = Join({"begin", "room",   "",        "0",  "0",  "True",          //
                                   "begin", "walker", "still",   "40", "41", "False", "end",  // global
                                   "begin", "ghost",  "default", "1",  "2",  "True",  "end",  // nobody
                                   "end"});
    GameObjectMemento memento;
    ASSERT_EQ(Read(text, memento).status, MementoReadStatus::Complete);
    room->LoadMemento(memento);

    // Doll, doctor and the added walker make 3; the record for "ghost" is dropped.
    ASSERT_EQ(room->Children().Count(), 3u);
    EXPECT_EQ(room->Children().Item(3), walker);
    EXPECT_EQ(walker->CurrentState(), "still");
    EXPECT_EQ(walker->xpos(), 40);
    EXPECT_FALSE(walker->Visible());
    EXPECT_FALSE(walker->ObjectOn()) << "appended, not turned on";
    EXPECT_EQ(room->Children().Find("ghost"), nullptr);
}

TEST_F(MementoTest, VisibilityIsReadInAnyLetterCase) {
    for (const char* word : {"fALSE", "FALSE", "false", "True", "TRUE"}) {
        GameObjectMemento memento;
        ASSERT_EQ(Read(Join({"begin", "doll", "default", "1", "2", word, "end"}), memento).status,
                  MementoReadStatus::Complete)
            << word;
        doll->LoadMemento(memento);
        // A capital T is enough to pick out the true words, since both of them in this list start
        // with one.
        EXPECT_EQ(doll->Visible(), word[0] == 'T') << word;
    }
}

// Damage in the first six lines of the outer record makes it unusable. Damage after them gives a
// partial result, which keeps the record's own values and the children that were read.
TEST_F(MementoTest, DamagedRecordsKeepWhatWasSoundAndSayWhere) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        MementoReadStatus status;
        // The line where reading stopped, or 0 for a complete record. When the text just ends, it
        // is the last line present, as in "cut short" with its 4 lines.
        int line;
        size_t children;  // child mementos kept
    };
    using S = MementoReadStatus;
    const Case cases[] = {
        {"cut short", {"begin", "room", "default", "3"}, S::Unusable, 4, 0},
        {"x not a number", {"begin", "room", "default", "three", "4", "True", "end"}, S::Unusable, 4, 0},
        {"y not a number", {"begin", "room", "default", "3", "", "True", "end"}, S::Unusable, 5, 0},
        {"visibility", {"begin", "room", "default", "3", "4", "yes", "end"}, S::Unusable, 6, 0},
        {"no end", {"begin", "room", "default", "3", "4", "True"}, S::Partial, 6, 0},
        {"stray line",
         {"begin", "room", "", "0", "0", "True", "begin", "doll", "x", "1", "2", "True", "end", "oops",
          "end"},
         S::Partial,
         14,
         1},
        {"child cut short",
         {"begin", "room", "", "0", "0", "True", "begin", "doll", "x", "1", "2", "True", "end", "begin",
          "doctor"},
         S::Partial,
         15,
         1},
        {"grandchild with a bad number",
         {"begin", "room",  "",     "0", "0", "True", "begin", "doll", "x",   "1",  "2",
          "True",  "begin", "hand", "y", "z", "0",    "True",  "end",  "end", "end"},
         S::Partial,
         16,
         1},
        {"fraction and blanks are numbers",
         {"begin", "room", "", " 3.75 ", "-4", "False", "end"},
         S::Complete,
         0,
         0},
    };
    for (const Case& c : cases) {
        GameObjectMemento memento;
        const MementoReadResult result = Read(Join(c.lines), memento);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.line, c.line) << c.name << ": " << result.problem;
        // A problem text is present exactly when the status is not Complete.
        EXPECT_EQ(result.problem.empty(), c.status == S::Complete) << c.name;
        EXPECT_EQ(memento.m_ptrMementoChildren.Count(), c.children) << c.name;
        // An unusable record gives no promise about its fields, so the name is checked only for
        // the other two results.
        if (c.status != S::Unusable) {
            EXPECT_EQ(memento.m_strObjectName, "room") << c.name;
        }
    }
}

TEST_F(MementoTest, GetObjHeaderSkipsTheBeginLineAndReturnsTheName) {
    TextReader reader("begin\r\nhall1\r\ndefault\r\n");
    EXPECT_EQ(GameObject::GetObjHeader(reader), "hall1");
    // The call uses up two lines, "begin" and the name, and leaves the reader at the state line.
    EXPECT_EQ(reader.NextLine(), "default");
    // The text ends where the name should be, which gives an empty name and no error.
    TextReader empty("begin\r\n");
    EXPECT_EQ(GameObject::GetObjHeader(empty), "");
}

}  // namespace
}  // namespace zg::test
