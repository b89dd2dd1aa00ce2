// The screen keeper: the screen list, the cache of five with its eviction rule, the memento
// store, and the saved game written and read back, also when a save fails or the file is damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/screen_keeper.h"
#include "screens_fixture.h"
#include "support/failing_calls.h"

namespace zg::test {
namespace {

// Drives a screen keeper over a copy of the fixture game and checks what its cache, memento store
// and saved game hold after each step. Nobody swallows the messages, as the keeper takes a
// receiver at start-up. Fetching a screen fills the cache, freeing one only marks it for eviction,
// and mementos carry state from an evicted object or a saved file to the object loaded next. Tests
// that read a saved game back start a second keeper, whose store is empty until it loads the file.
class Nobody final : public MessageReceiver {
  public:
    void HandleMessage(const std::string&, GameObject*, bool, bool&) override {}
};

class ScreenKeeperTest : public ScreensTest {
  protected:
    // The base goes first: it copies the game folder and installs the services that the keeper
    // needs to read its list.
    void SetUp() override {
        ScreensTest::SetUp();
        keeper.InitializeScreenKeeper("\\Info\\screens.txt", &receiver, 0);
    }
    // The reverse of SetUp: the keeper lets its screens go while the globals, the services and the
    // game folder still exist, since the base class takes all of them down.
    void TearDown() override {
        keeper.Release();
        ScreensTest::TearDown();
    }
    // Names in the cache's own order, which is the order of loading. Fetching a cached screen
    // again does not move it, so tests can compare whole lists.
    std::vector<std::string> CacheNames() const {
        std::vector<std::string> names;
        for (const ScreenCacheEntry& e : keeper.Cache()) names.push_back(e.m_ptrGameObject->ObjectName());
        return names;
    }
    // Ages in the same order as CacheNames, one per entry, so position i in both lists speaks of
    // the same screen.
    std::vector<int> CacheAges() const {
        std::vector<int> ages;
        for (const ScreenCacheEntry& e : keeper.Cache()) ages.push_back(e.m_nTimeStamp);
        return ages;
    }
    // Null when the screen is null or has no such child. Callers use the result unchecked, so call
    // it only with fixture screens that have a lever.
    std::shared_ptr<GameObject> Lever(const std::shared_ptr<GameObject>& screen) {
        return ChildOf(screen, "lever");
    }

    // Declared before the keeper, which is given its address: members are destroyed in reverse
    // order, so the receiver outlives the keeper.
    Nobody receiver;
    ScreenKeeper keeper;
};

TEST_F(ScreenKeeperTest, TheListHoldsEveryScreenWhoseHeaderExists) {
    // A listed screen counts only if its header file was found, so the missing one is not among
    // the 13.
    EXPECT_EQ(keeper.ScreenList().Count(), 13u);
    EXPECT_TRUE(keeper.DoesScreenExist("HALL1"));
    EXPECT_TRUE(keeper.DoesScreenExist("cursors"));
    EXPECT_FALSE(keeper.DoesScreenExist("missing"));
    EXPECT_EQ(keeper.ScreenList().Find("hall1")->m_strScreenFilePath,
              "\\Info\\Screens\\Hall1\\hall1header.txt");
    // The missing header was said in a box and reported with the list's file and line.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("missingheader.txt"), std::string::npos);
    ASSERT_EQ(dataErrors.size(), 1u);
    EXPECT_NE(dataErrors[0].find("screens.txt:4"), std::string::npos) << dataErrors[0];

    const std::vector<std::string> names = keeper.EnumerateScreens();
    // Two fewer than the 13 in the list: cursors and tools are held as screens but are not offered
    // here.
    EXPECT_EQ(names.size(), 11u);
    EXPECT_EQ(names.front(), "introscreen");
    EXPECT_EQ(names[1], "hall1") << "cursors is left out";
    EXPECT_EQ(std::count(names.begin(), names.end(), "tools"), 0);
}

TEST_F(ScreenKeeperTest, FetchingAgesEveryEntryAndRestartsTheFetchedOne) {
    auto intro = keeper.GetScreen("introscreen");
    keeper.GetScreen("hall1");
    keeper.GetScreen("hall2");
    // A newly loaded screen enters at 0 after the others have aged by one, so three loads give 2,
    // 1, 0.
    EXPECT_EQ(CacheAges(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(keeper.GetScreen("IntroScreen"), intro) << "the cached object, found ignoring case";
    EXPECT_EQ(keeper.GetScreen("introscreen"), intro);
    // A hit restarts the entry and then ages it with the rest, so it ends at 1, not 0. From 2, 1,
    // 0 the first hit on introscreen gives 1, 2, 1 and the second 1, 3, 2.
    EXPECT_EQ(CacheAges(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(keeper.GetScreen("nowhere"), nullptr);
    EXPECT_EQ(CacheAges(), (std::vector<int>{2, 4, 3})) << "a miss ages the cache too";
}

TEST_F(ScreenKeeperTest, EvictionTakesTheOldestScreenMarkedFree) {
    struct Case {
        const char* name;
        // Run in order on a fresh cache. A "free" step needs its screen to be in the cache at that
        // point, otherwise the case stops the test.
        std::vector<std::string> steps;  // "get <screen>" or "free <screen>"
        std::vector<std::string> cache;
    };
    const std::vector<std::string> five = {"get introscreen", "get hall1", "get hall2", "get galaxyhall",
                                           "get traineehall"};
    // Appends a case's own steps to the five loads that fill the cache, so the next new screen has
    // to evict something or make the cache grow.
    const auto with = [&five](std::vector<std::string> more) {
        std::vector<std::string> steps = five;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    // After the five loads the ages are introscreen 4, hall1 3, hall2 2, galaxyhall 1, traineehall
    // 0. Freeing hall2 and then hall1 therefore evicts hall1: age decides, not the order of
    // freeing. In the equal-ages case the second fetch of hall1 leaves hall1 and hall2 both at 1,
    // and two more loads bring both to 3, so position breaks the tie.
    const Case cases[] = {
        {"nothing free: the cache grows",
         with({"get reminderscreen1"}),
         {"introscreen", "hall1", "hall2", "galaxyhall", "traineehall", "reminderscreen1"}},
        {"the oldest free screen goes",
         with({"free hall2", "free hall1", "get reminderscreen1"}),
         {"introscreen", "hall2", "galaxyhall", "traineehall", "reminderscreen1"}},
        {"a younger free screen goes when the older are not free",
         with({"free traineehall", "get reminderscreen1"}),
         {"introscreen", "hall1", "hall2", "galaxyhall", "reminderscreen1"}},
        {"equal ages: the earlier entry goes",
         {"get introscreen", "get hall1", "get hall2", "get hall1", "get galaxyhall", "get traineehall",
          "free hall2", "free hall1", "get reminderscreen1"},
         {"introscreen", "hall2", "galaxyhall", "traineehall", "reminderscreen1"}},
        {"fetching again takes the mark away",
         with({"free hall1", "get hall1", "get reminderscreen1"}),
         {"introscreen", "hall1", "hall2", "galaxyhall", "traineehall", "reminderscreen1"}},
        {"the cursor screen stays, even free and oldest",
         {"get cursors", "get hall1", "get hall2", "get galaxyhall", "get traineehall", "free cursors",
          "free hall2", "get reminderscreen1"},
         {"cursors", "hall1", "galaxyhall", "traineehall", "reminderscreen1"}},
        {"only the cursor screen and tools free: the cache grows",
         {"get cursors", "get tools", "get hall1", "get hall2", "get galaxyhall", "free cursors",
          "free tools", "get reminderscreen1"},
         {"cursors", "tools", "hall1", "hall2", "galaxyhall", "reminderscreen1"}},
        {"below five nothing goes",
         {"get introscreen", "get hall1", "free introscreen", "get hall2"},
         {"introscreen", "hall1", "hall2"}},
        {"puzzle, tutorial and subgame screens are never cached",
         {"get puzzleroom", "get tutorialroom", "get catchgame", "get puzzleroom"},
         {}},
    };
    for (const Case& c : cases) {
        // Each case needs an empty cache with ages starting over, so the keeper is released and
        // started again on the same list.
        keeper.Release();
        keeper.InitializeScreenKeeper("\\Info\\screens.txt", &receiver, 0);
        for (const std::string& step : c.steps) {
            // The screen name is what follows the first space: in "free hall2" the space is at 4,
            // so the name starts at 5.
            const std::string name = step.substr(step.find(' ') + 1);
            if (step.rfind("get ", 0) == 0) {
                ASSERT_NE(keeper.GetScreen(name), nullptr) << c.name << ": " << step;
            } else {
                // Looks the screen up in the cache rather than through GetScreen, which would age
                // the entries and take a free mark away again.
                const ScreenCacheEntry* entry = keeper.Cache().Find(name);
                ASSERT_NE(entry, nullptr) << c.name << ": " << step;
                keeper.FreeToReleaseScreen(entry->m_ptrGameObject.get());
            }
        }
        EXPECT_EQ(CacheNames(), c.cache) << c.name;
    }
}

TEST_F(ScreenKeeperTest, AnEvictedScreenComesBackInTheStateItLeftIn) {
    auto hall1 = keeper.GetScreen("hall1");
    Lever(hall1)->ProcessState("pressed");
    Lever(hall1)->SetXpos(77);
    keeper.FreeToReleaseScreen(hall1.get());
    // The first four fill the cache to five beside hall1. The fifth needs room, and hall1 is the
    // only screen marked free.
    for (const char* name : {"hall2", "galaxyhall", "traineehall", "introscreen", "reminderscreen1"}) {
        keeper.GetScreen(name);
    }
    EXPECT_FALSE(keeper.Cache().Contains("hall1"));
    // The test's own pointer keeps the evicted object alive, so its state can still be read. It
    // also keeps the address taken, so the comparison with the reloaded screen below cannot match
    // by chance.
    EXPECT_TRUE(hall1->IsReleased());
    ASSERT_NE(keeper.FindMemento("hall1"), nullptr);

    auto again = keeper.GetScreen("hall1");
    ASSERT_NE(again, hall1);
    EXPECT_EQ(Lever(again)->CurrentState(), "pressed");
    EXPECT_EQ(Lever(again)->xpos(), 77);
}

TEST_F(ScreenKeeperTest, OnlyGalaxyScreensAreStoredBySaveScreenAndEveryFetchRestoresTheStore) {
    auto hall1 = keeper.GetScreen("hall1");
    auto galaxy = keeper.GetScreen("galaxyhall");
    keeper.SaveGame("userdata.txt");  // stores both as they are: levers up
    // Both levers change after the store was filled and both screens go through SaveScreen, so a
    // difference in the fetches below comes from the kind of screen alone.
    for (const auto& screen : {hall1, galaxy}) {
        Lever(screen)->ProcessState("pressed");
        keeper.SaveScreen(screen.get());
    }
    // Both screens are still cached here: even a hit puts the stored memento back onto the object,
    // and changes that were not stored are lost.
    EXPECT_EQ(Lever(keeper.GetScreen("hall1"))->CurrentState(), "default") << "set back to its stored state";
    EXPECT_EQ(Lever(keeper.GetScreen("galaxyhall"))->CurrentState(), "pressed") << "stored when saved";
}

TEST_F(ScreenKeeperTest, APuzzleScreenIsLoadedAfreshWithItsStoredMementoEachTime) {
    auto memento = std::make_shared<GameObjectMemento>();
    memento->m_strObjectName = "puzzleroom";
    memento->m_strCurrentState = "default";
    auto lever = std::make_shared<GameObjectMemento>();
    lever->m_strObjectName = "lever";
    lever->m_strCurrentState = "pressed";
    lever->m_nCurrentX = 12;
    // Children are stored under their object name, which is how the lever's part finds its way to
    // the lever of the loaded screen.
    memento->m_ptrMementoChildren.Add("lever", lever);
    keeper.StoreMemento(memento);

    auto first = keeper.GetScreen("puzzleroom");
    auto second = keeper.GetScreen("puzzleroom");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // Both objects must show the stored values: applying a memento does not use it up.
    for (const auto& screen : {first, second}) {
        EXPECT_EQ(Lever(screen)->CurrentState(), "pressed");
        EXPECT_EQ(Lever(screen)->xpos(), 12);
    }
    keeper.SaveScreen(first.get());
    keeper.FreeToReleaseScreen(first.get());
    keeper.ReleaseScreen(first.get());
    EXPECT_FALSE(first->IsReleased()) << "an uncached screen is none of the keeper's business";
}

TEST_F(ScreenKeeperTest, TheSavedGameRoundTripsThroughItsFile) {
    EXPECT_TRUE(keeper.SaveGame("userdata.txt"));
    // The outer begin and end are written even with nothing between them, and lines end in CR LF.
    EXPECT_EQ(ReadText("userdata.txt"), "begin\r\nend\r\n") << "empty cache, empty store";

    auto hall1 = keeper.GetScreen("hall1");
    Lever(hall1)->ProcessState("pressed");
    Lever(hall1)->SetVisible(false);
    ChildOf(hall1, "patient1")->SetYpos(-3);
    keeper.GetScreen("hall2");
    ASSERT_TRUE(keeper.SaveGame("userdata.txt"));
    const std::string text = ReadText("userdata.txt");
    // A block holds name, state, x, y and visibility, then the children's blocks, then its end.
    // The blank line after hall1 is the screen's own empty state, which still takes a line so that
    // the later fields keep their places.
    EXPECT_EQ(text.rfind("begin\r\nbegin\r\nhall1\r\n\r\n0\r\n0\r\nTrue\r\nbegin\r\nlever\r\npressed\r\n"
                         "100\r\n100\r\nFalse\r\nend\r\n",
                         0),
              0u)
        << text;

    ScreenKeeper other;
    other.InitializeScreenKeeper("\\Info\\screens.txt", &receiver, 0);
    other.LoadGame("userdata.txt");
    ASSERT_EQ(other.Mementos().Count(), 2u);
    // KeyAt counts from 1, so this is the first record in the file's order.
    EXPECT_EQ(other.Mementos().KeyAt(1), "hall1");
    std::vector<std::string> written, reread;
    keeper.FindMemento("hall1")->SaveToFile(written);
    other.FindMemento("hall1")->SaveToFile(reread);
    // Comparing the written lines covers the whole tree of children at once, not just the fields
    // changed above.
    EXPECT_EQ(reread, written);

    auto restored = other.GetScreen("hall1");
    EXPECT_EQ(Lever(restored)->CurrentState(), "pressed");
    EXPECT_FALSE(Lever(restored)->Visible());
    EXPECT_EQ(ChildOf(restored, "patient1")->ypos(), -3);
    other.Release();
    EXPECT_TRUE(EventLogText().empty()) << EventLogText();
}

TEST_F(ScreenKeeperTest, AFailedSaveLeavesThePreviousSavedGameAsItWas) {
    TellWriteFailuresToEventLog();
    WriteText("userdata.txt", "begin\r\nend\r\n");
    Lever(keeper.GetScreen("hall1"))->ProcessState("pressed");
    // The disk is full: every call of the save fails in turn with ENOSPC.
    for (const auto& fault : EveryFault([&] { keeper.SaveGame("userdata.txt"); }, ENOSPC)) {
        SCOPED_TRACE(std::string(CallName(fault.call)) + " #" + std::to_string(fault.nth));
        // Put back every round, because a round in which only the folder's sync failed has already
        // replaced the file with the new game.
        WriteText("userdata.txt", "begin\r\nend\r\n");
        bool saved = false;
        {
            // The fault is confined to this block, so the checks below read the files outside it.
            FailingCalls full(fault);
            saved = keeper.SaveGame("userdata.txt");
        }
        if (saved) continue;  // only the folder's sync failed: the new game is in place
        EXPECT_EQ(ReadText("userdata.txt"), "begin\r\nend\r\n");
        EXPECT_NE(EventLogText().find(std::string(CallName(fault.call)) + " failed: No space left on device"),
                  std::string::npos)
            << EventLogText();
    }

    // Killed between the write and the rename: the next start reads the earlier saved game,
    // and its first save clears the temporary the killed one left.
    WriteText("userdata.txt", "begin\r\nend\r\n");
    {
        // The first rename throws Killed instead of returning, so no clean-up after it in the save
        // gets to run, as in a process that dies there.
        FailingCalls killed({Call::Rename, 1, 0, true});
        EXPECT_THROW(keeper.SaveGame("userdata.txt"), Killed);
    }
    // The temporary's name ends in the process id. The next keeper runs in this same process, so
    // its save meets exactly this name.
    const fs::path leftover = Real("userdata.txt.tmp" + std::to_string(::getpid()));
    EXPECT_TRUE(fs::exists(leftover));
    ScreenKeeper next;
    next.InitializeScreenKeeper("\\Info\\screens.txt", &receiver, 0);
    next.LoadGame("userdata.txt");
    // The new game would have held hall1, so an empty store shows that the earlier file was the
    // one read.
    EXPECT_EQ(next.Mementos().Count(), 0u) << "the earlier, empty saved game";
    EXPECT_TRUE(next.SaveGame("userdata.txt"));
    EXPECT_FALSE(fs::exists(leftover));
    next.Release();

    // The target itself is a folder: the rename fails and the folder stays.
    fs::remove(Real("userdata.txt"));
    // The folder is given something inside, so the check below also shows that its content was
    // left alone.
    fs::create_directories(Real("userdata.txt/inside"));
    EXPECT_FALSE(keeper.SaveGame("userdata.txt"));
    EXPECT_TRUE(fs::is_directory(Real("userdata.txt/inside")));
    EXPECT_NE(EventLogText().find("rename failed: Is a directory"), std::string::npos) << EventLogText();
    SetWriteFailureReporter({});
}

TEST_F(ScreenKeeperTest, ADamagedSavedGameIsReadAsFarAsItIsSound) {
    const std::string hall1 =
        "begin\nhall1\ndefault\n0\n0\nTrue\nbegin\nlever\npressed\n1\n2\nTrue\nend\nend\n";
    const std::string hall2 = "begin\nhall2\ndefault\n5\n6\nFalse\nend\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> stored;
        std::string logged;  // "" when nothing is said
    };
    const Case cases[] = {
        {"sound", "begin\n" + hall1 + hall2 + "end\n", {"hall1", "hall2"}, ""},
        {"no final end",
         "begin\n" + hall1 + hall2,
         {"hall1", "hall2"},
         ":22: the file ends before its final"},
        {"cut inside the second block", "begin\n" + hall1 + "begin\nhall2\ndefault\n5", {"hall1"}, ":19: "},
        {"cut inside a child", "begin\n" + hall1.substr(0, hall1.find("pressed")), {"hall1"}, ":9: "},
        {"bad number",
         "begin\n" + hall1 + "begin\nhall2\ndefault\nfive\n6\nTrue\nend\nend\n",
         {"hall1"},
         ":19: the x position \"five\""},
        {"stray line", "begin\n" + hall1 + "hello\n" + hall2 + "end\n", {"hall1"}, ":16: \"hello\""},
        {"not a saved game", "hello\n" + hall1 + "end\n", {}, ":1: "},
        {"empty", "", {}, ":1: "},
        {"two records of one screen",
         "begin\n" + hall2 + hall1 + hall2 + "end\n",
         {"hall1", "hall2"},
         ":23: a second record of \"hall2\" replaces the first"},
    };
    for (const Case& c : cases) {
        WriteText("userdata.txt", c.text);
        eventLog->Initialize("general", "general.txt", nullptr, 10);  // empties the log
        ScreenKeeper other;
        other.InitializeScreenKeeper("\\Info\\screens.txt", &receiver, 0);
        other.LoadGame("userdata.txt");
        std::vector<std::string> stored;
        // Keys are read by position, from 1 up to and including Count, so the order of the records
        // is checked too.
        for (size_t i = 1; i <= other.Mementos().Count(); ++i) stored.push_back(other.Mementos().KeyAt(i));
        EXPECT_EQ(stored, c.stored) << c.name;
        const std::string log = EventLogText();
        if (c.logged.empty()) {
            EXPECT_TRUE(log.empty()) << c.name << ": " << log;
        } else {
            // The file's real path, where a parent would look for it.
            EXPECT_NE(log.find((root / "userdata.txt").string() + c.logged), std::string::npos)
                << c.name << ": " << log;
        }
    }
    // A damaged block's sound part is kept: the lever line was lost, the screen's own lines not.
    WriteText("userdata.txt", "begin\n" + hall1.substr(0, hall1.find("pressed")));
    ScreenKeeper other;
    other.InitializeScreenKeeper("\\Info\\screens.txt", &receiver, 0);
    other.LoadGame("userdata.txt");
    ASSERT_NE(other.FindMemento("hall1"), nullptr);
    // The child broke off after its name, so it is dropped whole instead of being stored half
    // filled.
    EXPECT_EQ(other.FindMemento("hall1")->m_ptrMementoChildren.Count(), 0u);
}

TEST_F(ScreenKeeperTest, NoSavedGameIsNoError) {
    // A first start has no file yet: loading leaves the store empty and writes nothing to the
    // event log.
    keeper.LoadGame("userdata.txt");
    EXPECT_TRUE(keeper.Mementos().Empty());
    EXPECT_TRUE(EventLogText().empty());
}

}  // namespace
}  // namespace zg::test
