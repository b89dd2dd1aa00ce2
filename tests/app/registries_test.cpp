// The start-up loaders of the global registries, on the fixture folder tests/fixtures/app.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/registries.h"
#include "app/tables_fixture.h"
#include "engine/game_object.h"
#include "engine/puzzle_piece_memento.h"
#include "engine/script_state.h"
#include "sound/media_sound_state.h"

namespace zg {
namespace {

using test::TablesTest;

// Calls the start-up loaders and then reads the global registries they filled, either from the
// fixture folder as it stands or after a test has rewritten or removed a registry file. Entries
// are found by name, whatever the letter case, or by position counted from 1. Problems show up in
// two places that the tests check separately: message boxes, and reported data errors that name
// the file and line. The fixture adds a tick counter, handed to loaders as their progress
// callback, and a parent for the game objects.
class RegistriesTest : public TablesTest {
  protected:
    // The callback adds to the fixture's own field, so the ticks of several loads in one test sum
    // up until the test sets the field back to 0.
    ProgressTick Counter() {
        return [this] { ++ticks; };
    }
    // The surface number 7 and the layer have no meaning of their own; the object test reads both
    // back from a loaded object to see that they were passed on.
    void LoadObjects() { LoadGlobalGameObjects(7, ParentLink(&layer), Counter()); }

    // Stands in for the game logic layer, the parent of every global object.
    struct Layer final : MessageReceiver {
        // The tests only compare the layer's address, so messages sent to it can be dropped.
        void HandleMessage(const std::string&, GameObject*, bool, bool&) override {}
    } layer;
    int ticks = 0;
};

TEST_F(RegistriesTest, CritterListsTakeWholeLinesAndAMissingFileIsNoError) {
    LoadCritterReferences();
    const GameGlobals& g = Globals();
    EXPECT_EQ(g.CritterNecks, (std::vector<std::string>{"neck1", "neck2"}));
    EXPECT_EQ(g.CritterBodies, (std::vector<std::string>{"body1"}));
    EXPECT_EQ(g.CritterHairs, (std::vector<std::string>{"hair1", "hair2"}));
    // A critter list without entries stays empty and no box is shown, whereas a missing registry
    // file does show one.
    EXPECT_TRUE(g.CritterGlasses.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(RegistriesTest, SoundStatesOwnTheirPlayersAndTickOncePerRecord) {
    LoadGlobalSoundStates(Counter());
    const auto& sounds = Globals().GlobalSoundStates;
    ASSERT_EQ(sounds.Count(), 3u);
    // A tick stands for a record read, not for a success: the third record's sound file is missing
    // and it still counts.
    EXPECT_EQ(ticks, 3);

    // The cast gives null for an unknown name as well as for a state of another kind, so the one
    // check below covers both.
    auto chime = std::dynamic_pointer_cast<MediaSoundState>(FindGlobalSoundState("CHIME"));
    ASSERT_NE(chime, nullptr);
    // The header token is resolved and ".wav" becomes ".wma".
    EXPECT_EQ(chime->Sound(), GamePath("\\Info\\GlobalReferences\\sounds\\chime.wma"));
    EXPECT_TRUE(chime->DoWeLoop());
    EXPECT_TRUE(chime->Playable());
    // A global state has no parent to borrow a player from, so it must hold one of its own.
    EXPECT_EQ(chime->ParentPlayer(), nullptr);
    EXPECT_NE(chime->OwnPlayer(), nullptr);

    auto applause = std::dynamic_pointer_cast<MediaSoundState>(sounds.Item(2));
    EXPECT_EQ(applause->Name(), "applause");
    EXPECT_FALSE(applause->DoWeLoop());

    // The last record ends without its unused line; its sound file does not exist.
    auto silence = std::dynamic_pointer_cast<MediaSoundState>(sounds.Item(3));
    EXPECT_EQ(silence->Name(), "silence");
    EXPECT_TRUE(silence->DoWeLoop());
    // A missing sound file does not drop the record: the state stays registered and only says that
    // it cannot be played.
    EXPECT_FALSE(silence->Playable());
    EXPECT_TRUE(Reported({"globalsoundstates.txt:10", "nothere.wma"}));
}

TEST_F(RegistriesTest, PicturesAreColourKeyedTexturesWithTheirSourceSize) {
    LoadGlobalPictures(Counter());
    const auto& pictures = Globals().GlobalPictures;
    // The blank line between two records does not shift the records after it.
    ASSERT_EQ(pictures.Count(), 3u);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(pictures.KeyAt(3), "nebula");

    const PictureReference* star = FindGlobalPicture("StarPicture");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->m_nWidth, 5);
    EXPECT_EQ(star->m_nHeight, 3);
    // Textures are shared by file and colour key: the same one comes back for the grey key.
    const std::string starFile = GamePath("\\Info\\GlobalReferences\\images\\star.bmp");
    // The cache also tells which colour key the loader used: the same file loaded with
    // kTransparentColour gives the registry's texture, while black as the key gives another one.
    EXPECT_EQ(LoadTexture(starFile, kTransparentColour).texture, star->m_ptrPicture.texture);
    EXPECT_NE(LoadTexture(starFile, 0x000000).texture, star->m_ptrPicture.texture);

    const PictureReference* space = FindGlobalPicture("spacebackground");
    EXPECT_EQ(space->m_nWidth, 8);
    EXPECT_EQ(space->m_nHeight, 6);

    const PictureReference* nebula = FindGlobalPicture("nebula");
    ASSERT_NE(nebula, nullptr);
    // A picture that cannot be loaded keeps its entry, with no texture and width 0. Finding the
    // entry is therefore not enough; the texture has to be tested as well.
    EXPECT_FALSE(nebula->m_ptrPicture);
    EXPECT_EQ(nebula->m_nWidth, 0);
    EXPECT_TRUE(Reported({"globalpictures.txt:9", "missing.bmp"}));
}

TEST_F(RegistriesTest, ScriptsIncludeSubscriptsFromTheirOwnFolder) {
    LoadGlobalScriptStates();
    ASSERT_EQ(Globals().GlobalScriptStates.Count(), 2u);

    auto click = FindGlobalScriptState("ClickScript");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->Balanced());
    EXPECT_EQ(click->ActionLines(), (std::vector<std::string>{"mtp clicked", "mtp other"}));

    // "<CurrentDirectory>\" in the subscript line is the folder of the script that includes it.
    auto shared = FindGlobalScriptState("sharedscript");
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->Balanced());
    // The order matters here: the included lines take the place of the subscript line, between
    // "before" and "after", and are not added at the end.
    EXPECT_EQ(shared->ActionLines(),
              (std::vector<std::string>{"mtp before", "mtp fromsub1", "mtp fromsub2", "mtp after"}));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(RegistriesTest, AMissingScriptFileIsReportedAndRegistersNothing) {
    WriteFile("\\Info\\globalscriptstates.txt",
              {"gone", "\\Info\\GlobalReferences\\scripts\\gone.txt", "---", "clickscript",
               "<GlobalDirectory>\\scripts\\click.txt", "---"});
    LoadGlobalScriptStates();
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"File " + GamePath("\\Info\\GlobalReferences\\scripts\\gone.txt") +
                                        " not found"}));
    EXPECT_EQ(FindGlobalScriptState("gone"), nullptr);
    // One bad record does not end the load, so the script after it is registered as usual.
    EXPECT_NE(FindGlobalScriptState("clickscript"), nullptr);
    EXPECT_TRUE(Reported({"globalscriptstates.txt:1", "gone"}));
}

TEST_F(RegistriesTest, EveryObjectWhoseNameHoldsCritterGetsAPieceRecord) {
    LoadObjects();
    const auto& objects = Globals().GlobalObjects;
    ASSERT_EQ(objects.Count(), 3u);
    EXPECT_EQ(ticks, 3);

    auto cursor = FindGlobalObject("handcursor");
    ASSERT_NE(cursor, nullptr);
    // "handcursor" does not contain "critter", so the object is registered without a piece record.
    EXPECT_EQ(cursor->PuzzlePieceInfo(), nullptr);
    EXPECT_EQ(cursor->Parent().Receiver(), &layer);
    EXPECT_EQ(cursor->DrawingSurface(), 7u);

    struct Case {
        const char* name;
        int16_t x, y;
    };
    // "critter" at the start, and in the middle in another letter case.
    for (const Case& c : {Case{"critterhead", 12, 34}, Case{"BlueCritter", -3, 7}}) {
        SCOPED_TRACE(c.name);
        auto critter = FindGlobalObject(c.name);
        ASSERT_NE(critter, nullptr);
        const auto& record = critter->PuzzlePieceInfo();
        ASSERT_NE(record, nullptr);
        // The search for "critter" ignores letter case, but the record keeps the name as written,
        // here "BlueCritter" with its capitals.
        EXPECT_EQ(record->m_strName, c.name);
        EXPECT_EQ(record->m_nMass, 15);
        EXPECT_TRUE(record->m_bMovable);
        EXPECT_TRUE(record->m_bVisible);
        // The same number goes into the position and the grid position, with no division by a cell
        // size: 12 stays 12 in both, and -3 keeps its sign.
        EXPECT_EQ(record->m_nXPos, c.x);
        EXPECT_EQ(record->m_nGridPosX, c.x);
        EXPECT_EQ(record->m_nYPos, c.y);
        EXPECT_EQ(record->m_nGridPosY, c.y);
        EXPECT_EQ(record->m_nVelocityX, 0);
        EXPECT_EQ(record->m_nVelocityY, 0);
        EXPECT_EQ(record->m_nAccelerationX, 0);
        EXPECT_EQ(record->m_nAccelerationY, 0);
        EXPECT_EQ(record->m_nTemperature, 0);
        EXPECT_EQ(record->m_strState, "");
    }
}

TEST_F(RegistriesTest, ObjectsThatCannotBeMadeOrAreNamedTwiceAreSkippedButTicked) {
    WriteFile("\\Info\\globalgameobjects.txt", {"\\Info\\GlobalReferences\\objects\\nowhere\\header.txt",
                                                "<GlobalDirectory>\\objects\\handcursor\\header.txt",
                                                "<GlobalDirectory>\\objects\\handcursor\\header.txt"});
    LoadObjects();
    EXPECT_EQ(Globals().GlobalObjects.Count(), 1u);
    EXPECT_NE(FindGlobalObject("handcursor"), nullptr);
    // Ticks follow the lines, not the objects made: three lines give 3 ticks although one object
    // is registered.
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(Reported({"globalgameobjects.txt:1", "nowhere"}));
    EXPECT_TRUE(Reported({"globalgameobjects.txt:3", "handcursor", "already registered"}));
}

// Each registry file missing: one box naming it, an empty registry, no ticks.
TEST_F(RegistriesTest, AMissingRegistryFileShowsOneBoxAndLoadsNothing) {
    struct Case {
        const char* file;
        std::function<void()> load;
        std::function<size_t()> count;
    };
    const Case cases[] = {
        {kGlobalPicturesFile, [this] { LoadGlobalPictures(Counter()); },
         [] { return Globals().GlobalPictures.Count(); }},
        {kGlobalSoundStatesFile, [this] { LoadGlobalSoundStates(Counter()); },
         [] { return Globals().GlobalSoundStates.Count(); }},
        {kGlobalScriptStatesFile, [] { LoadGlobalScriptStates(); },
         [] { return Globals().GlobalScriptStates.Count(); }},
        {kGlobalGameObjectsFile, [this] { LoadObjects(); }, [] { return Globals().GlobalObjects.Count(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // All cases share one fixture, so the boxes and ticks of the case before are cleared
        // first. The registries need no reset, as each case loads a different one.
        RemoveFile(c.file);
        dialogs.boxes.clear();
        ticks = 0;
        c.load();
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"File " + GamePath(c.file) + " not found"}));
        EXPECT_EQ(c.count(), 0u);
        EXPECT_EQ(ticks, 0);
    }
}

// A record cut short by the end of the file is skipped and reported; the records before it
// load. A last record without its unused final line is whole.
TEST_F(RegistriesTest, ARecordCutShortIsSkippedAndReported) {
    struct Case {
        const char* file;
        std::vector<std::string> lines;
        std::function<void()> load;
        std::function<size_t()> count;
        // True where the last record lacks a line it needs, and not just its unused final line.
        bool cut;
    };
    const std::string star = "<GlobalDirectory>\\images\\star.bmp";
    const std::string chime = "<GlobalDirectory>\\sounds\\chime.wav";
    const std::string click = "<GlobalDirectory>\\scripts\\click.txt";
    // For pictures, {"one", star, "-", "two"} stops after the second name and is cut, while
    // {"one", star} lacks only the unused line and is whole. In the sound case "two" has its name
    // and file but no loop line, so it is cut too.
    const Case cases[] = {
        {kGlobalPicturesFile,
         {"one", star, "-", "two"},
         [] { LoadGlobalPictures(); },
         [] { return Globals().GlobalPictures.Count(); },
         true},
        {kGlobalPicturesFile,
         {"one", star},
         [] { LoadGlobalPictures(); },
         [] { return Globals().GlobalPictures.Count(); },
         false},
        {kGlobalSoundStatesFile,
         {"one", chime, "loop", "-", "two", chime},
         [] { LoadGlobalSoundStates(); },
         [] { return Globals().GlobalSoundStates.Count(); },
         true},
        {kGlobalScriptStatesFile,
         {"one", click, "-", "two"},
         [] { LoadGlobalScriptStates(); },
         [] { return Globals().GlobalScriptStates.Count(); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.lines.size()) + " lines");
        // Without the reset the second picture case would find "one" already registered. AppPath
        // is itself one of the globals, so it is set again before a loader has to resolve a path.
        ResetGlobals();
        Globals().AppPath = m_root.string();
        dataErrors.clear();
        WriteFile(c.file, c.lines);
        c.load();
        // The count is 1 in every case: "one" always loads, and a second record that was cut short
        // adds nothing.
        EXPECT_EQ(c.count(), 1u);
        EXPECT_EQ(Reported({"\"two\"", "cut short"}), c.cut) << ::testing::PrintToString(dataErrors);
        // Exactly one report for a cut record; a loader that also complained about the missing
        // file of the half-read record would fail here.
        EXPECT_EQ(dataErrors.size(), c.cut ? 1u : 0u) << ::testing::PrintToString(dataErrors);
    }
}

TEST_F(RegistriesTest, ASecondRecordOfTheSameNameIsRefused) {
    // The two names differ only in letter case, which is enough to make them the same key.
    WriteFile(kGlobalPicturesFile, {"dup", "<GlobalDirectory>\\images\\star.bmp", "-", "DUP",
                                    "<GlobalDirectory>\\images\\space.bmp", "-"});
    LoadGlobalPictures();
    ASSERT_EQ(Globals().GlobalPictures.Count(), 1u);
    // Width 5 is that of star.bmp, so the first record stayed and the second did not replace it.
    EXPECT_EQ(FindGlobalPicture("dup")->m_nWidth, 5);
    EXPECT_TRUE(Reported({"globalpictures.txt:4", "already registered"}));
}

}  // namespace
}  // namespace zg
