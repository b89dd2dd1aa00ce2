// The game in the child's own language: the guide's line in words and voice, the dialogs'
// words, Arabic joined and right to left, Devanagari with its conjuncts. The languages here are
// small test catalogs (tests/fixtures/languages), not the shipped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_walk.h"
#include "app/prompt_dialogs.h"
#include "app/single_instance.h"
#include "dialogs/dialog_text.h"
#include "platform/catalog.h"
#include "platform/language.h"
#include "prompt_fixture.h"
#include "support/golden_image.h"

namespace zg {
namespace {

namespace fs = std::filesystem;
using Action = test::RecordedAction;

const fs::path kFixtures = fs::path(ZG_FIXTURES) / "languages";
const fs::path kGoldens = fs::path(ZG_FIXTURES) / "app" / "languages";
const fs::path kSpeech = fs::path("Info") / "GlobalReferences" / "doctor" / "speech";

// The first planet of the hall opens puzzle 1, whose guide explains the comet as it opens; a
// second later the line is still being spoken.
const std::vector<Action> kPuzzle1Spoken = {{"mm", 2, 400, 500}, {"mc", 1, 400, 500}, {"mm", 10, 300, 300},
                                            {"mm", 1, 265, 205}, {"mc", 1, 265, 205}, {"mm", 10, 600, 300}};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Catalog FixtureCatalog(const std::string& code) {
    return Catalog::FromPo(ReadAll(kFixtures / (code + ".po")), code + ".po", nullptr);
}

// The caption's strip at the foot of the screen, right of the guide.
Picture CaptionStrip(const Picture& shot) {
    Picture strip = MakePicture(616, 130, 0);
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width; ++x) strip.At(x, y) = shot.At(176 + x, 470 + y) | 0xFF000000u;
    return strip;
}

class LanguagesTest : public test::GameWalk {
  protected:
    // Installs a test language: its catalog, and (with `spoken`) the puzzle's opening line in it,
    // as the content build would make it (the English sound stands in for the language's voice).
    void AddLanguage(const std::string& code, bool spoken) {
        fs::create_directories(game / "Info" / "po");
        // Over the shipped catalog, when the game carries one of that language.
        fs::copy_file(kFixtures / (code + ".po"), game / "Info" / "po" / (code + ".po"),
                      fs::copy_options::overwrite_existing);
        if (!spoken) return;
        const fs::path mine = game / "Languages" / code / kSpeech;
        fs::create_directories(mine);
        fs::copy_file(game / kSpeech / "introcomet.wma", mine / "introcomet.wma",
                      fs::copy_options::overwrite_existing);
        std::istringstream english(ReadAll(game / kSpeech / "introcomet.wma.say"));
        std::string line;
        std::getline(english, line);
        const Catalog catalog = FixtureCatalog(code);
        const std::string* words = catalog.Find(line);
        ASSERT_NE(words, nullptr) << line;
        std::ofstream(mine / "introcomet.wma.say") << *words << "\nvoice ar\n";
    }
    void Settings(const std::string& text) {
        std::ofstream(game / "settings.txt") << "captions true\n" << text;
    }
    Picture Strip() const { return shot ? CaptionStrip(*shot) : Picture{}; }
};

TEST_F(LanguagesTest, TheGuidesLineIsWrittenInTheLanguageItIsSpokenIn) {
    // Arabic joined and right to left, Devanagari with its conjuncts, each as its golden.
    for (const char* code : {"ar", "hi"}) {
        SCOPED_TRACE(code);
        Fresh();
        AddLanguage(code, true);
        Settings(std::string("language ") + code + "\n");
        ASSERT_EQ(Play(kPuzzle1Spoken), 0) << output;
        EXPECT_EQ(output.find("no catalog"), std::string::npos) << output;
        ASSERT_TRUE(shot);
        EXPECT_TRUE(test::MatchesGolden(Strip(), kGoldens / ("caption-" + std::string(code) + ".png")));
    }
}

TEST_F(LanguagesTest, ALineWithoutItsSoundStaysEnglishInWordsAndVoiceTogether) {
    Settings("");
    ASSERT_EQ(Play(kPuzzle1Spoken), 0) << output;
    ASSERT_TRUE(shot);
    const Picture english = Strip();
    // The catalog translates the line, but the language has no sound of it: all English.
    Fresh();
    AddLanguage("ar", false);
    // Without the sounds the content build made for the shipped Arabic.
    fs::remove_all(game / "Languages" / "ar");
    Settings("language ar\n");
    ASSERT_EQ(Play(kPuzzle1Spoken), 0) << output;
    ASSERT_TRUE(shot);
    EXPECT_EQ(Strip().pixels, english.pixels);
}

TEST_F(LanguagesTest, LanguageOptionSetsTheLanguageForOneRunAndAnUnknownOneIsEnglish) {
    AddLanguage("hi", true);
    Settings("");
    test::WriteRecording(game / "walk.txt", kPuzzle1Spoken);
    const auto run = [&](const std::string& extra) {
        const auto r = test::RunZindlesGenius("--data " + game.string() + " --headless --replay walk.txt" +
                                              extra + " --screenshot " + (game / "shot.png").string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        shot = SdlPictureDecoder().Decode(game / "shot.png");
        return r.output;
    };
    run("");
    const Picture english = Strip();
    run(" --language hi");
    EXPECT_TRUE(test::MatchesGolden(Strip(), kGoldens / "caption-hi.png"));
    // The settings file does not learn a one-run language.
    EXPECT_EQ(ReadAll(game / "settings.txt").find("language"), std::string::npos);
    const std::string said = run(" --language xx");
    EXPECT_NE(said.find("language: no catalog for \"xx\""), std::string::npos) << said;
    EXPECT_EQ(Strip().pixels, english.pixels);
}

TEST_F(LanguagesTest, TheSettingsRowChangesTheLanguageAtOnceAndKeepsIt) {
    // The door, a language's cell (two lines of six, 75 pixels wide, 30 high, from (320, 448)),
    // Back, then puzzle 1 while its line is spoken.
    const auto walk = [](int cell) {
        const int x = 320 + (cell % 6) * 75 + 37, y = 448 + (cell / 6) * 30 + 15;
        std::vector<Action> actions = {{"mm", 5, 692, 544}, {"mc", 1, 692, 544}, {"mm", 10, x, y},
                                       {"mc", 1, x, y},     {"mm", 5, 104, 550}, {"mc", 1, 104, 550}};
        actions.insert(actions.end(), kPuzzle1Spoken.begin(), kPuzzle1Spoken.end());
        return actions;
    };
    constexpr int kEnglishCell = 0, kHindiCell = 10;
    AddLanguage("hi", true);
    Settings("");
    ASSERT_EQ(Play(walk(kEnglishCell)), 0) << output;
    ASSERT_TRUE(shot);
    const Picture english = Strip();
    EXPECT_NE(Read("settings.txt").find("language en"), std::string::npos);

    Settings("");
    ASSERT_EQ(Play(walk(kHindiCell)), 0) << output;
    ASSERT_TRUE(shot);
    const Picture changed = Strip();
    EXPECT_NE(Read("settings.txt").find("language hi"), std::string::npos) << Read("settings.txt");
    EXPECT_NE(changed.pixels, english.pixels);

    // The same as a game that started in Hindi.
    Settings("language hi\n");
    ASSERT_EQ(Play(walk(kHindiCell)), 0) << output;
    ASSERT_TRUE(shot);
    EXPECT_EQ(Strip().pixels, changed.pixels);
}

class LanguageDialogsTest : public test::PromptTest {
  protected:
    void TearDown() override {
        InstallCatalog(Catalog());
        test::PromptTest::TearDown();
    }
};

TEST_F(LanguageDialogsTest, AnArabicDialogStandsRightToLeftAndABrokenLineStaysEnglish) {
    InstallCatalog(FixtureCatalog("ar"));
    DialogFonts fonts;
    ASSERT_TRUE(fonts.Available());
    frmSafeMode safeMode;
    EXPECT_TRUE(test::MatchesGolden(safeMode.Render(fonts), kGoldens / "safemode-ar.png"));
    // Its translation drops the placeholder: the English, with the name filled in.
    EXPECT_EQ(AlreadyRunningMessage(), "Another version of Zindle's Genius is already running");
}

}  // namespace
}  // namespace zg
