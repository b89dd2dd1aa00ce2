// The interface types: which keyword makes which type, the tool bar, the messages each type
// keeps for itself or passes on, the background's fields and the shooting star's drift.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "interface_fixture.h"
#include "screens/button_types.h"
#include "screens/interface_types.h"

namespace zg {
namespace {

using test::InterfaceTest;
using test::Listener;
using test::Make;
using Strings = std::vector<std::string>;

// Compares the exact dynamic type: typeid on a dereferenced object of a polymorphic class names
// its real class, so a base class or a further subclass in its place fails. "Overlay" and
// "PATIENT" stand in the table to show that capitals in a keyword make no difference.
TEST_F(InterfaceTest, EveryKeywordMakesItsType) {
    // std::type_index wraps the type_info, which cannot itself be copied into a pair.
    const std::pair<const char*, std::type_index> cases[] = {
        {"hall", typeid(ScreenObject)},
        {"Overlay", typeid(ScreenObject)},
        {"menu", typeid(MenuObject)},
        {"button", typeid(ButtonObject)},
        {"dialog", typeid(ButtonObject)},
        {"key", typeid(ButtonObject)},
        {"background", typeid(BackgroundObject)},
        {"keybutton", typeid(KeyButtonObject)},
        {"unlockablebutton", typeid(UnlockableButton)},
        {"questionbutton", typeid(QuestionButton)},
        {"shootingstar", typeid(shootingStar)},
        {"critterobject", typeid(CritterObject)},
        {"doctor", typeid(PatientObject)},
        {"PATIENT", typeid(PatientObject)},
        {"subgame", typeid(SubgameObject)},
        {"tool", typeid(ToolObject)},
        {"bodyview", typeid(BodyViewObject)},
        {"questionobject", typeid(QuestionObject)},
        {"puzzlebutton", typeid(PuzzleButtonObject)},
        // Types built elsewhere are left as they were.
        {"piemenu", typeid(ConcreteGameObject)},
    };
    for (const auto& [keyword, type] : cases) {
        auto object = CreateGameObject(keyword);
        // A null must end the test here, because the next check dereferences the object.
        ASSERT_NE(object, nullptr) << keyword;
        EXPECT_EQ(std::type_index(typeid(*object)), type) << keyword;
    }
}

// The answer depends on which header is loaded, as both screens are of the same class. The second
// half checks the effect: a hall has to leave the positions of its children alone.
TEST_F(InterfaceTest, OnlyTheScreenNamedToolsIsTheToolBar) {
    EXPECT_TRUE(LoadAs<ScreenObject>("Screens\\Tools\\toolsheader.txt")->IsToolsScreen());
    auto hall = LoadAs<ScreenObject>("Screens\\Hall1\\hall1header.txt");
    EXPECT_FALSE(hall->IsToolsScreen());
    // A hall never lines its children up, tools or not.
    auto tool = Make<ToolObject>("sawtool", "tool");
    // 7 is not a position the row hands out (60, 145, 230 and so on), so any lining up during
    // AddChildObject or TurnOn would show as a changed x.
    tool->SetXpos(7);
    hall->AddChildObject(tool);
    hall->TurnOn();
    EXPECT_EQ(tool->xpos(), 7);
}

// For a hidden child x is just a filler 0 and is not compared.
struct Slot {
    const char* name;
    bool shown;
    int16_t x;  // when shown (y is then 500)
};

// One run of the tool bar: the children are added in the order given, the messages are sent after
// them, and then the scroll offset and the listed slots are compared. Children left out of
// `expected` go unchecked.
struct ArrangeCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> children;  // name, type
    Strings messages;
    int16_t offset;
    std::vector<Slot> expected;
};

// Seven tools between two buttons make nine children, the number from which the bar shows six
// tools at a time along with its scroll buttons. A change to this list shifts the offsets and
// positions expected in several cases below.
const std::vector<std::pair<const char*, const char*>> kFullBar = {
    {"left", "button"}, {"t1", "tool"}, {"t2", "tool"}, {"t3", "tool"},     {"t4", "tool"},
    {"t5", "tool"},     {"t6", "tool"}, {"t7", "tool"}, {"right", "button"}};

// The shown tools stand 85 apart from x = 60, so a tool at index i among the tools is expected at
// 60 + 85 * (i - offset). With offset 1, t7 has index 6 and lands at 60 + 85 * 5 = 485, the sixth
// and last place. With offset 2, t7 moves to 400 and the wrench, index 7, takes 485. The buttons
// keep to 15 and 620 whatever the offset.
TEST_F(InterfaceTest, TheToolBarLinesUpItsTools) {
    const ArrangeCase cases[] = {
        {"fewer than 9 children: every tool in the row, the rest hidden",
         {{"t1", "tool"}, {"up", "button"}, {"t2", "TOOL"}, {"t3", "tool"}},
         {},
         0,
         {{"t1", true, 60}, {"up", false, 0}, {"t2", true, 145}, {"t3", true, 230}}},
        {"9 children: six tools and the scroll buttons",
         kFullBar,
         {},
         0,
         {{"left", true, 15}, {"t1", true, 60}, {"t6", true, 485}, {"t7", false, 0}, {"right", true, 620}}},
        {"inctoolcounter scrolls one tool",
         kFullBar,
         {"inctoolcounter"},
         1,
         {{"t1", false, 0}, {"t2", true, 60}, {"t7", true, 485}, {"right", true, 620}}},
        {"scrolling stops once the children number no more than offset + 6",
         kFullBar,
         {"inctoolcounter", "inctoolcounter", "inctoolcounter", "inctoolcounter", "inctoolcounter",
          "inctoolcounter"},
         4,
         {{"t4", false, 0}, {"t5", true, 60}, {"t7", true, 230}}},
        {"dectoolcounter stops at 0",
         kFullBar,
         {"inctoolcounter", "dectoolcounter", "dectoolcounter"},
         0,
         {{"t1", true, 60}, {"t7", false, 0}}},
        {"a global tool joining a full bar scrolls it to the end",
         kFullBar,
         {"addglobalobj_wrench"},
         2,
         {{"t2", false, 0},
          {"t3", true, 60},
          {"t7", true, 400},
          {"wrench", true, 485},
          {"right", true, 620}}},
    };
    // The key has to equal the part after "addglobalobj_" in the last case. The object is added
    // once for the whole table, and the other cases do not ask for it.
    Globals().GlobalObjects.Add("wrench", Make<ToolObject>("wrench", "tool"));
    for (const ArrangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto tools = LoadAs<ScreenObject>("Screens\\Tools\\toolsheader.txt");
        // Make without a class argument builds plain ConcreteGameObjects, so the bar has to
        // recognise a tool by its ObjectType text and not by its C++ class. The "TOOL" child of
        // the first case shows that capitals do not matter there.
        for (const auto& [name, type] : c.children) tools->AddChildObject(Make(name, type));
        for (const std::string& message : c.messages) Tell(*tools, message);
        EXPECT_EQ(tools->ToolScrollOffset(), c.offset);
        for (const Slot& slot : c.expected) {
            auto child = ChildOf(tools, slot.name);
            // ASSERT leaves the whole test, not just this case, which keeps a missing child from
            // being dereferenced below.
            ASSERT_NE(child, nullptr) << slot.name;
            EXPECT_EQ(child->Visible(), slot.shown) << slot.name;
            if (!slot.shown) continue;
            EXPECT_EQ(child->xpos(), slot.x) << slot.name;
            EXPECT_EQ(child->ypos(), 500) << slot.name;
        }
        // The inbox is not cleared between cases, so this also covers the earlier ones: scrolling
        // and adding a global tool are settled by the bar and not passed up.
        EXPECT_TRUE(inbox.messages.empty());
    }
}

// The question "addchild?_hammer" changes nothing in the return value looked at here; the answer
// arrives as a message to the parent. Ten tools and a button make eleven children and leave room,
// while one more makes twelve and is too many, with buttons counting as much as tools. A hammer
// already present wins over the limit, as the last case shows with its twelve children. It is
// found by name with either ending, "tool" or "cursor", in capitals or not.
TEST_F(InterfaceTest, TheToolBarAnswersWhetherAToolMayJoin) {
    struct Case {
        const char* what;
        int tools, others;
        const char* existing;  // one more tool, or null
        const char* answer;
    };
    const Case cases[] = {
        {"eleven children", 10, 1, nullptr, "tool_yes_hammer"},
        {"twelve children", 11, 1, nullptr, "tool_toomany"},
        {"twelve children, none a tool", 0, 12, nullptr, "tool_toomany"},
        {"the tool is there", 2, 0, "HammerTool", "tool_alreadyhavetool"},
        {"the tool is there as a cursor", 2, 0, "hammercursor", "tool_alreadyhavetool"},
        {"the tool is there among twelve", 11, 0, "hammertool", "tool_alreadyhavetool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The inbox belongs to the fixture and outlives a case, so the previous answer has to go
        // before the comparison with exactly one message.
        inbox.messages.clear();
        auto tools = LoadAs<ScreenObject>("Screens\\Tools\\toolsheader.txt");
        // The running number gives the fillers different names, and neither "saw" nor "knob" can
        // be taken for the hammer that is asked about.
        for (int i = 0; i < c.tools; ++i) tools->AddChildObject(Make("saw" + std::to_string(i), "tool"));
        for (int i = 0; i < c.others; ++i) tools->AddChildObject(Make("knob" + std::to_string(i), "button"));
        if (c.existing) tools->AddChildObject(Make(c.existing, "tool"));
        Tell(*tools, "addchild?_hammer");
        EXPECT_EQ(inbox.messages, Strings{c.answer});
    }
}

// The name after "addchild_" is looked up among the global objects. In verify mode isValid reports
// whether that name is known, and the screen stays as it is; in normal mode the object joins the
// screen and gets it as its parent.
TEST_F(InterfaceTest, AddChildBringsAGlobalObjectOntoTheScreen) {
    auto hall = LoadAs<ScreenObject>("Screens\\Hall1\\hall1header.txt");
    auto gadget = Make<Listener>("gadget", "button");
    Globals().GlobalObjects.Add("gadget", gadget);
    // The header may bring children of its own, so the test compares with this count instead of a
    // fixed number.
    const size_t before = hall->Children().Count();
    EXPECT_FALSE(Tell(*hall, "addchild_nosuch", true));
    EXPECT_TRUE(Tell(*hall, "addchild_gadget", true));
    EXPECT_EQ(hall->Children().Count(), before);  // verifying adds nothing
    Tell(*hall, "addchild_gadget");
    EXPECT_EQ(ChildOf(hall, "gadget"), gadget);
    EXPECT_EQ(gadget->Parent().Object(), hall);
    // An unknown name is passed over in normal mode: the count below is one higher because of the
    // gadget alone, and nothing climbs to the inbox.
    Tell(*hall, "addchild_nosuch");
    EXPECT_EQ(hall->Children().Count(), before + 1);
    EXPECT_TRUE(inbox.messages.empty());
}

// A message climbs for the word "tool" or "subgame" inside it, and the screen's children then do
// not hear it. The two cases with "runscript" stay below although they contain "tool": one reaches
// the child it names, the other finds no child of type "nosuch" and ends there.
TEST_F(InterfaceTest, ToolAndSubgameMessagesClimbFromAScreen) {
    struct Case {
        const char* message;
        bool climbs;
        // The child gets the message without its address, so "toobj_hammertool_runscript_toolwon"
        // arrives as "runscript_toolwon".
        Strings heard;  // by the screen's child "hammertool"
    };
    const Case cases[] = {
        {"tool_yes_hammer", true, {}},
        {"totype_tool_wiggle", true, {}},  // "tool" anywhere, even addressed to the children
        {"subgame_catchgame", true, {}},
        {"cs_subgamescreen", true, {}},
        {"toobj_hammertool_runscript_toolwon", false, {"runscript_toolwon"}},
        {"totype_nosuch_runscript_tool", false, {}},
        {"inctoolcounter", false, {}},  // the scroll is the screen's own, even without a bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        inbox.messages.clear();
        auto hall = LoadAs<ScreenObject>("Screens\\Hall1\\hall1header.txt");
        auto tool = Make<Listener>("hammertool", "tool");
        hall->AddChildObject(tool);
        Tell(*hall, c.message);
        // A climbing message has to arrive once and unchanged, address included.
        EXPECT_EQ(inbox.messages, c.climbs ? Strings{c.message} : Strings{});
        EXPECT_EQ(tool->heard, c.heard);
    }
}

// The two messages differ in what they spare: "removeallchildren" leaves the hand alone among the
// tools, "removechildren" leaves the medical book as well. The button "up" survives both because
// it is not of type "tool".
TEST_F(InterfaceTest, TheToolBarEmptiesButKeepsTheHandAndTheBook) {
    const std::pair<const char*, Strings> cases[] = {
        {"removeallchildren", {"handtool", "up"}},
        {"removechildren", {"handtool", "medicalbooktool", "up"}},
    };
    for (const auto& [message, left] : cases) {
        SCOPED_TRACE(message);
        for (const char* header : {"Screens\\Tools\\toolsheader.txt", "Screens\\Galaxy\\galaxyheader.txt"}) {
            auto screen = LoadAs<ScreenObject>(header);
            // Children that came with the header would spoil the exact list of names compared
            // below.
            screen->Children().Clear();
            for (const char* name : {"hammertool", "handtool", "medicalbooktool", "sawtool"}) {
                screen->AddChildObject(Make(name, "tool"));
            }
            screen->AddChildObject(Make("up", "button"));
            Tell(*screen, message);
            Strings names;
            for (const auto& child : screen->Children()) names.push_back(child->ObjectName());
            if (!screen->IsToolsScreen()) {
                EXPECT_EQ(names.size(), 5u) << "a hall removes nothing";
                continue;
            }
            EXPECT_EQ(names, left);
            // With five children the bar shows all its tools, and the hand, added second, had x =
            // 145. Once the hammer before it is gone it must move to the first place, so removing
            // has to line the row up again.
            EXPECT_EQ(ChildOf(screen, "handtool")->xpos(), 60);  // the row closes up
        }
    }
}

// These four types still carry out the change of state, which CurrentState confirms, but return an
// empty string where the button returns "nothing".
TEST_F(InterfaceTest, ScreensMenusToolsAndSubgamesAnswerNothingFromProcessState) {
    const std::pair<std::shared_ptr<GameObject>, const char*> cases[] = {
        {Make<ScreenObject>("s", "hall"), ""},
        {Make<MenuObject>("m", "menu"), ""},
        {Make<ToolObject>("t", "tool"), ""},
        {Make<SubgameObject>("g", "subgame"), ""},
        {Make<ButtonObject>("b", "button"), "nothing"},  // the common answer, for contrast
    };
    for (const auto& [object, answer] : cases) {
        SCOPED_TRACE(object->ObjectType());
        // The state is registered under the same name that is processed below, so the empty
        // answers do not come from an unknown state.
        object->ObjStates().Add(
            "pressed", std::make_shared<ObjState>(ObjState{"pressed", "nothing", "nothing", "nothing"}));
        EXPECT_EQ(object->ProcessState("pressed"), answer);
        EXPECT_EQ(object->CurrentState(), "pressed");
    }
}

// Scores are handed on by the child's type, "Scoring" here, whatever its name. The child "other"
// shows the contrast: it hears no score, but gets a message addressed to its type with the address
// removed.
TEST_F(InterfaceTest, AMenuKeepsItsListedChildrenAndPassesScoresToItsScoringChildren) {
    auto menu = LoadAs<MenuObject>("Interface\\menuheader.txt");
    EXPECT_NE(ChildOf(menu, "lever"), nullptr);
    auto score = Make<Listener>("score", "Scoring");
    auto other = Make<Listener>("other", "button");
    menu->AddChildObject(score);
    menu->AddChildObject(other);
    Tell(*menu, "scorevalue_10");
    Tell(*menu, "add_scorevalue_5", true);  // verifying: recognised, not delivered
    // One entry proves both halves: the first score was delivered and the second, sent in verify
    // mode, was not.
    EXPECT_EQ(score->heard, Strings{"scorevalue_10"});
    EXPECT_TRUE(other->heard.empty());
    EXPECT_TRUE(inbox.messages.empty());
    Tell(*menu, "totype_button_wiggle");
    EXPECT_EQ(other->heard, Strings{"wiggle"});
}

// Scores go down to the child of type "menu", and results go up to the parent without being told
// to the children. "Won" shows that a result is recognised with a capital and passed on as it was
// spelled. Anything else, such as an addressed message, is delivered in the usual way.
TEST_F(InterfaceTest, ASubgameRoutesScoresDownAndResultsUp) {
    struct Case {
        const char* message;
        bool climbs;
        Strings menuHeard, otherHeard;
    };
    const Case cases[] = {
        {"scorevalue_5", false, {"scorevalue_5"}, {}},
        {"level_done", true, {}, {}},
        {"Won", true, {}, {}},
        {"subgame_lost", true, {}, {}},
        {"totype_button_wiggle", false, {}, {"wiggle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        inbox.messages.clear();
        auto subgame = Make<SubgameObject>("catchgame", "subgame");
        // Make leaves an object without a parent, unlike Load, so the inbox has to be linked by
        // hand for results to arrive there.
        subgame->SetParent(ParentLink(&inbox));
        auto menu = Make<Listener>("scores", "menu");
        auto other = Make<Listener>("other", "button");
        subgame->AddChildObject(menu);
        subgame->AddChildObject(other);
        Tell(*subgame, c.message);
        EXPECT_EQ(inbox.messages, c.climbs ? Strings{c.message} : Strings{});
        EXPECT_EQ(menu->heard, c.menuHeard);
        EXPECT_EQ(other->heard, c.otherHeard);
    }
}

// The steps share one patient, so their order matters. The first sets the flag, the second merely
// verifies and must leave it set, and the third clears it, capitals or not. The last two show that
// the whole message has to match: extra words before or after it leave the flag alone and send the
// message up.
TEST_F(InterfaceTest, APatientKeepsTheEnqueueSwitchToItself) {
    struct Step {
        const char* message;
        bool verifyMode;
        bool flag;    // afterwards
        bool climbs;  // reached the common handling, which passes unknown words up
    };
    const Step steps[] = {
        {"enqueue_on", false, true, false},   {"enqueue_off", true, true, false},
        {"ENQUEUE_OFF", false, false, false}, {"enqueue_on_now", false, false, true},
        {"x_enqueue_on", false, false, true},
    };
    auto patient = Make<PatientObject>("doctor", "doctor");
    patient->SetParent(ParentLink(&inbox));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        inbox.messages.clear();
        Tell(*patient, s.message, s.verifyMode);
        EXPECT_EQ(patient->EnqueueFlag(), s.flag);
        EXPECT_EQ(inbox.messages, s.climbs ? Strings{s.message} : Strings{});
    }
}

TEST_F(InterfaceTest, ACritterIsComposedWhenTurnedOn) {
    // Both lists are filled before TurnOn, since that is when the critter is put together;
    // building the object alone leaves its record null.
    Globals().CritterBodies = {"body1"};
    Globals().CritterNecks = {"neck1"};
    auto critter = Make<CritterObject>("critter", "critterobject");
    EXPECT_EQ(critter->PuzzlePieceInfo(), nullptr);
    critter->TurnOn();
    EXPECT_NE(critter->PuzzlePieceInfo(), nullptr);  // "loadcritter" gave it its layer record
}

// The two fields exist from TurnOn to TurnOff. The cows words are found anywhere in a message, so
// even "totype_button_cowsoff" is caught by the background and does not reach the button it
// addresses.
TEST_F(InterfaceTest, ABackgroundSwitchesItsGlowsToCowsWithoutTellingAnyone) {
    auto back = LoadAs<BackgroundObject>("Interface\\backgroundheader.txt");
    auto child = Make<Listener>("listener", "button");
    back->AddChildObject(child);
    EXPECT_EQ(back->GlowField(), nullptr);
    back->TurnOn();
    // Both fields are dereferenced below, so a missing one has to end the test here.
    ASSERT_NE(back->GlowField(), nullptr);
    ASSERT_NE(back->StarField(), nullptr);
    EXPECT_EQ(back->StarField()->ParticleCounts, 10);
    EXPECT_EQ(back->GlowField()->ParticleCounts, 75);
    EXPECT_EQ(back->GlowField()->texVal, 5);
    // The glow starts with texture 5 and the messages alternate between on (15) and off (5), so a
    // message that is ignored leaves the wrong number behind.
    const std::pair<const char*, int16_t> switches[] = {
        {"CowsOn", 15}, {"totype_button_cowsoff", 5}, {"cowson_now", 15}, {"COWSOFF", 5}};
    for (const auto& [message, texture] : switches) {
        Tell(*back, message);
        EXPECT_EQ(back->GlowField()->texVal, texture) << message;
    }
    EXPECT_TRUE(child->heard.empty());
    EXPECT_TRUE(inbox.messages.empty());
    // The same address without a cows word does reach the child, which shows that the silence
    // above was not due to the address.
    Tell(*back, "totype_button_wiggle");
    EXPECT_EQ(child->heard, Strings{"wiggle"});
    back->TurnOff();
    EXPECT_EQ(back->GlowField(), nullptr);
    EXPECT_EQ(back->StarField(), nullptr);
}

TEST_F(InterfaceTest, ABackgroundDrawsItselfAndItsChildrenWhateverItIsAsked) {
    auto back = LoadAs<BackgroundObject>("Interface\\backgroundheader.txt");
    back->TurnOn();
    // Directive 2 alone would skip the child (the lever), 3 the background's own frame.
    for (int16_t directive : {1, 2, 3}) {
        const auto calls = DrawOnce(*back, directive);
        // One strip is the background's own frame and the other the lever's. DrawOnce empties the
        // recorded calls first, so the count does not add up over the directives.
        EXPECT_EQ(Count(calls, RecordingDevice::Op::Strip), 2) << directive;
        EXPECT_EQ(Count(calls, RecordingDevice::Op::Points), 0) << "the fields are never drawn";
    }
}

// The two ways of drawing move the star by different steps: 1 for a RefreshDirectX, 20 for a
// Refresh. Three of the first take it from 10 to 13, and one of the second from 13 to 33.
TEST_F(InterfaceTest, AShootingStarDriftsRightAsItIsDrawn) {
    auto star = Make<shootingStar>("star", "shootingStar");
    star->SetXpos(10);
    // The clock is not advanced between these calls, so the drift goes by the number of draws and
    // not by elapsed time.
    for (int frame = 0; frame < 3; ++frame) star->RefreshDirectX(nullptr, 0, 0, 1);
    EXPECT_EQ(star->xpos(), 13);
    Picture surface{800, 600, {}};
    // The pixel buffer has to match the stated 800 by 600 before the star is drawn into it.
    surface.pixels.assign(800 * 600, 0u);
    star->Refresh(surface, 0, 0);
    EXPECT_EQ(star->xpos(), 33);
    // Far off to the right it stays there instead of wrapping round to the left.
    star->SetXpos(32767);
    // 32767 is the largest int16_t value, so a step of 1 or of 20 would go past it. Both ways of
    // drawing have to hold the star there.
    star->RefreshDirectX(nullptr, 0, 0, 1);
    star->Refresh(surface, 0, 0);
    EXPECT_EQ(star->xpos(), 32767);
}

}  // namespace
}  // namespace zg
