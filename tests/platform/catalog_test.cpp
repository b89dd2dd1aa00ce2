// The message catalogs: reading PO files, refusing what would break a message, and the choice
// of language from the system.
#include "platform/catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files.h"
#include "platform/language.h"

namespace zg {
namespace {

// Shared by three tests, so an entry changed here also changes what they expect. The raw string
// passes every backslash to the parser untouched: \101 is octal for A and \x42 hex for B, and
// decoding them is the parser's work. "Off" appears twice on purpose, once under a msgctxt and
// once without, to show that the context is part of the key.
constexpr const char* kFrench = R"po(# A translator's comment
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n > 1);\n"

#: src/app/prompt_dialogs.cpp:78
msgid "Play"
msgstr "Jouer"

msgctxt "settings row"
msgid "Off"
msgstr "Arrêt"

msgid "Off"
msgstr "Non"

msgid ""
"Two lines "
"of text"
msgstr ""
"Deux lignes\n"
"et \"guillemets\" \\ \t \101\x42"

#, fuzzy
msgid "Hard"
msgstr "Difficile"

#, c-format, fuzzy
msgid "Easy"
msgstr "Facile"

msgid "Normal"
msgstr ""

msgid "one puzzle"
msgid_plural "%d puzzles"
msgstr[0] "une énigme"
msgstr[1] "%d énigmes"

msgid "Picture saved as %s"
msgstr "Image enregistrée : %s"

msgid "%s of %s"
msgstr "%2$s : %1$s"

#~ msgid "Gone"
#~ msgstr "Parti"
)po";

TEST(CatalogTest, ReadsEntriesContextsEscapesAndPlurals) {
    std::vector<std::string> problems;
    const Catalog catalog = Catalog::FromPo(kFrench, "fr.po", &problems);
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an element, so an empty list is never read.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Keys are {context, msgid}, the reverse of the argument order of Find. A plural entry is
    // found under its singular msgid and gives msgstr[0].
    const std::map<std::pair<std::string, std::string>, const char*> expected = {
        {{"", "Play"}, "Jouer"},
        {{"settings row", "Off"}, "Arrêt"},
        {{"", "Off"}, "Non"},
        {{"", "Two lines of text"}, "Deux lignes\net \"guillemets\" \\ \t AB"},
        {{"", "one puzzle"}, "une énigme"},
        {{"", "Picture saved as %s"}, "Image enregistrée : %s"},
        {{"", "%s of %s"}, "%2$s : %1$s"},
    };
    for (const auto& [key, words] : expected) {
        const std::string* found = catalog.Find(key.second, key.first);
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(found, nullptr) << key.second;
        EXPECT_EQ(*found, words);
    }
    // Fuzzy, empty and obsolete entries are untranslated.
    for (const char* english : {"Hard", "Easy", "Normal", "Gone"})
        EXPECT_EQ(catalog.Find(english), nullptr) << english;
    // Seven entries: the header with its empty msgid is not counted, nor are the fuzzy, empty and
    // obsolete ones. The count also catches a stray entry that the lookups above would not ask
    // for.
    EXPECT_EQ(catalog.Size(), expected.size());
}

TEST(CatalogTest, TrFallsBackToEnglishAndFillsPlaceholders) {
    // The installed catalog is global state that Tr, TrC and TrFormat read. A null problem list is
    // allowed when the caller does not want the reports.
    InstallCatalog(Catalog::FromPo(kFrench, "fr.po", nullptr));
    EXPECT_EQ(Tr("Play"), "Jouer");
    EXPECT_EQ(TrC("settings row", "Off"), "Arrêt");
    EXPECT_EQ(Tr("Hard"), "Hard");
    EXPECT_EQ(Tr("Never heard of"), "Never heard of");
    EXPECT_EQ(TrFormat("Picture saved as %s", {"a.png"}), "Image enregistrée : a.png");
    // The translation "%2$s : %1$s" takes its values by number, so {"1", "2"} comes out with the
    // second value first.
    EXPECT_EQ(TrFormat("%s of %s", {"1", "2"}), "2 : 1");
    // This text is not in the catalog, so the English itself serves as the format. "%%" becomes
    // one percent sign and uses up no value, which leaves "7" for %d.
    EXPECT_EQ(TrFormat("100%% and %d", {"7"}), "100% and 7");
    // An empty catalog puts English back, so that the French words do not leak into tests that run
    // later in the same process.
    InstallCatalog(Catalog());
    EXPECT_EQ(Tr("Play"), "Play");
}

// Each damaged file keeps what it can read and names what it could not.
TEST(CatalogTest, DamagedCatalogsKeepWhatTheyCanAndNameTheRest) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::pair<const char*, const char*>> kept;  // english -> words
        const char* problem;                                    // part of the first problem; empty for none
    };
    // Damage normally costs one entry: after the unterminated "Play" the reader picks up again at
    // "Back". A foreign charset in the header costs the whole file, so there even the well-formed
    // "Play" is expected to be missing.
    const Case cases[] = {
        {"a translation that drops a placeholder",
         "msgid \"Saved %s\"\nmsgstr \"Enregistré\"\n\nmsgid \"Play\"\nmsgstr \"Jouer\"\n",
         {{"Play", "Jouer"}},
         "does not keep its placeholders"},
        {"a translation with a placeholder of another kind",
         "msgid \"%s left\"\nmsgstr \"%d restent\"\n",
         {},
         "placeholders"},
        {"an unterminated string",
         "msgid \"Play\nmsgstr \"Jouer\"\n\nmsgid \"Back\"\nmsgstr \"Retour\"\n",
         {{"Back", "Retour"}},
         "double quotes"},
        {"an unknown keyword",
         "msgid \"Play\"\nmsgtxt \"Jouer\"\n\nmsgid \"Back\"\nmsgstr \"Retour\"\n",
         {{"Back", "Retour"}},
         "unknown keyword"},
        {"a bad escape", "msgid \"Play\"\nmsgstr \"Jo\\uer\"\n", {}, "escape"},
        {"a string with no keyword",
         "\"stray\"\nmsgid \"Play\"\nmsgstr \"Jouer\"\n",
         {{"Play", "Jouer"}},
         "without a keyword"},
        {"bytes that are not UTF-8", "msgid \"Play\"\nmsgstr \"Jou\xE9r\"\n", {}, "not UTF-8"},
        {"a catalog in another charset",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\nmsgid \"Play\"\nmsgstr "
         "\"Jouer\"\n",
         {},
         "ISO-8859-1"},
        {"a file cut short", "msgid \"Play\"\nmsgstr \"Jou", {}, "double quotes"},
        {"an empty file", "", {}, ""},
        {"a file of garbage", "\x01\x02\xFF\n\n\"\\", {}, "keyword"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const Catalog catalog = Catalog::FromPo(c.text, "x.po", &problems);
        // Comparing the size as well as the kept words shows that a damaged entry is left out
        // altogether, not stored half read.
        EXPECT_EQ(catalog.Size(), c.kept.size()) << c.what;
        for (const auto& [english, words] : c.kept) {
            const std::string* found = catalog.Find(english);
            ASSERT_NE(found, nullptr) << c.what;
            EXPECT_EQ(*found, words) << c.what;
        }
        // A case without an expected problem needs its own branch: find() matches an empty text
        // anywhere, so the search below would prove nothing.
        if (*c.problem == '\0') {
            EXPECT_TRUE(problems.empty()) << c.what;
        } else {
            ASSERT_FALSE(problems.empty()) << c.what;
            EXPECT_NE(problems.front().find(c.problem), std::string::npos)
                << c.what << ": " << problems.front();
            // rfind with position 0 can match only at the very start, so this checks that the
            // report begins with the file name given to FromPo.
            EXPECT_EQ(problems.front().rfind("x.po:", 0), 0u) << problems.front();
        }
    }
}

TEST(CatalogTest, FormatPlaceholdersSkipsPercentSigns) {
    EXPECT_EQ(FormatPlaceholders("100%% of %s and %2$d"), (std::vector<std::string>{"%s", "%2$d"}));
    // A lone percent sign at the end counts as a placeholder of its own; it is neither dropped nor
    // read past the end of the text.
    EXPECT_EQ(FormatPlaceholders("ends in %"), (std::vector<std::string>{"%"}));
    EXPECT_TRUE(FormatPlaceholders("no placeholder").empty());
}

TEST(LanguageTest, ChoosesFromTheEnvironmentAsGettextDoes) {
    const std::vector<std::string> available = {"en", "ar", "de", "fr", "hi", "pt_BR", "ru"};
    struct Case {
        const char* language;  // LANGUAGE
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The locale is the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, and
    // LANGUAGE counts only if that locale is not C or POSIX. For "ja:fr_BE:de" with LANG de_DE, ja
    // has no catalog, fr_BE falls back to fr, and the search stops there before de.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "fr_CA.UTF-8", "fr"},
        {nullptr, nullptr, nullptr, "fr_FR.ISO-8859-15@euro", "fr"},
        {nullptr, nullptr, nullptr, "pt_BR", "pt_BR"},
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", "pt_BR"},  // the nearest Portuguese
        {nullptr, nullptr, nullptr, "de", "de"},
        {nullptr, nullptr, nullptr, "ar_EG.UTF-8", "ar"},
        {nullptr, nullptr, nullptr, "hi_IN", "hi"},
        {nullptr, nullptr, nullptr, "zz_ZZ.UTF-8", "en"},  // unknown
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "en"},  // no catalog
        {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, nullptr, "", "en"},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", "en"},
        {nullptr, "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "ru"},  // LC_ALL first
        {nullptr, "", "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},             // then LC_MESSAGES
        {"de:fr", nullptr, nullptr, "fr_FR.UTF-8", "de"},              // LANGUAGE over the locale
        {"ja:fr_BE:de", nullptr, nullptr, "de_DE.UTF-8", "fr"},        // its first available
        {"ja", nullptr, nullptr, "de_DE.UTF-8", "de"},                 // none of it: the locale
        {"en:fr", nullptr, nullptr, "fr_FR.UTF-8", "en"},              // English asked for first
        {"fr", nullptr, nullptr, "C", "en"},                           // C locale: LANGUAGE unread
        {"fr", nullptr, nullptr, nullptr, "en"},
        {"fr", "POSIX", nullptr, "de_DE.UTF-8", "en"},
    };
    for (const Case& c : cases) {
        const std::map<std::string, const char*> env = {
            {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        // The lookup is passed in, so the real environment plays no part. A null value stands for
        // an unset variable, and at() throws if any variable besides these four is asked for.
        const auto getEnv = [&](const char* name) { return env.at(name); };
        EXPECT_EQ(SystemLanguage(available, getEnv), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(LanguageTest, UseLanguageLoadsTheCatalogOrStaysEnglish) {
    const std::filesystem::path game = std::filesystem::path(testing::TempDir()) / "language_game";
    std::filesystem::remove_all(game);
    std::filesystem::create_directories(game / "Info" / "po");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before anything reads it.
    std::ofstream(game / "Info" / "po" / "fr.po") << kFrench;
    std::ofstream(game / "Info" / "po" / "de.po")
        << "msgid \"Play\"\nmsgstr \"Spielen\"\n\nmsgid \"Back\nmsgstr";
    std::ofstream(game / "Info" / "po" / "README") << "not a catalog";
    // English is listed first although it has no PO file, de comes before fr although it was
    // written later, and README is passed over.
    EXPECT_EQ(InstalledLanguages(game), (std::vector<std::string>{"en", "de", "fr"}));

    EXPECT_EQ(UseLanguage("fr", game), "fr");
    EXPECT_EQ(Tr("Play"), "Jouer");
    // A damaged catalog keeps what it could read.
    testing::internal::CaptureStderr();
    EXPECT_EQ(UseLanguage("de", game), "de");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Tr("Play"), "Spielen");
    EXPECT_EQ(Tr("Back"), "Back");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // Unknown codes, a path for a code, English: English, one line each.
    for (const char* code : {"xx", "../../etc/passwd", "en", ""}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(UseLanguage(code, game), "en") << code;
        const std::string message = testing::internal::GetCapturedStderr();
        // "en" and the empty code are proper requests for English and stay silent; the other two
        // codes must each explain themselves in one line.
        const bool english = std::string(code) == "en" || std::string(code).empty();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), english ? 0 : 1)
            << code << ": " << message;
        // German is still installed when the loop begins, so the first round also shows that a
        // refused code removes the old catalog instead of leaving "Spielen" in place.
        EXPECT_EQ(Tr("Play"), "Play");
        EXPECT_EQ(CurrentLanguage(), "en");
    }
    // The language's own files stand in for the English ones, where it has them.
    std::filesystem::create_directories(game / "Info" / "speech");
    std::filesystem::create_directories(game / "Languages" / "fr" / "Info" / "speech");
    for (const char* name : {"hello.wma", "hello.wma.say", "bye.wma", "bye.wma.say"})
        std::ofstream(game / "Info" / "speech" / name) << "en";
    // Only hello has French files; bye exists in English alone, to test the fallback.
    for (const char* name : {"hello.wma", "hello.wma.say"})
        std::ofstream(game / "Languages" / "fr" / "Info" / "speech" / name) << "fr";
    // Made while English is in use and kept through both switches below: the resolver has to
    // follow the current language at each Resolve, not the one it was constructed under.
    const PathResolver files(game);
    UseLanguage("fr", game);
    // Letter case is ignored inside the language's folder too.
    EXPECT_EQ(files.Resolve("\\Info\\Speech\\HELLO.wma"),
              game / "Languages" / "fr" / "Info" / "speech" / "hello.wma");
    EXPECT_EQ(files.Resolve("\\Info\\speech\\hello.wma.say"),
              game / "Languages" / "fr" / "Info" / "speech" / "hello.wma.say");
    EXPECT_EQ(files.Resolve("\\Info\\speech\\bye.wma"), game / "Info" / "speech" / "bye.wma");
    // Besides testing the way back, this leaves the process in English for the tests that follow.
    UseLanguage("en", game);
    EXPECT_EQ(files.Resolve("\\Info\\speech\\hello.wma"), game / "Info" / "speech" / "hello.wma");

    EXPECT_EQ(NativeName("fr"), "Français");
    EXPECT_TRUE(RightToLeft("ar"));
    EXPECT_FALSE(RightToLeft("hi"));
}

}  // namespace
}  // namespace zg
