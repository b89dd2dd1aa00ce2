// One run of the game: start-up in its fixed order, the frame tick, window events and
// shutdown. Until the game's screens are driven by their controller, the run shows one object
// tree: the screen "introscreen" of "\Info\screens.txt", or the header given to --view.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/main_loop.h"
#include "app/options.h"
#include "app/progress_window.h"
#include "diagnostics/intelli_tester.h"
#include "engine/game_object.h"

namespace zg {

class TestingObject;

class Game final : public MessageReceiver {
  public:
    Game(Options options, std::string dataDir);
    ~Game() override;

    // Start-up, the loop, shutdown. Returns the process exit code.
    int Run();

    // Messages that climb out of the shown tree end here; they are printed for content authors.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;

  private:
    bool StartGame();
    void ShutdownGame();
    void FrameTick();
    void OnWindowEvent(const WindowEvent& e);
    std::string FindScreenHeader(const std::string& screenName) const;
    bool StartTester();
    // The global sound states, scripts, pictures and objects, then the tables, ticking the
    // progress window as they load.
    void LoadRegistriesAndTables(bool preview);
    // Writes the last frame drawn to the --screenshot file.
    void SaveScreenshot();
    // A pointer move or press at whole pixels of the 800 x 600 area, from the window or a replay.
    void OnPointer(int16_t x, int16_t y, bool press);
    // "mousemove_X_Y" / "mouseclick_X_Y" from the replay.
    void OnReplayedAction(const std::string& action);
    bool WriteRunMarker(const char* value);

    Options m_options;
    std::string m_dataDir;
    AppServices m_services;
    MainLoop m_loop;
    std::unique_ptr<TestingObject> m_eventLog;
    std::shared_ptr<GameObject> m_screen;
    IntelliTesterObj m_tester;
    frmProgressBar m_progress;
    uint32_t m_frameTimer = 0;
    int m_framesDrawn = 0;
    bool m_shutDown = false;
    int m_exitCode = 0;
};

}  // namespace zg
