/*
 * Loads the settings at start, passes them on to the audio system, the window and the drawing
 * device, and writes them back when they change. Filter puts each window event to the parent lock
 * and carries out its answer, while OnFrame draws over the frame whatever flash or note is still
 * running. m_settings is the live copy and m_loaded the last one read or written, so comparing the
 * two tells Stop whether anything needs saving. Start has to come first, since it sets the file to
 * save to, and Stop does nothing without it.
 */
#include "app/family_controls.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/globals.h"
#include "platform/catalog.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "platform/sdl/png_io.h"
#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_window.h"
#include "sound/audio_system.h"

namespace zg {

namespace {

constexpr uint32_t kFlashMs = 1000;

// Without a clock the time stands at 0, so callers need no check of their own.
uint32_t Now() {
    return Services().clock ? Services().clock->Now() : 0;
}

// Local time to the second, 30 characters in all. Two shots within one second get the same name,
// which TakeScreenshot sorts out.
std::string ScreenshotName() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "zindles-genius-%Y%m%d-%H%M%S", &local);
    return text;
}

// Each line of the settings file that was left out, told once in the event log (and on standard
// error): a grown-up who wrote it by hand can find out why it had no effect.
void TellSettingsProblems(const std::filesystem::path& file, const std::vector<std::string>& problems) {
    // Keeps a badly broken file from flooding the log: with 23 problems, 20 are told one by one
    // and a last line says "3 more lines left out".
    constexpr size_t kTold = 20;
    for (size_t i = 0; i < problems.size() && i < kTold; ++i) {
        const std::string line = file.string() + ": " + problems[i];
        LogGeneralWarning(line);
        std::fprintf(stderr, "zindles-genius: %s\n", line.c_str());
    }
    if (problems.size() > kTold) {
        const std::string more =
            file.string() + ": " + std::to_string(problems.size() - kTold) + " more lines left out";
        LogGeneralWarning(more);
        std::fprintf(stderr, "zindles-genius: %s\n", more.c_str());
    }
}

}  // namespace

void FamilyControls::Start(const UserPaths& paths, SdlWindow* window, SdlDrawDevice* device,
                           bool windowedOption) {
    m_started = true;
    m_settingsFile = paths.SettingsFile();
    m_picturesFolder = PicturesFolder(ProcessEnvironment());
    std::vector<std::string> problems;
    m_settings = GameSettings::Load(m_settingsFile, &problems);
    TellSettingsProblems(m_settingsFile, problems);
    // The baseline for Stop, taken before anything can alter m_settings.
    m_loaded = m_settings;
    m_window = window;
    m_device = device;
    SetFamilySettings(this);
    ApplySound();
    ApplyPicture();
    // Sound and filtering are applied by now; the rest needs a window.
    if (!m_window) return;
    if (m_settings.window) {
        const WindowPlace& w = *m_settings.window;
        m_window->SetWindowPlace({w.x, w.y, w.width, w.height});
    }
    // The program has made the window full screen already (unless --windowed said otherwise).
    if (!windowedOption && !m_settings.fullScreen) m_window->SetMode(WindowMode::Windowed);
}

void FamilyControls::ApplySound() const {
    AudioSystem* audio = AudioSystem::Get();
    if (!audio) return;
    SoundMix mix;
    // Dividing by 100.0 keeps the fraction: a volume of 75 becomes 0.75. Muting travels
    // separately, so the volumes are still there when it ends.
    mix.music = m_settings.musicVolume / 100.0;
    mix.effects = m_settings.effectsVolume / 100.0;
    mix.speech = m_settings.speechVolume / 100.0;
    mix.muted = m_settings.muted;
    audio->SetMix(mix);
}

void FamilyControls::ApplyPicture() const {
    if (m_device) m_device->SetFrameFiltering(m_settings.smoothFiltering);
    if (m_window) m_window->SetIntegerScaling(m_settings.integerScaling);
}

std::string FamilyControls::SettingValue(const std::string& name) const {
    return m_settings.Value(name);
}

// A refused name or value returns false with nothing applied or written. Once accepted, the result
// is true even if the save fails, because the change is already in effect.
bool FamilyControls::ChangeSetting(const std::string& name, const std::string& value) {
    if (!m_settings.Change(name, value)) return false;
    ApplySound();
    ApplyPicture();
    // A new language speaks from the next line on: its catalog for words, its folder for the
    // spoken lines and pictures loaded from now.
    if (name == "language" && Services().files) UseLanguage(value, Services().files->Root());
    // Kept at once: a settings screen whose change is lost when the power goes would puzzle a
    // parent more than a file written a few times. One that cannot be kept is said so.
    if (!Save())
        ShowNote(Tr("This change cannot be kept"),
                 Tr("It works now, but the disk is full or cannot be written."));
    return true;
}

bool FamilyControls::SettingsOpen() const {
    return m_lock.Unlocked(m_settings.parentLock, Now());
}

bool FamilyControls::Filter(WindowEvent& e) {
    switch (m_lock.Decide(e, m_settings.parentLock, Now())) {
        case ParentLock::Action::Pass:
            return false;
        case ParentLock::Action::Refuse:
            return true;
        case ParentLock::Action::AskToLeave:
            // Replaces the whole event, so nothing of the gesture is left in it; returning false
            // lets the caller handle it as a key press.
            e = WindowEvent{WindowEvent::Kind::KeyPress};
            e.key = 27;
            return false;
        case ParentLock::Action::ToggleFullScreen:
            if (m_window) {
                m_window->ToggleFullScreen();
                // Read back from the window instead of flipped, so the setting matches the mode it
                // is really in. Like the mute below, it reaches the file with the next save, at
                // the latest in Stop.
                m_settings.fullScreen = m_window->Mode() != WindowMode::Windowed;
            }
            return true;
        case ParentLock::Action::ToggleMute:
            m_settings.muted = !m_settings.muted;
            ApplySound();
            return true;
        case ParentLock::Action::Screenshot:
            TakeScreenshot();
            return true;
    }
    return false;
}

void FamilyControls::TakeScreenshot() {
    DrawDevice* device = Services().device;
    if (!device || m_picturesFolder.empty()) return;
    const std::string name = ScreenshotName();
    std::filesystem::path file = m_picturesFolder / (name + ".png");
    std::error_code ec;
    // Takes the first free name: name.png, then name-2.png, name-3.png. With the error code, a
    // folder that cannot be read ends the search instead of throwing.
    for (int n = 2; std::filesystem::exists(file, ec); ++n) {
        file = m_picturesFolder / (name + "-" + std::to_string(n) + ".png");
    }
    std::filesystem::create_directories(m_picturesFolder, ec);
    // On failure there is no flash or note, and m_lastScreenshot still names the previous picture.
    if (!SavePng(device->ReadPixels(), file)) return;
    m_lastScreenshot = file;
    std::printf("screenshot saved: %s\n", file.c_str());
    std::fflush(stdout);
    m_flashing = true;
    m_flashStart = Now();
    // Shares its start time with the flash, so both run from the same moment.
    m_note.Show(file.string(), m_flashStart);
    m_noteTitle = "Picture saved";
}

void FamilyControls::ShowNote(const std::string& title, const std::string& detail) {
    m_note.ShowText(title, detail, Now());
    m_noteTitle = title;
}

std::string FamilyControls::NoteShown() const {
    // m_noteTitle is not cleared when a note runs out, so the note itself is asked whether it
    // still shows.
    return m_note.Shown(Now()) ? m_noteTitle : std::string();
}

void FamilyControls::OnFrame() {
    if (m_window) m_window->HoldOffScreenSaver(Globals().RunningPuzzles.Count() > 0);
    DrawDevice* device = Services().device;
    if (!device) return;
    const uint32_t now = Now();
    // Unsigned subtraction gives the right age even when the clock wraps. Ending the flash here
    // also keeps the age below kFlashMs, so the fade further down cannot go below zero.
    if (m_flashing && now - m_flashStart >= kFlashMs) m_flashing = false;
    if (!m_flashing && !m_note.Shown(now)) return;
    device->BeginScene();
    if (m_flashing) {
        // A camera's flash over the frame, fading out: the picture has been taken.
        const uint32_t age = now - m_flashStart;
        // Fades in a straight line: 160 at the start, 80 after 500 ms, 0 at the very end.
        const auto alpha = static_cast<uint32_t>(160 * (kFlashMs - age) / kFlashMs);
        const uint32_t colour = (alpha << 24) | 0xFFFFFF;
        // White with the alpha in the top byte, its corners in strip order over the whole 800 by
        // 600 frame.
        const ScreenVertex quad[4] = {{0, 0, 0, 1, colour, 0, 0},
                                      {800, 0, 0, 1, colour, 1, 0},
                                      {0, 600, 0, 1, colour, 0, 1},
                                      {800, 600, 0, 1, colour, 1, 1}};
        device->SetBlend(BlendMode::Alpha);
        device->SetTexture(nullptr);
        device->DrawTriangleStrip(quad, 4);
    }
    // Then the note saying where the picture went.
    m_note.Draw(*device, now);
    device->EndScene();
}

void FamilyControls::Stop() {
    if (!m_started) return;
    m_started = false;
    // Leaves the port alone if another object has been installed since.
    if (FamilySettings() == this) SetFamilySettings(nullptr);
    if (m_window) {
        // The place is recorded only in windowed mode; after full screen the one saved earlier
        // stays.
        if (const auto p = m_window->WindowPlace(); p && m_window->Mode() == WindowMode::Windowed) {
            m_settings.window = WindowPlace{p->x, p->y, p->width, p->height};
        }
        m_window->HoldOffScreenSaver(true);
    }
    // An unchanged file is not rewritten, but a moved window is enough to cause a save.
    if (m_settings == m_loaded) return;
    Save();
}

bool FamilyControls::Save() {
    if (!m_settings.Save(m_settingsFile)) {
        std::fprintf(stderr, "zindles-genius: could not save the settings in %s\n", m_settingsFile.c_str());
        return false;
    }
    // Updated only after a successful write: a failed one leaves the copies different, so Stop
    // tries again.
    m_loaded = m_settings;
    return true;
}

}  // namespace zg
