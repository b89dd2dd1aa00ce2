// The dialogs before the game, in the shared dialog look: the start prompt, the options dialog,
// the age dialog and the safe-mode dialog. Each lays out its controls and image buttons and
// knows its own selections; what their buttons lead to is wired by the start prompt's flow
// (start_prompt.h) through the `on...` callbacks.
#pragma once
#include <functional>
#include <string>

#include "app/preferences.h"
#include "dialogs/dialog_form.h"

namespace zg {

// The maker's web page, its address and tagline as the links show them, and the support
// address: settings in "\maker.txt" of the game folder ("web URL", "address TEXT",
// "tagline TEXT", "support ADDRESS", one a line), with our own defaults for what it lacks.
struct MakerLinks {
    std::string webPage = "https://www.pemberlux.example/";
    std::string address = "www.pemberlux.example";
    std::string tagline = "Games that make children think!";
    std::string support = "support@pemberlux.example";
};
MakerLinks LoadMakerLinks();

// `PobbletonPrompt`: image buttons 1-2 Play Game, 3-4 the photo-personalization entry (never
// shown), 5-6 Game Options, 7-12 the caption buttons; the two link labels.
class PobbletonPrompt final : public DialogForm {
  public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 340;
    explicit PobbletonPrompt(const MakerLinks& links);

    std::function<void()> onPlay, onPersonalize, onOptions, onClose, onOpenWebPage;
    Label* visitLabel = nullptr;
    Label* webLabel = nullptr;
};

// `frmOptionsMenu`: difficulty, reset of progress, and the hidden photo and graphics frames.
class frmOptionsMenu final : public DialogForm {
  public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 400;
    explicit frmOptionsMenu(const MakerLinks& links);

    // The option buttons from the preference state: 16-bit or 32-bit; Easy, Hard or else
    // Normal; On or Off. The reset choice is kept.
    void Fill(const PreferenceState& state);
    // The selections into the state. True when "Yes" (reset the game) is selected.
    bool Apply(PreferenceState& state) const;

    // OK and close both.
    std::function<void()> onDone;
    std::function<void()> onOpenWebPage;
    OptionButton *easy = nullptr, *normal = nullptr, *hard = nullptr;
    OptionButton *resetYes = nullptr, *resetNo = nullptr;
    OptionButton *photoOff = nullptr, *photoOn = nullptr;
    OptionButton *bits32 = nullptr, *bits16 = nullptr;
    Frame *photoFrame = nullptr, *graphicsFrame = nullptr;
    Label *webLabel = nullptr, *supportLabel = nullptr;
};

// `frmDifficultyMenu`: the child's age group, asked on the very first Play.
class frmDifficultyMenu final : public DialogForm {
  public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 320;
    frmDifficultyMenu();

    // "Easy" for 3-4, "Hard" for 8+, otherwise (no choice too) "Normal".
    std::string ChosenLevel() const;

    // OK and close both.
    std::function<void()> onDone;
    OptionButton *age34 = nullptr, *age57 = nullptr, *age8 = nullptr;
};

// `frmSafeMode`: offered when the previous run did not end normally.
class frmSafeMode final : public DialogForm {
  public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 320;
    frmSafeMode();

    // OK answers with the choice; closing the dialog (its close button, or its window's) answers
    // "No": a question left unanswered must not turn safe mode on for good.
    std::function<void()> onDone, onClose;
    OptionButton *safeMode = nullptr, *normalMode = nullptr;
};

}  // namespace zg
