// The table files, their lookups, the random pickers and the unlocking of reward questions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/registries.h"
#include "app/tables.h"
#include "app/tables_fixture.h"
#include "platform/random.h"
#include "sound/sound_state.h"

namespace zg {
namespace {

using test::TablesTest;

// Binary mode keeps each CR LF as stored, so the pie menu tests can compare the exact line ends of
// a menu. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Reduces a list to its names in their order, so that one comparison with a list of strings checks
// content, order and length together.
std::vector<std::string> Names(const std::vector<variable>& list) {
    std::vector<std::string> out;
    for (const variable& v : list) out.push_back(v.m_strName);
    return out;
}

// A sound that counts how often it was started. IsPlaying is false at all times, so a second start
// is never held back by a first one still running. The registry shares ownership, and the test
// keeps its own pointer to read the count afterwards.
class FakeSound final : public SoundState {
  public:
    explicit FakeSound(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const override { return m_name; }
    void PlaySound() override { ++plays; }
    void StopSound() override {}
    bool IsPlaying() override { return false; }
    int plays = 0;

  private:
    std::string m_name;
};

TEST_F(TablesTest, QuestionLinesReadTheSameWithAnyRunOfBlanks) {
    LoadQuestionEntries(kQuestionsFile, Tables().QuestionEntries);
    const auto& entries = Tables().QuestionEntries;
    ASSERT_EQ(entries.size(), 3u);
    const QuestionEntry& first = entries[0];
    EXPECT_EQ(first.strPuzzleName, "puzzle1");
    EXPECT_EQ(first.strMenuType, "planet");
    EXPECT_EQ(first.strQuestionFileName, "question1header.txt");
    EXPECT_EQ(first.strDoctorState, "happy");
    // The four words of a line fill the other fields. The sound name has no word of its own and
    // stays empty, which is why the sound test below sets it by hand.
    EXPECT_EQ(first.strSoundName, "");
    // A fifth word is ignored; a line of two words is skipped and reported.
    EXPECT_EQ(entries[1].strDoctorState, "wave");
    EXPECT_EQ(entries[2].strQuestionFileName, "question1bheader.txt");
    EXPECT_TRUE(Reported({"questions.txt:3", "needs 4 words"}));
    EXPECT_TRUE(dialogs.boxes.empty());

    // The first match wins, whatever the letter case.
    ASSERT_NE(FindQuestionEntry("PUZZLE1"), nullptr);
    // Puzzle1 has a second entry, for the star menu, as the pie menu tests show. Getting planet
    // here proves that the lookup stops at the first.
    EXPECT_EQ(FindQuestionEntry("PUZZLE1")->strMenuType, "planet");
    EXPECT_EQ(FindQuestionEntry("puzzle3"), nullptr);
}

TEST_F(TablesTest, TheQuestionTableSoundPlaysOnlyWhenAnEntryNamesASound) {
    LoadQuestionEntries(kQuestionTableFile, Tables().QuestionTable);
    // Loading installs the hook through which scripts reach the table.
    EXPECT_EQ(Globals().PlayQuestionTableSound, &PlayQuestionTableSound);

    auto hooray = std::make_shared<FakeSound>("hooray");
    Globals().GlobalSoundStates.Add("hooray", hooray);
    Globals().GlobalSoundStates.Add("", std::make_shared<FakeSound>(""));
    // As loaded, the sound name is empty: nothing plays, not even a sound of no name.
    PlayQuestionTableSound("puzzle1");
    EXPECT_EQ(hooray->plays, 0);
    // The sound was registered as hooray, so the upper-case name plays it only if the sound lookup
    // ignores letter case. Of the next two calls just the first may count: puzzle9 plays nothing,
    // and the total stays at 1.
    Tables().QuestionTable[0].strSoundName = "HOORAY";
    PlayQuestionTableSound("Puzzle1");
    PlayQuestionTableSound("puzzle9");
    EXPECT_EQ(hooray->plays, 1);
}

TEST_F(TablesTest, QuoteLookupFallsBackToARandomQuoteAndRemembersIt) {
    LoadQuotesTable();
    LoadNameList(kRandomQuotesFile, Tables().RandomQuotes);
    EXPECT_TRUE(Reported({"quotestable.txt:3", "needs 2 words"}));
    EXPECT_EQ(Names(Tables().RandomQuotes),
              (std::vector<std::string>{"randomquote1", "randomquote2", "randomquote3"}));

    EXPECT_EQ(LookupQuoteState("PuzzleScreen2"), "quotesad");
    EXPECT_EQ(Tables().LastQuoteState, "quotesad");

    // Seeding twice with the same number makes the generator repeat itself. The direct
    // PickRandomQuote below must then give the name the fallback gave, which shows that the
    // fallback makes the same pick and draws no other random number before it.
    SeedRandom(11);
    const std::string picked = LookupQuoteState("lonely");
    EXPECT_NE(picked.find("randomquote"), std::string::npos);
    EXPECT_EQ(Tables().LastQuoteState, picked);
    SeedRandom(11);
    EXPECT_EQ(PickRandomQuote(), picked);
}

TEST_F(TablesTest, TransitionPuzzlesAreFinalOnlyWithExactlyTwoWords) {
    LoadTransitionPuzzles();
    struct Case {
        const char* name;
        bool transition;
        bool final;
    };
    // Being final is a narrower property than being a transition: three of these names are
    // transitions and just the second is final. Its upper case also checks that both lookups
    // ignore letter case.
    const Case cases[] = {
        {"level1", true, false}, {"LEVEL2", true, true}, {"level3", true, false}, {"level4", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsTransitionPuzzle(c.name), c.transition);
        EXPECT_EQ(IsFinalTransitionPuzzle(c.name), c.final);
    }
}

// The index counts from 1. It is r times count, rounded to the nearest whole number with halves
// going to the even one, and 0 is raised to 1. So r 0.16 of 3 gives 0.48, rounds to 0 and becomes
// 1, while r 0.84 gives 2.52 and becomes 3.
TEST_F(TablesTest, RandomIndexRoundsHalvesToEvenAndTakesZeroAsOne) {
    struct Case {
        double r;
        size_t count;
        size_t index;
    };
    const Case cases[] = {
        {0.0, 3, 1},   {0.16, 3, 1},  {0.49, 3, 1},  {0.5, 3, 2},  // 3r = 1.5 is the second
        {0.8, 3, 2},   {0.84, 3, 3},  {0.99, 3, 3},  {0.5, 5, 2},  // 2.5 goes down to 2
        {0.375, 4, 2}, {0.625, 4, 2}, {0.875, 4, 4},               // 1.5, 2.5 and 3.5
        {0.0, 1, 1},   {0.99, 1, 1},                               // one element: always it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RandomIndex(c.r, c.count), c.index) << "r " << c.r << ", count " << c.count;
    }
}

// With three names, 3r below 1.5 picks the first, from 1.5 to 2.5 the second and above 2.5 the
// third. Those spans are 1.5, 1 and 0.5 wide, so 6000 picks should split into about 3000, 2000 and
// 1000. A change to plain rounding down would give 2000 each and fail here.
TEST_F(TablesTest, PickersFavourTheFirstOfThreeAsTheRoundingShapesIt) {
    Tables().RandomQuotes = {variable{"a", "", ""}, variable{"b", "", ""}, variable{"c", "", ""}};
    SeedRandom(1);
    int a = 0, b = 0, c = 0;
    for (int i = 0; i < 6000; ++i) {
        const std::string pick = PickRandomQuote();
        a += pick == "a";
        b += pick == "b";
        c += pick == "c";
    }
    // Weights 1.5 : 1 : 0.5 of 3.
    EXPECT_NEAR(a, 3000, 200);
    EXPECT_NEAR(b, 2000, 200);
    EXPECT_NEAR(c, 1000, 200);

    LoadNameList(kPersistenceQuotesFile, Tables().PersistenceQuotes);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(PickRandomPersistenceQuote(), "keeptrying");
    // An empty list must give an empty name. RandomIndex never goes below 1, so a picker has to
    // look for this case before it indexes the list.
    Tables().RandomQuotes.clear();
    EXPECT_EQ(PickRandomQuote(), "");
}

TEST_F(TablesTest, RandomBackgroundIsTheTextureOfAListedGlobalPicture) {
    // SetUp has reset the tables, so there is no name to pick from yet and the result is an empty
    // reference.
    EXPECT_FALSE(PickRandomBackground());
    LoadBackgroundList();
    EXPECT_EQ(Names(Tables().BackgroundList), (std::vector<std::string>{"spacebackground", "starpicture"}));
    // Listed but not loaded yet: no texture.
    EXPECT_FALSE(PickRandomBackground());

    LoadGlobalPictures();
    // The bare pointers serve only to tell the two textures apart. A pick must be the very texture
    // the global picture holds, not another one with the same look.
    const auto* space = FindGlobalPicture("spacebackground")->m_ptrPicture.texture.get();
    const auto* star = FindGlobalPicture("starpicture")->m_ptrPicture.texture.get();
    // The fixed seed makes the fifty picks the same in each run, so seeing both pictures does not
    // depend on luck.
    SeedRandom(3);
    bool sawSpace = false, sawStar = false;
    for (int i = 0; i < 50; ++i) {
        const TextureRef picked = PickRandomBackground();
        ASSERT_TRUE(picked);
        sawSpace = sawSpace || picked.texture.get() == space;
        sawStar = sawStar || picked.texture.get() == star;
    }
    EXPECT_TRUE(sawSpace && sawStar);
}

TEST_F(TablesTest, MissingTableFilesShowTheirBoxExceptTheBackgrounds) {
    for (const char* file : {kBackgroundsFile, kQuestionsFile, kQuestionTableFile, kQuotesTableFile,
                             kRandomQuotesFile, kPersistenceQuotesFile, kTransitionPuzzlesFile}) {
        RemoveFile(file);
    }
    // Seven files are gone but six boxes are expected, since the backgrounds are missing without a
    // word. The boxes are compared as a list, so this also fixes the order in which the tables are
    // loaded.
    LoadAllTables();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "File " + GamePath(kQuestionsFile) + " not found",
                              "File " + GamePath(kQuestionTableFile) + " not found",
                              "File " + GamePath(kQuotesTableFile) + " not found",
                              "File " + GamePath(kRandomQuotesFile) + " not found",
                              "File " + GamePath(kPersistenceQuotesFile) + " not found",
                              "File " + GamePath(kTransitionPuzzlesFile) + " not found",
                          }));
    const GameTables& t = Tables();
    EXPECT_TRUE(t.BackgroundList.empty() && t.QuestionEntries.empty() && t.QuestionTable.empty() &&
                t.QuotesTable.empty() && t.RandomQuotes.empty() && t.PersistenceQuotes.empty() &&
                t.TransitionPuzzles.empty());
}

// Adds the loaded question entries to the fixture, since AddQuestionToPieMenu finds a puzzle's
// menus and file names through them.
class PieMenuTest : public TablesTest {
  protected:
    void SetUp() override {
        // The base goes first: it makes the fresh folder copy and resets the tables, which would
        // wipe entries loaded before it.
        TablesTest::SetUp();
        LoadQuestionEntries(kQuestionsFile, Tables().QuestionEntries);
    }
    // The menu type becomes part of a folder name: planet leads to planetmenu.
    std::filesystem::path Menu(const std::string& type) {
        return File("\\Info\\GlobalReferences\\piemenus\\" + type + "menu\\piemenuchildren.txt");
    }
};

// One call serves both menus, because puzzle1 has an entry for planet and one for star. The second
// call, in another letter case, must find both lines in place and add nothing.
TEST_F(PieMenuTest, ASolvedPuzzleAddsItsQuestionToEachOfItsMenusOnce) {
    AddQuestionToPieMenu("Puzzle1");
    AddQuestionToPieMenu("puzzle1");
    // The old lines stay byte for byte, even the blanks around question0header.txt, and the new
    // line ends in CR LF.
    EXPECT_EQ(ReadBytes(Menu("planet")),
              "<CurrentDirectory>\\planet.txt\r\n question0header.txt \r\nquestion1header.txt\r\n");
    // The last line had no line break: the new name goes on a line of its own.
    EXPECT_EQ(ReadBytes(Menu("star")), "<CurrentDirectory>\\star.txt\r\nquestion1bheader.txt\r\n");
    // Nothing is left beside the menus.
    for (const char* type : {"planet", "star"}) {
        // Each menu folder must hold one file, the menu itself, so a helper file left over from
        // rewriting it would fail here.
        size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(Menu(type).parent_path())) {
            ++files;
            EXPECT_EQ(e.path().filename(), Menu(type).filename());
        }
        EXPECT_EQ(files, 1u);
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(PieMenuTest, ALineThatNamesTheQuestionBetweenBlanksCounts) {
    // The planet menu already has this name in lower case with a blank on either side. The entry
    // has it in upper case without blanks, so the menu stays unchanged only if both differences
    // are ignored.
    Tables().QuestionEntries.push_back(
        QuestionEntry{"puzzle0", "planet", "QUESTION0HEADER.TXT", "happy", ""});
    const std::string before = ReadBytes(Menu("planet"));
    AddQuestionToPieMenu("puzzle0");
    EXPECT_EQ(ReadBytes(Menu("planet")), before);
}

TEST_F(PieMenuTest, AMenuWithoutAChildrenFileIsNotCreated) {
    // The fixture has no menu for the type comet, so the entry is found but its file is not.
    Tables().QuestionEntries.push_back(QuestionEntry{"puzzle5", "comet", "q5.txt", "happy", ""});
    AddQuestionToPieMenu("puzzle5");
    const std::string menu = GamePath("\\Info\\GlobalReferences\\piemenus\\cometmenu\\piemenuchildren.txt");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"File " + menu + " not found"}));
    EXPECT_FALSE(std::filesystem::exists(Menu("comet")));
    // A puzzle with no question changes nothing.
    AddQuestionToPieMenu("nosuchpuzzle");
    // Still the one box from the comet: an unknown puzzle is passed over without a message.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// Items join their menus at the first puzzle that uses them; reaching a later puzzle by any way
// (the hall lets a child skip ahead) brings every earlier puzzle's items too, each once.
TEST_F(PieMenuTest, ReachingAPuzzleAddsTheItemsOfItAndEveryEarlierPuzzle) {
    WriteFile(kPieMenuItemsFile, {"puzzle2 planet ring.txt", "puzzle2 planet noring.txt",
                                  "puzzle10 star starring.txt", "puzzle3 planet links.txt", "puzzle11"});
    LoadPieMenuItems();
    // The short line is reported and skipped.
    EXPECT_EQ(Tables().PieMenuItems.size(), 4u);
    const std::string planet = ReadBytes(Menu("planet"));
    const std::string star = ReadBytes(Menu("star"));
    struct Case {
        const char* screen;
        std::string planet, star;
    };
    // The cases run in order on the same files with no reset between them, so each expected text
    // includes what earlier cases added. Puzzle numbers must compare as numbers: PUZZLE3 brings
    // the items of puzzle2 and puzzle3 but not that of puzzle10, which would come before puzzle3
    // if compared as text.
    const Case cases[] = {
        // Not a puzzle screen, or a puzzle before any item: nothing changes.
        {"galaxyhall1", planet, star},
        {"puzzle1", planet, star},
        {"puzzle2x", planet, star},
        {"PUZZLE3", planet + "ring.txt\r\nnoring.txt\r\nlinks.txt\r\n", star},
        // Back to an earlier puzzle, and ahead past the star's puzzle: nothing is added twice.
        {"puzzle2", planet + "ring.txt\r\nnoring.txt\r\nlinks.txt\r\n", star},
        {"puzzle12", planet + "ring.txt\r\nnoring.txt\r\nlinks.txt\r\n", star + "\r\nstarring.txt\r\n"},
    };
    for (const Case& c : cases) {
        AddPieMenuItemsUpTo(c.screen);
        EXPECT_EQ(ReadBytes(Menu("planet")), c.planet) << c.screen;
        EXPECT_EQ(ReadBytes(Menu("star")), c.star) << c.screen;
    }
}

}  // namespace
}  // namespace zg
