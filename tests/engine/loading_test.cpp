// Header, data, state, animation and frames files; directory tokens; children and preferences.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/strings.h"
#include "engine_fixture.h"

namespace zg::test {
namespace {

using LoadingTest = EngineTest;

// A keyword has to match in full, though in any letter case: one extra letter or a leading blank
// gives null. The two play-area words give null as well.
TEST_F(LoadingTest, FactoryMatchesWholeKeywordsIgnoringCase) {
    struct Case {
        const char* keyword;
        bool makesObject;
    };
    const Case cases[] = {{"hall", true},
                          {"OVERLAY", true},
                          {"Puzzle", true},
                          {"puzzleclassic", true},
                          {"shootingstar", true},
                          {"Doctor", true},
                          {"puzzlex", false},
                          {"PlayAreaSquare", false},
                          {"playareashooter", false},
                          {" button", false},
                          {"", false}};
    for (const Case& c : cases) {
        // All cases share this line, so the keyword is added to the failure text to tell them
        // apart.
        EXPECT_EQ(CreateGameObject(c.keyword) != nullptr, c.makesObject) << c.keyword;
    }
}

TEST_F(LoadingTest, RegisteredMakerReplacesThePlainObject) {
    class Marked final : public ConcreteGameObject {};
    // Registered in capitals and created in small letters: the table ignores case on both sides.
    EXPECT_TRUE(RegisterObjectType("KEYBUTTON", MakeObject<Marked>));
    EXPECT_NE(dynamic_cast<Marked*>(CreateGameObject("keybutton").get()), nullptr);
    // The new maker serves its own keyword only; "button" still gives a plain object.
    EXPECT_EQ(dynamic_cast<Marked*>(CreateGameObject("button").get()), nullptr);
    // A maker is accepted only for a keyword that can make an object. A play-area word and an
    // unknown word are both refused with false.
    EXPECT_FALSE(RegisterObjectType("playareasquare", MakeObject<Marked>));
    EXPECT_FALSE(RegisterObjectType("nosuchtype", MakeObject<Marked>));
    // The registration is held outside the test object, so it has to be undone explicitly. The
    // next line checks that the plain object is back.
    ResetObjectTypes();
    EXPECT_EQ(dynamic_cast<Marked*>(CreateGameObject("keybutton").get()), nullptr);
}

TEST_F(LoadingTest, PlayAreaHeaderGivesNoObjectAndNoError) {
    // Null without a message box is a normal result for a play area, whereas a missing header
    // gives null and a box. A caller cannot tell the two apart by the pointer alone.
    EXPECT_EQ(Load("\\Info\\Square\\squareheader.txt"), nullptr);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(LoadingTest, MissingHeaderShowsTheNotFoundBox) {
    const std::string path = Globals().AppPath + "\\Info\\Nowhere\\header.txt";
    EXPECT_EQ(LoadGameObjectFromFile(path, 0, nullptr), nullptr);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "File " + path + " not found");
    EXPECT_EQ(dialogs.boxes[0].title, "Zindle's Genius");
}

TEST_F(LoadingTest, HeaderTokensResolveAgainstTheHeaderFolder) {
    const std::string folder = "\\Info\\Screens\\Hall\\";
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"<CurrentDirectory>\\data.txt", "\\Info\\Screens\\Hall\\data.txt"},
        {"<previousdirectory>\\data.txt", "\\Info\\Screens\\data.txt"},
        {"<GlobalDirectory>\\buttons\\x.txt", "\\Info\\GlobalReferences\\buttons\\x.txt"},
        {"\\Info\\plain.txt", "\\Info\\plain.txt"},
        {"nothing", "nothing"},
    };
    // A folder token stands for the folder without its last backslash, because the line brings its
    // own. With the folder \Info\Screens\Hall\, the current directory becomes \Info\Screens\Hall
    // and the previous one \Info\Screens. Token names match in any letter case, and a line without
    // a token comes back unchanged.
    for (const Case& c : cases) EXPECT_EQ(ResolveHeaderTokens(c.line, folder), c.expected) << c.line;
    // The application path is cut from the front and the file name from the end; the closing
    // backslash stays.
    EXPECT_EQ(GetObjectDirectory(Globals().AppPath + "\\Info\\A\\b.txt"), "\\Info\\A\\");
}

TEST_F(LoadingTest, ObjectTokensResolveFolderThenName) {
    auto walker = LoadWalker();
    ASSERT_NE(walker, nullptr);
    // The new name makes the full and the root name differ: without "tool" and "object", the root
    // is "walker".
    walker->SetObjectName("toolwalkerobject");
    struct Case {
        const char* line;
        const char* expected;
    };
    // The folder token is replaced first, then a name token. The type is "button", so
    // "<ObjectType>s" becomes "buttons", the plural letter coming from the line itself.
    const Case cases[] = {
        {"<CurrentDirectory>\\<ObjectName>.txt", "\\Info\\Walker\\toolwalkerobject.txt"},
        {"<PreviousDirectory>\\shared.txt", "\\Info\\shared.txt"},
        {"<GlobalDirectory>\\<ObjectType>s\\a.txt", "\\Info\\GlobalReferences\\buttons\\a.txt"},
        {"<CurrentDirectory>\\<RootObjectName>\\a.txt", "\\Info\\Walker\\walker\\a.txt"},
        // Only one name token is applied.
        {"<ObjectName>_<ObjectType>", "toolwalkerobject_<ObjectType>"},
        {"\\Info\\x.txt", "\\Info\\x.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(walker->LoadCurrentDirectory(c.line), c.expected) << c.line;
}

TEST_F(LoadingTest, LoadObjectReadsEveryFileAndTakesTheFirstFrameSize) {
    auto walker = LoadWalker();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->ObjectType(), "button");
    EXPECT_EQ(walker->ObjectName(), "walker");
    EXPECT_EQ(walker->Depth(), 3);
    EXPECT_EQ(walker->ObjectDirectory(), "\\Info\\Walker\\");
    EXPECT_EQ(walker->ObjStates().Count(), 9u);
    EXPECT_EQ(walker->AnimationStates().Count(), 5u);
    EXPECT_EQ(walker->Frames().Count(), 5u);
    EXPECT_EQ(walker->SoundFile(), "\\Info\\Walker\\walkersounds.txt");
    EXPECT_EQ(walker->ScriptFile(), "\\Info\\GlobalReferences\\scripts\\buttonscripts.txt");
    // The first frame has no frame-set size, so its own 16 x 16 decides (not header lines 5, 6).
    EXPECT_EQ(walker->width(), 16);
    EXPECT_EQ(walker->height(), 16);
    EXPECT_EQ(walker->CurrentState(), "default");
    EXPECT_EQ(walker->xpos(), 5);
    EXPECT_EQ(walker->ypos(), 7);
    EXPECT_TRUE(walker->Visible());
    // Loading picks the state but starts nothing: the object stays off and has no timer until
    // TurnOn.
    EXPECT_FALSE(walker->ObjectOn());
    EXPECT_EQ(walker->TimerID(), 0u);
    EXPECT_EQ(walker->PictureName(), "\\Info\\Walker\\walker.bmp");
    EXPECT_EQ(walker->TextureWidth(), 64);
    EXPECT_EQ(walker->TextureHeight(), 32);
    EXPECT_TRUE(walker->DirectDrawingSurface());
    // A picture loaded from the object's own file keeps a CPU copy beside the texture, unlike a
    // picture shared through the globals.
    ASSERT_NE(walker->PictureHandle(), nullptr);
    EXPECT_EQ(walker->PictureHandle()->width, 64);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(dataErrors.empty()) << dataErrors.front();
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(LoadingTest, GlobalPictureNameSharesTheRegisteredTexture) {
    PictureReference sheet;
    sheet.m_strName = "backgroundsheet";
    sheet.m_ptrPicture.texture = std::make_shared<RecordingDevice::FakeTexture>(256, 128);
    // Deliberately different from the 256 x 128 texture, so the checks show that the object takes
    // its size from this record and not from the texture.
    sheet.m_nWidth = 200;
    sheet.m_nHeight = 100;
    // Has to be registered before the load, which looks the picture name up while it reads the
    // object's files.
    Globals().GlobalPictures.Add(sheet.m_strName, sheet);
    auto globe = Load("\\Info\\Globe\\globeheader.txt");
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(globe->DirectDrawingSurface().texture, sheet.m_ptrPicture.texture);
    EXPECT_EQ(globe->TextureWidth(), 200);
    EXPECT_EQ(globe->TextureHeight(), 100);
    EXPECT_EQ(globe->PictureHandle(), nullptr);  // no CPU copy of a shared picture
    EXPECT_EQ(globe->Frames().Count(), 5u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(LoadingTest, FramesFileReadsCodesRegionsAndDirectives) {
    auto walker = LoadWalker();
    ASSERT_NE(walker, nullptr);
    const AnimationFrame* f2 = walker->QueryFrameState("F2");
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(f2->ScreenX, -5);  // "stable + 5": moves 5 to the right on every step
    EXPECT_EQ(f2->ScreenY, -1);
    EXPECT_EQ(f2->RegionName, "f2");
    EXPECT_EQ(f2->m_strRegionFile, "\\Info\\Walker\\f2region.txt");
    const AnimationFrame* f3 = walker->QueryFrameState("f3");
    // A code can carry a frame-set size along with the position: here X gives 20 and 100, and Y
    // gives 30 and 50.
    EXPECT_EQ(f3->ScreenX, 20);
    EXPECT_EQ(f3->FrameSetWidth, 100);
    EXPECT_EQ(f3->ScreenY, 30);
    EXPECT_EQ(f3->FrameSetHeight, 50);
    EXPECT_TRUE(f3->m_bRotation);
    EXPECT_EQ(f3->RegionName, "nothing");
    const AnimationFrame* layer = walker->QueryFrameState("layer");
    EXPECT_TRUE(layer->NormalCoordProcessing());
    EXPECT_FALSE(layer->m_bRotation);
}

TEST_F(LoadingTest, FrameCodeGrammar) {
    struct Case {
        const char* line;
        int screen;
        int size;
    };
    // A code is a position, then an optional frame-set size after either kind of slash. "stable"
    // is -1. A number after a plus is added to a plain position, so "10+5" is 15, but after
    // "stable" it becomes a negative step, so "stable+5" is -5. Blanks around the parts do not
    // matter.
    const Case cases[] = {{"stable", -1, 0},    {"-5", -5, 0},          {"20/100", 20, 100},
                          {"20\\100", 20, 100}, {"stable\\64", -1, 64}, {"stable+5", -5, 0},
                          {"10+5", 15, 0},      {" 12", 12, 0},         {"stable + 3", -3, 0}};
    for (const Case& c : cases) {
        // The name and the number only say where the code came from, for use in an error message.
        const FrameCode code = ParseFrameCode(c.line, "f", 1);
        EXPECT_EQ(code.screen, c.screen) << c.line;
        EXPECT_EQ(code.setSize, c.size) << c.line;
    }
    // The Y reader accepts "stable+0" as position 0; only the frames reader refuses it on X.
    const FrameCode zero = ParseFrameCode("stable+0", "f", 1);
    EXPECT_EQ(zero.screen, 0);
    EXPECT_TRUE(zero.stablePlusZero);
    // None of the codes so far was an error, so the single entry expected below must come from
    // "twenty".
    EXPECT_TRUE(dataErrors.empty());
    ParseFrameCode("twenty", "frames.txt", 4);
    ASSERT_EQ(dataErrors.size(), 1u);
    EXPECT_NE(dataErrors[0].find("frames.txt:4"), std::string::npos);
}

TEST_F(LoadingTest, StablePlusZeroOnAnXLineIsFatal) {
    // The fixture's fatal handler throws, so the load is abandoned and control arrives in the
    // catch block. A load that returns normally runs into FAIL instead.
    try {
        Load("\\Info\\Bad\\badheader.txt");
        FAIL() << "expected a fatal error";
    } catch (const FatalErrorException& e) {
        EXPECT_EQ(e.message, "Error: Cannot have the line 'stable+0'");
    }
}

TEST_F(LoadingTest, LenientHeaderNumbers) {
    // Fractions are rounded down, not towards zero: 10.75 gives 10 but -2.5 gives -3. Values too
    // large for 16 bits stop at 32767 instead of wrapping round.
    EXPECT_EQ(ParseNumber16("10.75"), 10);
    EXPECT_EQ(ParseNumber16("-2.5"), -3);
    EXPECT_EQ(ParseNumber16(" 7 "), 7);
    EXPECT_EQ(ParseNumber16("99999"), 32767);
    EXPECT_FALSE(ParseNumber16("x1").has_value());
    EXPECT_FALSE(ParseNumber16("").has_value());
    // ParseNumber16 reports bad text through an empty result and logs nothing. ReadNumber16 turns
    // the same text into 0 and records one data error with the file and line.
    EXPECT_EQ(ReadNumber16("x1", "header.txt", 3), 0);
    ASSERT_EQ(dataErrors.size(), 1u);
    // With a start position of 0, rfind can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(dataErrors[0].rfind("header.txt:3: ", 0), 0u);
}

TEST_F(LoadingTest, ChildrenFileAddsChildrenGlobalsAndPreferences) {
    auto cursor = Load("\\Info\\Cursor\\cursorheader.txt");
    ASSERT_NE(cursor, nullptr);
    // The hall's children file refers to the cursor by name, so it has to be registered before the
    // hall is loaded.
    Globals().GlobalObjects.Add(cursor->ObjectName(), cursor);

    auto hall = Load("\\Info\\Hall\\hallheader.txt");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->width(), 800);
    EXPECT_EQ(hall->height(), 600);
    EXPECT_EQ(hall->CurrentState(), "");  // no states: "default" matches nothing

    // walker, handcursor; the play-area line, the unknown global and the second "walker" are
    // skipped.
    ASSERT_EQ(hall->Children().Count(), 2u);
    const auto& walker = hall->Children().Item(1);
    EXPECT_EQ(walker->ObjectName(), "walker");
    EXPECT_EQ(walker->CurrentState(), "wave");
    EXPECT_EQ(walker->xpos(), 40);
    EXPECT_EQ(walker->ypos(), 7);  // from its own header; the children line has no ypos
    EXPECT_FALSE(walker->Visible());
    EXPECT_EQ(walker->Parent().Object(), hall);

    EXPECT_EQ(hall->Children().Item(2), cursor);  // the registered object itself, not a copy
    EXPECT_EQ(cursor->xpos(), 12);
    // Only the unknown global counts as a data error. The play-area line and the second "walker"
    // are skipped without one.
    ASSERT_EQ(dataErrors.size(), 1u);
    EXPECT_NE(dataErrors[0].find("nosuchglobal"), std::string::npos);
}

TEST_F(LoadingTest, PreferencesVisibilityStateAndRunstate) {
    auto hall = CreateGameObject("hall");
    auto walker = LoadWalker();
    ASSERT_NE(walker, nullptr);

    // Starts hidden, so that the two calls below show whether a visibility item was seen.
    walker->SetVisible(false);
    hall->ApplyPreferences(*walker, "header.txt visible_maybe", "test");
    EXPECT_FALSE(walker->Visible());  // a visibility item was present, so no default of true

    // With no visibility item in the line, the object is made visible. The value is all that
    // follows the underscore, so the minus sign belongs to the number.
    hall->ApplyPreferences(*walker, "header.txt xpos_-3", "test");
    EXPECT_TRUE(walker->Visible());
    EXPECT_EQ(walker->xpos(), -3);
    EXPECT_EQ(walker->CurrentState(), "default");

    // The first word stands for the header and is not a preference. "still" is set as the state,
    // then "wave" is run on top of it, which leaves "still" on the stack to return to.
    hall->ApplyPreferences(*walker, "h state_still runstate_wave", "test");
    EXPECT_EQ(walker->CurrentState(), "wave");
    EXPECT_EQ(walker->StateStack(), (std::vector<std::string>{"still"}));

    hall->ApplyPreferences(*walker, "h xpos", "test");
    // An item with no underscore and value is a data error. This is the only one so far, so the
    // unknown word in "visible_maybe" was accepted without a report.
    ASSERT_EQ(dataErrors.size(), 1u);
}

// A damaged children file (a pie menu's, which the game rewrites) costs its bad lines and one
// message naming the file, once however often it is read; the good lines still load.
TEST_F(LoadingTest, AJunkChildrenFileSkipsItsBadLinesWithOneMessageNamingIt) {
    // The message shows the path in the platform's own form, so the expected text is built through
    // the filesystem library and not from the game's backslash path.
    const std::string junk = (std::filesystem::path(FixtureRoot()) / "Info/Menus/junkchildren.txt").string();
    // Each pass reads the damaged file again, which is what could bring up the message more than
    // once.
    for (int opening = 0; opening < 3; ++opening) {
        auto menu = Load("\\Info\\Menus\\junkmenu.txt");
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->Children().Count(), 1u);
        EXPECT_EQ(menu->Children().Item(1)->ObjectName(), "walker");
        EXPECT_EQ(menu->Children().Item(1)->xpos(), 9);
    }
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // At most 6 log entries for each of the 3 loads, 18 in all, where logging each of the 10 bad
    // lines would give 30.
    EXPECT_EQ(dialogs.boxes[0].text, "The file " + junk + "\nis damaged: 10 lines were skipped.");
    // The log has the first few lines and a count of the rest, not hundreds of lines.
    EXPECT_LE(dataErrors.size(), 3u * 6u);
}

// A list that names its own menu, or an item whose list names the menu above it, would load
// without end: each such line is cut, and the rest of the menu loads.
TEST_F(LoadingTest, AMenuListingItselfOrAMenuAboveItIsCutThere) {
    auto menu = Load("\\Info\\Menus\\loopmenu.txt");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Children().Count(), 2u);
    EXPECT_EQ(menu->Children().Item(1)->ObjectName(), "walker");
    const auto& item = menu->Children().Item(2);
    EXPECT_EQ(item->ObjectName(), "loopitem");
    // The item itself is kept; only the line in its own list that leads back to the menu is cut.
    EXPECT_EQ(item->Children().Count(), 0u);
    // The item's list is read to its end while the menu's list is still being worked through, so
    // the box for the inner file comes first.
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_NE(dialogs.boxes[0].text.find("loopitemchildren.txt\nis damaged: 1 line was skipped"),
              std::string::npos);
    EXPECT_NE(dialogs.boxes[1].text.find("loopchildren.txt\nis damaged: 1 line was skipped"),
              std::string::npos);
    // The mark that a header is being loaded has to be gone afterwards, or the next opening of
    // this menu would be mistaken for a loop and cut.
    EXPECT_FALSE(IsHeaderBeingLoaded(Globals().AppPath + "\\Info\\Menus\\loopmenu.txt"));
}

}  // namespace
}  // namespace zg::test
