// Message boxes and input boxes. Headless runs record them instead of blocking.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zg {

inline constexpr const char* kGameTitle = "Zindle's Genius";

enum class BoxIcon { None, Information, Warning, Error };

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Shows a message box with an OK button and waits for it.
    virtual void MessageBox(const std::string& text, const std::string& title = kGameTitle,
                            BoxIcon icon = BoxIcon::None) = 0;
    // Asks Yes/No; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& title = kGameTitle) = 0;
};

// Keeps every box it is asked to show; answers questions with a fixed answer.
class RecordingDialogs final : public Dialogs {
  public:
    struct Box {
        std::string text;
        std::string title;
        BoxIcon icon;
    };
    void MessageBox(const std::string& text, const std::string& title, BoxIcon icon) override;
    bool AskYesNo(const std::string& text, const std::string& title) override;

    std::vector<Box> boxes;
    bool answer = false;
    // Also print each box on standard error (the headless program does; tests do not).
    bool echoToStderr = false;
};

}  // namespace zg
