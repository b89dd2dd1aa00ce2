// The platform services of one run of the program: real (SDL window, renderer, system clock,
// message boxes) or headless (virtual clock, software renderer, recorded boxes). Installs them
// into Services() and takes them out again when destroyed.
#pragma once
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/platform.h"
#include "platform/user_paths.h"

namespace zg {

class SdlWindow;
class SdlDrawDevice;

class AppServices {
  public:
    AppServices();
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // Creates the clock, timers, files and dialogs for `dataDir`: enough to write files and
    // show message boxes before the window exists. Decides the user folders (see user_paths.h),
    // points the file service's writes at the user data folder and, on its first start, seeds
    // the live pie menus there.
    void InstallBasics(const Options& options, const std::string& dataDir);
    // Creates the window (hidden) and the drawing device. False with the reason in `error`.
    bool CreateWindowAndDevice(const Options& options, std::string& error);
    // After loading: the game window fills the screen (unless --windowed).
    void ResetToFullScreen(const Options& options);
    // Drops the device and the window (shutdown).
    void ReleaseDevice();

    bool headless() const { return m_headless; }
    const UserPaths& userPaths() const { return m_userPaths; }
    VirtualClock* virtualClock() { return m_virtualClock.get(); }
    SdlWindow* sdlWindow() { return m_sdlWindow.get(); }
    // The window's drawing device; null when headless.
    SdlDrawDevice* sdlDevice() { return m_sdlWindow ? m_device.get() : nullptr; }

  private:
    bool m_headless = false;
    UserPaths m_userPaths;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<VirtualClock> m_virtualClock;
    std::unique_ptr<TimerQueue> m_timers;
    std::unique_ptr<PathResolver> m_files;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<PictureDecoder> m_decoder;
    std::unique_ptr<PictureCache> m_pictures;
    std::unique_ptr<HeadlessWindow> m_headlessWindow;
    std::unique_ptr<SdlWindow> m_sdlWindow;
    std::unique_ptr<SdlDrawDevice> m_device;
};

}  // namespace zg
