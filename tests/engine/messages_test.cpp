// The message table, routing between objects, queued states, critters, and script commands
// with their substitutions.
#include <gtest/gtest.h>

#include <set>

#include "platform/random.h"
#include "script_helpers.h"

namespace zg::test {
namespace {

// The fixture builds a small tree: the layer on top, the screen below it, five direct children,
// and pieC one level deeper under panel. Tests send a message to one object, then look at the
// children's state and at what the layer recorded, which is whatever climbed out of the screen.
class MessagesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen = MakeObject("hall", "screen");
        screen->SetParent(&layer);
        pieA = MakeObject("piemenu", "pieA");
        // The type is spelled differently from pieA's on purpose: the rows with "piemenu" must
        // match both objects, so types are compared without regard to letter case.
        pieB = MakeObject("PieMenu", "pieB");
        panel = MakeObject("overlay", "panel");
        pieC = MakeObject("piemenu", "pieC");
        left = MakeObject("button", "puzzleleft");
        // The two names hold "puzzle" at the start and in the middle, so "showname_puzzle" matches
        // both only if it looks for the text anywhere in the name.
        right = MakeObject("button", "bigpuzzleright");
        for (const auto& child : {pieA, pieB, panel, left, right}) screen->AddChildObject(child);
        panel->AddChildObject(pieC);
        pieC->SetParent(panel);
        // The child list and the parent link are set in separate steps. Routing down to children
        // needs the list, and climbing needs the parent, so a new object in the tree should get
        // both.
        for (const auto& child : {pieA, pieB, panel, left, right}) child->SetParent(screen);
    }
    // Visibility of pieA, pieB, pieC (a grandchild), puzzleleft and bigpuzzleright.
    std::string Mask() const {
        // One digit per object in a fixed order, so "00111" means that pieA and pieB are hidden
        // while pieC and both puzzle buttons show.
        std::string mask;
        for (const auto& o : {pieA, pieB, pieC, left, right}) mask += o->Visible() ? '1' : '0';
        return mask;
    }
    void SetAllVisible(bool visible) {
        for (const auto& o : {pieA, pieB, pieC, left, right}) o->SetVisible(visible);
    }
    // The message is delivered as if from no child, and outside verify mode. The validity flag is
    // dropped, so tests judge a message by its effects.
    void Send(GameObject& to, const std::string& message) {
        bool isValid = true;
        to.HandleMessage(message, nullptr, false, isValid);
    }

    // Declared before the objects so that it is destroyed after them: members go in reverse order,
    // and the screen is given the plain address of this layer.
    RecordingReceiver layer;
    std::shared_ptr<GameObject> screen, pieA, pieB, panel, pieC, left, right;
};

TEST_F(MessagesTest, ShowingAndHidingRows) {
    // A row gives the visibility before the message, the message, the mask expected afterwards and
    // whether the layer must receive the message too.
    struct Case {
        bool startVisible;
        const char* message;
        const char* mask;
        bool passedUp;
    };
    // The show rows stop at the screen, even when no direct child matches, as with pieC. The hide
    // and turn-on or turn-off rows act on the children and then climb as well, and
    // "hideobj_nobody" climbs without changing anything.
    const Case cases[] = {
        {false, "showobj_pieA", "10000", false},      {false, "SHOWOBJ_PIEA", "10000", false},
        {false, "showobj_pieC", "00000", false},  // direct children only
        {false, "showname_puzzle", "00011", false},   {false, "showtype_piemenu", "11000", false},
        {true, "hidetype_piemenu", "00111", true},    {true, "hideobj_puzzleleft", "11101", true},
        {true, "hideobj_nobody", "11111", true},      {false, "turnontype_piemenu", "11000", true},
        {true, "turnofftype_piemenu", "00111", true},
    };
    for (const Case& c : cases) {
        // The objects, the layer's record and the global flag live on from row to row, so all
        // three are reset before the next message is sent.
        SetAllVisible(c.startVisible);
        layer.messages.clear();
        Globals().TypeJustShown = false;
        Send(*screen, c.message);
        EXPECT_EQ(Mask(), c.mask) << c.message;
        // A message that climbs must arrive exactly once and in its original spelling.
        const std::vector<std::string> up =
            c.passedUp ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(layer.messages, up) << c.message;
        // The flag belongs to "showtype" alone: "turnontype_piemenu" shows the same two objects
        // but must leave it false.
        EXPECT_EQ(Globals().TypeJustShown, std::string(c.message) == "showtype_piemenu") << c.message;
    }
}

TEST_F(MessagesTest, TurnOnAndOffTypeSwitchTheChildren) {
    Send(*screen, "turnontype_piemenu");
    EXPECT_TRUE(pieA->ObjectOn());
    EXPECT_TRUE(pieB->ObjectOn());
    // A button is not of the type named, so it must stay off.
    EXPECT_FALSE(left->ObjectOn());
    Send(*screen, "turnofftype_PIEMENU");
    EXPECT_FALSE(pieA->ObjectOn());
}

TEST_F(MessagesTest, ForwardingRowsDeliverTheRestWithTheSender) {
    auto rec1 = Make<MessageRecorder>("recorder", "rec1");
    // Again a type in other letters, to be reached by the same "totype_recorder" message as rec1.
    auto rec2 = Make<MessageRecorder>("Recorder", "rec2");
    screen->AddChildObject(rec1);
    screen->AddChildObject(rec2);

    // The first two words choose the receivers and are cut off, so "totype_recorder_shakeon"
    // arrives as "shakeon". The sender the receivers see is the screen that forwarded it.
    Send(*screen, "totype_recorder_shakeon");
    EXPECT_EQ(rec1->messages, std::vector<std::string>{"shakeon"});
    EXPECT_EQ(rec2->messages, std::vector<std::string>{"shakeon"});
    EXPECT_EQ(rec1->senders[0], screen.get());

    // The rest may contain underscores of its own and must arrive whole: "runstate_goodjob_now" is
    // three words but one message.
    Send(*screen, "toobj_rec2_runstate_goodjob_now");
    EXPECT_EQ(rec2->messages.back(), "runstate_goodjob_now");
    // Still the single message from before: "toobj" reaches the named child and not its neighbour
    // of the same type.
    EXPECT_EQ(rec1->messages.size(), 1u);

    // No child of that name (and not "doctor"): nothing, and nothing climbs.
    Send(*screen, "toobj_nobody_x");
    Send(*screen, "totype_nosuchtype_x");
    EXPECT_TRUE(layer.messages.empty());

    // The same delivery by type, called directly with the message first and the type second,
    // without composing a "totype" text.
    screen->NotifyChild("hello", "RECORDER");
    EXPECT_EQ(rec1->messages.back(), "hello");
    EXPECT_EQ(rec2->senders.back(), screen.get());
}

TEST_F(MessagesTest, MessagesNobodyKnowsClimbToTheLayer) {
    // Most of these are words the screen does not act on. The last is different: "removeobj" is a
    // command the screen can carry out, but with no child of that name the message climbs on.
    const char* cases[] = {"toscreen_screenprevious_showobj_puzzle", "cs_mainhall", "screenprevious",
                           "exitgame", "removeobj_nobody"};
    for (const char* message : cases) {
        layer.messages.clear();
        Send(*pieA, message);  // climbs through the screen
        EXPECT_EQ(layer.messages, std::vector<std::string>{message}) << message;
        // The sender is replaced at each step up. The message started at pieA, yet the layer sees
        // the screen as the one that passed it on.
        EXPECT_EQ(layer.senders.back(), screen.get()) << message;
    }
}

TEST_F(MessagesTest, ToobjDoctorFallsBackToTheGlobalGuide) {
    auto doctor = Load("\\Info\\Doctor\\doctorheader.txt");
    ASSERT_NE(doctor, nullptr);
    // The doctor is not a child of the screen, so the global table is the only way the message can
    // find him here.
    Globals().GlobalObjects.Add("doctor", doctor);
    Send(*screen, "toobj_doctor_runstate_goodjob");
    EXPECT_EQ(doctor->CurrentState(), "goodjob");
    // "runstate" puts the state it leaves on the stack, which is how the object can go back to
    // "default" later.
    EXPECT_EQ(doctor->StateStack(), std::vector<std::string>{"default"});
    EXPECT_TRUE(layer.messages.empty());
}

TEST_F(MessagesTest, MtpFromAChildReachesTheGuideOnTheScreen) {
    auto room = Load("\\Info\\Room\\roomheader.txt");
    ASSERT_NE(room, nullptr);
    room->SetParent(&layer);
    room->TurnOn();
    auto doll = *room->Children().Find("doll");
    auto doctor = *room->Children().Find("doctor");
    bool isValid = true;
    // The message goes up from the doll to the room, and the room sends it down again to the
    // doctor. Siblings reach each other through their parent this way, without the sender knowing
    // where the receiver is.
    doll->Interpret("mtp toobj_doctor_runstate_goodjob", false, isValid);
    EXPECT_EQ(doctor->CurrentState(), "goodjob");
    Tick(100);  // the two-frame animation has played: back to where it was
    EXPECT_EQ(doctor->CurrentState(), "default");
    // The room found the receiver among its children, so nothing went further up.
    EXPECT_TRUE(layer.messages.empty());
}

TEST_F(MessagesTest, EnqueuedStatesPlayLastFirst) {
    auto doctor = Load("\\Info\\Doctor\\doctorheader.txt");
    ASSERT_NE(doctor, nullptr);
    doctor->SetParent(&layer);
    doctor->TurnOn();
    // "start" empties the queue, the next three add a, b and c, and "run" begins playing. One
    // command is in mixed case to show that letter case does not matter here either.
    for (const char* m :
         {"enqueuestate_start", "enqueuestate_a", "enqueuestate_b", "EnqueueState_c", "enqueuestate_run"}) {
        Send(*doctor, m);
    }
    EXPECT_FALSE(Globals().PointerInputBlocked) << "the guide's talk never holds the pointer";
    // One message in all has reached the layer by now, so the five queue commands themselves did
    // not climb.
    EXPECT_EQ(layer.messages, std::vector<std::string>{"totype_puzzle_afterquestionquote1"});
    // The first entry is read before any time passes, because "run" enters the last queued state
    // at once. Each tick after that ends one state and uncovers the one queued before it: c, then
    // b, then a.
    std::vector<std::string> played{doctor->CurrentState()};
    Tick(100);
    played.push_back(doctor->CurrentState());
    Tick(100);
    played.push_back(doctor->CurrentState());
    EXPECT_EQ(played, (std::vector<std::string>{"c", "b", "a"}));
    // Only "start" empties the queue.
    EXPECT_EQ(doctor->EnqueuedStates().size(), 3u);
    Send(*doctor, "enqueuestate_start");
    EXPECT_TRUE(doctor->EnqueuedStates().empty());

    // "thenstate" puts a line after the one playing, before what that returns to.
    doctor->ProcessState("default");
    Send(*doctor, "runstate_c");
    Send(*doctor, "thenstate_a");
    played = {doctor->CurrentState()};
    for (int i = 0; i < 2; ++i) {
        Tick(100);
        played.push_back(doctor->CurrentState());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"c", "a", "default"}));
}

TEST_F(MessagesTest, StateScriptAndObjectRows) {
    auto walker = LoadWalker();
    ASSERT_NE(walker, nullptr);
    screen->AddChildObject(walker);
    walker->SetParent(screen);

    // The rows that follow share one walker, and each starts from the state the last one left, so
    // their order matters.
    Send(*walker, "processstate_still");
    EXPECT_EQ(walker->CurrentState(), "still");
    Send(*walker, "ChangeState_wave");
    EXPECT_EQ(walker->CurrentState(), "wave");
    // "changestate" replaces the state without remembering the old one, unlike "runstate" below,
    // which leaves "wave" on the stack.
    EXPECT_TRUE(walker->StateStack().empty());
    Send(*walker, "runstate_talk");
    EXPECT_EQ(walker->CurrentState(), "talk");
    EXPECT_EQ(walker->StateStack(), std::vector<std::string>{"wave"});

    // runscript runs the named script with the action "nothing".
    Send(*walker, "runscript_walkerscript");
    EXPECT_EQ(layer.messages, std::vector<std::string>{"walked"});

    auto cursor = MakeObject("button", "handcursor");
    Globals().GlobalObjects.Add("handcursor", cursor);
    Send(*screen, "addglobalobj_handcursor");
    // The screen gets the very object held in the global table, not a copy, so both refer to one
    // cursor.
    EXPECT_EQ(*screen->Children().Find("handcursor"), cursor);
    Send(*screen, "addglobalobj_nosuch");
    // Five children from the fixture, the walker and the cursor make 7. The unknown global name
    // added nothing.
    EXPECT_EQ(screen->Children().Count(), 7u);

    Send(*screen, "removeobj_pieA");
    EXPECT_FALSE(screen->Children().Contains("pieA"));
    // "removeobj" takes the child out of the list but does not release it. The fixture still holds
    // pieA, which is why it can be asked here.
    EXPECT_FALSE(pieA->IsReleased());
}

TEST_F(MessagesTest, UserActionRunsTheScriptAsIfThePointerActed) {
    auto doll = Load("\\Info\\Doll\\dollheader.txt");
    ASSERT_NE(doll, nullptr);
    doll->SetParent(&layer);
    Send(*doll, "useraction_mouseclick");
    // The action text is used as given, so a message can name a region by putting it in front:
    // "headmouseclick" is what a click on the head would produce.
    Send(*doll, "useraction_headmouseclick");
    doll->SetVisible(false);  // an invisible object acts as if the pointer missed it
    Send(*doll, "useraction_mouseclick");
    EXPECT_EQ(layer.messages, (std::vector<std::string>{"heard_plain", "heard_head", "heard_missed"}));
}

TEST_F(MessagesTest, SubscriptLinesRunInPlace) {
    auto doll = Load("\\Info\\Doll\\dollheader.txt");
    ASSERT_NE(doll, nullptr);
    doll->SetParent(&layer);
    Send(*doll, "runscript_dollextra");
    // The order is the point: the two parts must reach the layer in the order of the script text,
    // with the lines of the inner script run where they stand.
    EXPECT_EQ(layer.messages, (std::vector<std::string>{"part_one", "part_two"}));
}

TEST_F(MessagesTest, AMessageWithoutItsArgumentIsReportedAndIgnored) {
    SetAllVisible(false);
    // Both commands need a second word. Each adds one data error, changes nothing and does not
    // climb, although messages with unknown words do.
    Send(*screen, "showobj");
    Send(*screen, "runstate");
    EXPECT_EQ(Mask(), "00000");
    EXPECT_EQ(dataErrors.size(), 2u);
    EXPECT_TRUE(layer.messages.empty());
    // An empty message and one made of separators alone contain no words at all. They are ignored
    // silently, so the error count stays at 2.
    Send(*screen, "");
    Send(*screen, "___");
    EXPECT_EQ(dataErrors.size(), 2u);
}

TEST_F(MessagesTest, GotHitStartsTheHitAnimationOfEveryLayer) {
    auto walker = LoadWalker();
    ASSERT_NE(walker, nullptr);
    PuzzlePieceMemento piece;
    piece.AddLayer("layer");
    // A layer name without a matching frame must not disturb the walk over the others.
    piece.AddLayer("nosuchframe");
    walker->SetPuzzlePieceInfo(piece);
    Send(*walker, "gothit");
    EXPECT_TRUE(walker->QueryFrameState("layer")->processingFrame);
    // f1 is a frame of the walker but not one of the piece's layers, so the hit leaves it still.
    EXPECT_FALSE(walker->QueryFrameState("f1")->processingFrame);
}

// A critter with states for two bodies; its part names are read back from its layers.
class CritterTest : public MessagesTest {
  protected:
    void SetUp() override {
        MessagesTest::SetUp();
        critter = MakeObject("critterobject", "critter");
        // A state is needed for each body name that can be picked, plus "default", which the
        // critter falls back to when no body is picked.
        for (const char* s : {"default", "fat", "thin"}) AddState(*critter, s);
        GameGlobals& g = Globals();
        // Necks and glasses have equally long lists with matching digits, so that the test below
        // can compare which position was picked from each. Hairs stay empty to show that an empty
        // list adds no layer.
        g.CritterBodies = {"fat", "thin"};
        g.CritterNecks = {"n1", "n2", "n3"};
        g.CritterGlasses = {"g1", "g2", "g3"};
        g.CritterHairs = {};
    }
    // Returns the layer names in stored order, which the tests rely on to check that necks come
    // first.
    std::vector<std::string> Layers() const {
        std::vector<std::string> names;
        for (const variable& v : critter->PuzzlePieceInfo()->m_ptrLayers) names.push_back(v.m_strName);
        return names;
    }
    std::shared_ptr<GameObject> critter;
};

TEST_F(CritterTest, LoadCritterComposesABodyAndLayersInOrder) {
    std::set<std::string> bodies;
    int sameIndex = 0;
    for (uint32_t t = 0; t < 60; ++t) {
        // The clock moves on by 37 for each critter, from 1000 to 3183 in the last of the 60
        // rounds, so no two are loaded at the same time.
        clock.Set(1000 + 37 * t);
        Send(*critter, "loadcritter");
        bodies.insert(critter->CurrentState());
        const auto layers = Layers();
        // At most a neck and a pair of glasses, since there are no hairs. Fewer are accepted,
        // because a pick may come out as nothing.
        ASSERT_LE(layers.size(), 2u);
        std::string neck, glasses;
        for (const std::string& layer : layers) {
            // A neck always comes before glasses; hairs has no names, so never a hair.
            EXPECT_TRUE(layer[0] == 'n' || layer[0] == 'g') << layer;
            if (layer[0] == 'n') {
                EXPECT_TRUE(glasses.empty());
                neck = layer;
            } else {
                glasses = layer;
            }
        }
        // The second character is the position in the list: "n2" with "g2" counts as the same,
        // "n2" with "g3" does not.
        if (!neck.empty() && !glasses.empty() && neck[1] == glasses[1]) ++sameIndex;
    }
    // "default" is not in the list of bodies, so finding it here shows that a body pick can also
    // give nothing. All three outcomes must turn up within the 60 rounds.
    EXPECT_EQ(bodies, (std::set<std::string>{"default", "fat", "thin"}));
    // The picks of one critter are not all the same draw.
    EXPECT_LT(sameIndex, 40);
}

TEST_F(CritterTest, PicksAreReproducibleAndEmptyListsGiveNothing) {
    clock.Set(5000);
    SeedRandom(11);
    Send(*critter, "loadcritter");
    const std::string state = critter->CurrentState();
    const auto layers = Layers();
    // The same seed at the same clock time must repeat both the body and the layers, so loading a
    // critter may depend on nothing else that changes between the two calls.
    SeedRandom(11);
    Send(*critter, "loadcritter");
    EXPECT_EQ(critter->CurrentState(), state);
    EXPECT_EQ(Layers(), layers);

    GameGlobals& g = Globals();
    g.CritterBodies.clear();
    g.CritterNecks.clear();
    // The name "nothing" stands for no layer, so this list has an entry and still adds none.
    g.CritterGlasses = {"nothing"};
    // Starts away from "default", so that finding "default" afterwards proves the load itself set
    // it.
    critter->ProcessState("fat");
    Send(*critter, "loadcritter");
    EXPECT_EQ(critter->CurrentState(), "default");
    EXPECT_TRUE(Layers().empty());
}

// Adds a second small tree, the layer over room over pen. Statements are interpreted by the pen,
// and a message it does not know climbs through the room to the layer, where it can be read.
class InterpretTest : public MessagesTest {
  protected:
    void SetUp() override {
        MessagesTest::SetUp();
        room = MakeObject("overlay", "room");
        room->SetParent(&layer);
        pen = MakeObject("button", "pentool");
        room->AddChildObject(pen);
        pen->SetParent(room);
        for (const char* s : {"default", "better1", "better1-highlight"}) AddState(*pen, s);
        // State and region are fixed here because several tokens are replaced by them: "better1"
        // and "head" show up in the expected messages.
        pen->ProcessState("better1");
        pen->SetCurrentRegion("head");
    }
    // Runs one statement on the pen and returns the last message that reached the layer. The
    // record is cleared first, so "(nothing)" means that this statement sent none.
    std::string Said(const std::string& statement) {
        layer.messages.clear();
        bool isValid = true;
        pen->Interpret(statement, false, isValid);
        return layer.messages.empty() ? std::string("(nothing)") : layer.messages.back();
    }
    std::shared_ptr<GameObject> room, pen;
};

TEST_F(InterpretTest, TokensInWordOneAreSubstituted) {
    struct Case {
        const char* statement;
        const char* message;
    };
    // Different tokens in one word are both replaced, but a repeated token only the first time.
    // The root name and the object name share one turn: after "pentool" has given "pen", a later
    // <objectname> stays as text. Only the word right after the command is sent, and extra spaces
    // between words do not count.
    const Case cases[] = {
        {"mtp say_<rootobjectname>", "say_pen"},
        {"mtp say_<objectname>", "say_pentool"},
        {"MTP say_<ObjectName>", "say_pentool"},
        {"mtp say_<parentobjectname>", "say_room"},
        {"mtp say_<objecttype>", "say_button"},
        {"mtp say_<currentregion>", "say_head"},
        {"mtp say_<currentstate>", "say_better1"},
        {"mtp say_<incrementstate>", "say_better2"},
        {"mtp say_<objectname>_<objecttype>", "say_pentool_button"},
        {"mtp say_<objectname>_<objectname>", "say_pentool_<objectname>"},
        {"mtp say_<rootobjectname>_<objectname>", "say_pen_<objectname>"},
        {"mtp   say_<objectname>   <objectname>", "say_pentool"},
        {"mtp", "(nothing)"},
        {"bogus say_x", "(nothing)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Said(c.statement), c.message) << c.statement;

    // The root of a state is the part before the hyphen, so "better1-highlight" gives "better1".
    pen->ProcessState("better1-highlight");
    EXPECT_EQ(Said("mtp say_<currentrootstate>"), "say_better1");
    // "default" has no number to count up, and the next state after it is "better1".
    pen->ProcessState("default");
    EXPECT_EQ(Said("mtp say_<incrementstate>"), "say_better1");
    // Without a game object for a parent the token stays.
    pen->SetParent(&layer);
    EXPECT_EQ(Said("mtp say_<parentobjectname>"), "say_<parentobjectname>");
}

TEST_F(InterpretTest, CommandsInAnyLetterCase) {
    bool isValid = true;
    pen->Interpret("CHANGE default", false, isValid);
    EXPECT_EQ(pen->CurrentState(), "default");
    pen->Interpret("RunState better1", false, isValid);
    EXPECT_EQ(pen->CurrentState(), "better1");
    // Only "default" is on the stack. Had "CHANGE" remembered the state it left, "better1" would
    // be there as well.
    EXPECT_EQ(pen->StateStack(), std::vector<std::string>{"default"});

    auto song = AddSound(*pen, "song");
    pen->Interpret("RUNSOUND song", false, isValid);
    EXPECT_EQ(song->plays, 1);
    EXPECT_EQ(pen->PlayingSound(), "song");

    room->AddChildObject(MakeObject("piemenu", "menu"));
    (*room->Children().Find("menu"))->SetVisible(false);
    // A statement with underscores and no "mtp" in front is handled by the object itself as a
    // message, so the room shows its own child.
    room->Interpret("ShowType_PieMenu", false, isValid);
    EXPECT_TRUE((*room->Children().Find("menu"))->Visible());

    auto chooser = Make<MessageRecorder>("button", "chooser");
    chooser->Interpret("selecteditem_start", false, isValid);
    chooser->Interpret("Choose_it", false, isValid);
    // Such messages arrive with their letter case untouched, although commands are matched in any
    // case.
    EXPECT_EQ(chooser->messages, (std::vector<std::string>{"selecteditem_start", "Choose_it"}));
}

// The hook below writes here, so the test can see which name it was given.
std::string g_questionSound;
void RecordQuestionSound(const std::string& name) {
    g_questionSound = name;
}

TEST_F(InterpretTest, PuzzleStateSoundsGoToTheQuestionTableHook) {
    bool isValid = true;
    PuzzlePieceMemento piece;
    piece.m_strState = "question7";
    pen->SetPuzzlePieceInfo(piece);
    // The statement must be harmless while no hook is set. The record is cleared after it, so the
    // check below sees only the call made with the hook in place.
    pen->Interpret("runsound <puzzlestate>", false, isValid);  // no hook yet: nothing
    g_questionSound.clear();
    Globals().PlayQuestionTableSound = RecordQuestionSound;
    pen->Interpret("runsound <PuzzleState>", false, isValid);
    // The token is replaced by the state of the puzzle piece, and the name goes to the hook. The
    // pen has no such sound and must not count as playing one.
    EXPECT_EQ(g_questionSound, "question7");
    EXPECT_TRUE(pen->PlayingSound().empty());
}

// A screen that releases a child for good when asked, as concrete screens do.
class ReleasingScreen : public ConcreteGameObject {
  public:
    // Handles "dropobj" with exactly one name and leaves every other message to the base class. A
    // "dropobj" for an unknown child is swallowed too: it does not climb.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override {
        const std::vector<std::string> words = SplitNonEmpty(message, '_');
        if (words.size() == 2 && words[0] == "dropobj") {
            if (auto* found = Children().Find(words[1])) {
                // A strong reference of its own keeps the child alive through TurnOff, Release and
                // the removal, even when the list held the last other one. It also replaces
                // "found", which points into the list that is about to change.
                std::shared_ptr<GameObject> dropped = *found;
                dropped->TurnOff();
                // The qualified name calls GameObject's own Release directly, past any override.
                dropped->GameObject::Release(true);
                Children().Remove(words[1]);
            }
            return;
        }
        GameObject::HandleMessage(message, child, verifyMode, isValid);
    }
};

class ReentrancyTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        screen = Make<ReleasingScreen>("hall", "screen");
        screen->SetParent(&layer);
        for (const char* name : {"a", "b", "c"}) {
            auto button = MakeObject("button", name);
            // The state names "go" as its script, so a pointer event on the button runs it. The
            // scripts themselves are added after the loop.
            AddState(*button, "default", "go");
            button->ProcessState("default");
            screen->AddChildObject(button);
            button->SetParent(screen);
        }
        // "a" removes its sibling "b", then has itself released, then would speak.
        auto a = *screen->Children().Find("a");
        AddScript(*a, "go", {"begin", "mtp removeobj_b", "mtp dropobj_a", "mtp said_a", "end"});
        AddScript(**screen->Children().Find("b"), "go", {"mtp said_b"});
        AddScript(**screen->Children().Find("c"), "go", {"mtp said_c"});
        // Kept as weak references, because a strong one would keep the buttons alive and the tests
        // could not see that they were destroyed. The local strong reference ends with SetUp.
        a_ = a;
        b_ = *screen->Children().Find("b");
    }
    RecordingReceiver layer;
    std::shared_ptr<GameObject> screen;
    std::weak_ptr<GameObject> a_, b_;
};

TEST_F(ReentrancyTest, APointerEventSurvivesScriptsThatReleaseSiblingsAndThemselves) {
    // The walk starts with a, whose script takes b and then a itself out of the list being walked.
    // It must skip b, drop the rest of a's script and still reach c, so only "said_c" is heard.
    screen->UpdateGameObject(10, 10, "mouseover");
    EXPECT_EQ(layer.messages, std::vector<std::string>{"said_c"});
    EXPECT_EQ(screen->Children().Count(), 1u);
    // Nothing holds them any more.
    EXPECT_TRUE(a_.expired());
    EXPECT_TRUE(b_.expired());
}

TEST_F(ReentrancyTest, AMessageWalkSurvivesTheSame) {
    bool isValid = true;
    // The same scripts, started by a message forwarded to each button, so the walk over children
    // by type has to survive the same changes.
    screen->HandleMessage("totype_button_runscript_go", nullptr, false, isValid);
    EXPECT_EQ(layer.messages, std::vector<std::string>{"said_c"});
    EXPECT_TRUE(a_.expired());
    EXPECT_TRUE(b_.expired());
}

}  // namespace
}  // namespace zg::test
