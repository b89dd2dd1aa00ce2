/*
 * Builds the services, keeps them in AppServices' own members and publishes plain pointers to them
 * through Services(). InstallBasics comes first: it settles headless or not, and
 * CreateWindowAndDevice relies on that choice and on the dialogs made there. ReleaseDevice undoes
 * only the window and device part, while the destructor takes out everything.
 */
#include "app/app_services.h"

#include "app/item_captions.h"
#include "engine/globals.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_window.h"
#include "render/textures.h"
#include "screens/reset_progress.h"

namespace zg {

AppServices::AppServices() = default;

AppServices::~AppServices() {
    ReleaseDevice();
    // The destructor body runs before the members are destroyed, so Services() is emptied while
    // its pointers are still valid.
    Services() = Platform{};
}

void AppServices::InstallBasics(const Options& options, const std::string& dataDir) {
    m_headless = options.headless;
    Platform& p = Services();
    if (m_headless) {
        m_virtualClock = std::make_unique<VirtualClock>();
        p.clock = m_virtualClock.get();
        auto dialogs = std::make_unique<RecordingDialogs>();
        dialogs->echoToStderr = true;
        // Nobody is there to answer: a headless run says Yes, as the grown-up watching it would.
        dialogs->answer = true;
        m_dialogs = std::move(dialogs);
    } else {
        m_clock = std::make_unique<SystemClock>();
        p.clock = m_clock.get();
        m_dialogs = std::make_unique<SdlDialogs>();
    }
    // The queue is built on the clock, so p.clock must already be set. The members are declared
    // clock first, so the queue is destroyed before the clock it uses.
    m_timers = std::make_unique<TimerQueue>(*p.clock);
    m_files = std::make_unique<PathResolver>(dataDir);
    m_userPaths = DecideUserPaths(
        {.gameFolder = dataDir, .dataGiven = !options.dataDir.empty(), .portableFlag = options.portable},
        ProcessEnvironment());
    if (m_userPaths.SeparateUserFolder()) m_files->SetUserRoot(m_userPaths.dataFolder);
    m_decoder = std::make_unique<SdlPictureDecoder>();
    m_pictures = std::make_unique<PictureCache>(*m_decoder);
    p.timers = m_timers.get();
    p.files = m_files.get();
    p.dialogs = m_dialogs.get();
    p.pictures = m_pictures.get();
    TellWriteFailuresToEventLog();
    // Seeding writes to the user data folder, so it comes after SetUserRoot.
    SeedLivePieMenus();
}

bool AppServices::CreateWindowAndDevice(const Options& options, std::string& error) {
    Platform& p = Services();
    if (m_headless) {
        m_headlessWindow = std::make_unique<HeadlessWindow>();
        p.window = m_headlessWindow.get();
        m_device = SdlDrawDevice::CreateSoftware(&error);
    } else {
        m_sdlWindow =
            SdlWindow::Create(options.windowed ? WindowMode::Windowed : WindowMode::FullScreen, &error);
        if (!m_sdlWindow) return false;
        p.window = m_sdlWindow.get();
        // The cast holds because InstallBasics makes SdlDialogs whenever the run is not headless.
        static_cast<SdlDialogs*>(m_dialogs.get())->SetParent(m_sdlWindow->Handle());
        m_device = SdlDrawDevice::ForRenderer(m_sdlWindow->Renderer(), &error);
    }
    p.device = m_device.get();
    // A still screen costs neither drawing nor showing: a frame equal to the last is skipped.
    if (m_device) m_device->SetSkipUnchangedFrames(true);
    return m_device != nullptr;
}

void AppServices::ResetToFullScreen(const Options& options) {
    if (m_sdlWindow && !options.windowed) m_sdlWindow->SetMode(WindowMode::FullScreen);
}

// The destructor calls this even after an explicit shutdown, or when InstallBasics never ran,
// which is why m_dialogs is tested. The order matters: cached textures go before the device, the
// device before the window whose renderer it draws with, and the dialogs let go of their parent
// before that window is destroyed.
void AppServices::ReleaseDevice() {
    ReleaseParticleTextures();
    ClearTextureCache();
    ResetItemCaptions();
    Platform& p = Services();
    p.device = nullptr;
    m_device.reset();
    if (m_dialogs && !m_headless) static_cast<SdlDialogs*>(m_dialogs.get())->SetParent(nullptr);
    p.window = nullptr;
    m_sdlWindow.reset();
    m_headlessWindow.reset();
}

}  // namespace zg
