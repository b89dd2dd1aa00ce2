// The controls a family expects around the game: the settings file (volumes, captions, scaling,
// filtering, parent lock, large pointer, the window's place), the desktop keys (full screen,
// mute, screenshot) and the parent lock, and the screen saver held off while a puzzle runs.
// The game hands it every window event first and calls it once a frame.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/parent_lock.h"
#include "app/screenshot_note.h"
#include "app/settings.h"
#include "platform/user_paths.h"
#include "platform/window.h"
#include "screens/setting_controls.h"

namespace zg {

class SdlWindow;
class SdlDrawDevice;

// It is the settings screen's port: a change made there takes effect at once and is saved.
class FamilyControls final : public FamilySettingsPort {
  public:
    // Reads the settings file and applies it: the sound mix (to the installed audio system),
    // and, with a real window, scaling, filtering, the window's place and full screen unless
    // `windowedOption` (--windowed) asks for a window.
    void Start(const UserPaths& paths, SdlWindow* window, SdlDrawDevice* device, bool windowedOption);
    // Desktop keys and the parent lock. True when the event is used up (done or refused); a
    // parent gesture is turned into Escape, which asks whether to stop playing.
    bool Filter(WindowEvent& e);
    // Once a frame, after drawing and before presenting: the screen saver follows whether a
    // puzzle runs, and a screenshot's flash and its note are drawn over the frame.
    void OnFrame();
    // Saves the settings when they changed (the window's place among them).
    void Stop();

    const GameSettings& Settings() const { return m_settings; }

    std::string SettingValue(const std::string& name) const override;
    bool ChangeSetting(const std::string& name, const std::string& value) override;
    bool SettingsOpen() const override;
    // A short note for the grown-up at the foot of the screen (a save that failed), over the
    // frame for a few seconds, in place of one still shown.
    void ShowNote(const std::string& title, const std::string& detail);
    // The title of the note on the screen now; empty when none is shown.
    std::string NoteShown() const;
    // The last screenshot written (empty before the first).
    const std::filesystem::path& LastScreenshot() const { return m_lastScreenshot; }

  private:
    void ApplySound() const;
    void ApplyPicture() const;
    bool Save();
    void TakeScreenshot();

    std::filesystem::path m_settingsFile;
    std::filesystem::path m_picturesFolder;
    GameSettings m_settings;
    GameSettings m_loaded;
    ParentLock m_lock;
    SdlWindow* m_window = nullptr;
    SdlDrawDevice* m_device = nullptr;
    std::filesystem::path m_lastScreenshot;
    uint32_t m_flashStart = 0;
    ScreenshotNote m_note;
    std::string m_noteTitle;
    bool m_flashing = false;
    bool m_started = false;
};

}  // namespace zg
