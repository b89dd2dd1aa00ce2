// Fuzzes the table and registry files as start-up reads them: backgrounds, questions, question
// table, quotes, random and persistence quotes, transition puzzles, the global pictures, sound
// states, scripts and objects, the critter part lists and the loading-time list. The first byte
// picks the file the rest replaces; its loader runs, then the lookups that use what it read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/object_registration.h"
#include "app/progress_window.h"
#include "app/registries.h"
#include "app/tables.h"
#include "engine/object_types.h"
#include "fuzz/fuzz_support.h"
#include "platform/random.h"
#include "sound/audio_system.h"

namespace {

using namespace zg;

class Parent final : public MessageReceiver {
  public:
    void HandleMessage(const std::string&, GameObject*, bool, bool&) override {}
};

// Asks the lookups about every name a table holds, and about one it does not.
void LookUpNames(const std::vector<variable>& names) {
    std::vector<std::string> asked{"nosuchpuzzle"};
    for (const variable& v : names) asked.push_back(v.m_strName);
    for (const std::string& name : asked) {
        LookupQuoteState(name);
        IsTransitionPuzzle(name);
        IsFinalTransitionPuzzle(name);
    }
}

void LookUpQuestions(const std::vector<QuestionEntry>& entries) {
    for (const QuestionEntry& e : entries) {
        FindQuestionEntry(e.strPuzzleName);
        PlayQuestionTableSound(e.strPuzzleName);
        AddQuestionToPieMenu(e.strPuzzleName);
    }
}

struct Choice {
    const char* file;     // replaced by the input, below the fixture root
    const char* restore;  // what the loader may change besides, put back afterwards
    void (*run)();
};

const Choice kChoices[] = {
    {"Info/backgrounds.txt", "",
     [] {
         LoadBackgroundList();
         PickRandomBackground();
     }},
    {"Info/questions.txt", "Info/GlobalReferences/PieMenus",
     [] {
         LoadQuestionEntries(Globals().AppPath + kQuestionsFile, Tables().QuestionEntries);
         LookUpQuestions(Tables().QuestionEntries);
     }},
    {"Info/questiontable.txt", "",
     [] {
         LoadQuestionEntries(Globals().AppPath + kQuestionTableFile, Tables().QuestionTable);
         for (const QuestionEntry& e : Tables().QuestionTable) PlayQuestionTableSound(e.strPuzzleName);
     }},
    {"Info/quotestable.txt", "",
     [] {
         LoadQuotesTable();
         LookUpNames(Tables().QuotesTable);
     }},
    {"Info/randomquotetable.txt", "",
     [] {
         LoadNameList(Globals().AppPath + kRandomQuotesFile, Tables().RandomQuotes);
         for (int i = 0; i < 4; ++i) PickRandomQuote();
     }},
    {"Info/persistencequotetable.txt", "",
     [] {
         LoadNameList(Globals().AppPath + kPersistenceQuotesFile, Tables().PersistenceQuotes);
         for (int i = 0; i < 4; ++i) PickRandomPersistenceQuote();
     }},
    {"Info/transitionpuzzles.txt", "",
     [] {
         LoadTransitionPuzzles();
         LookUpNames(Tables().TransitionPuzzles);
     }},
    {"Info/globalpictures.txt", "", [] { LoadGlobalPictures(); }},
    {"Info/globalsoundstates.txt", "", [] { LoadGlobalSoundStates(); }},
    {"Info/globalscriptstates.txt", "", [] { LoadGlobalScriptStates(); }},
    {"Info/globalgameobjects.txt", "",
     [] {
         static Parent parent;
         LoadGlobalGameObjects(0, &parent);
     }},
    {"Info/GlobalReferences/critters/neck.txt", "", [] { LoadCritterReferences(); }},
    {"Info/TimeToLoad.txt", "",
     [] {
         frmProgressBar bar;
         bar.TurnOnProgressBar(false);
         for (int i = 0; i < 40; ++i) bar.RegisterTick();
         bar.TurnOffProgressBar();
     }},
};
constexpr size_t kChoiceCount = sizeof(kChoices) / sizeof(kChoices[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::GameFolder folder("app");
    fuzz::Selected input;
    if (!fuzz::Select(data, size, kChoiceCount, input)) return 0;
    const Choice& choice = kChoices[input.choice];
    folder.Write(choice.file, input.bytes);

    fuzz::Headless services(folder.Root());
    services.Install();
    ResetTables();
    RegisterGameObjectTypes();
    AudioSystem::Init({.silent = true});
    SeedRandom(7);
    try {
        choice.run();
    } catch (const FatalErrorException&) {
    }
    ReleaseGlobalRegistries();
    AudioSystem::Shutdown();
    ResetObjectTypes();
    ResetTables();
    services.Uninstall();
    folder.Restore(choice.file);
    if (*choice.restore != '\0') folder.Restore(choice.restore);
    return 0;
}
