// One run of the program: start-up in its fixed order, the main loop, window events and
// shutdown. It runs the game itself (the game logic layer with its screens, cursors and music),
// or, with --view, shows one object tree for a content author, printing the messages that
// climb out of it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/family_controls.h"
#include "app/fps_meter.h"
#include "app/main_loop.h"
#include "app/options.h"
#include "app/progress_window.h"
#include "app/spoken_captions.h"
#include "diagnostics/intelli_tester.h"
#include "engine/game_object.h"

namespace zg {

class GameLogicLayer;
class TestingObject;

class Game final : public MessageReceiver {
  public:
    Game(Options options, std::string dataDir);
    ~Game() override;

    // Start-up, the loop, shutdown. Returns the process exit code.
    int Run();
    // The exit's saves, once: the saved game, the help flags and the run marker "Off", touching
    // nothing of the window. A clean exit makes them first; when the game ends where it stands
    // (the display went away and the windowing library ends the process) the exit handler does.
    void SaveAtAbruptExit();

    // The preview's parent: messages that climb out of the shown tree are printed.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;

  private:
    bool Previewing() const { return !m_options.viewHeader.empty(); }
    bool StartGame();
    bool CreateDevice();
    // The global sound states, scripts, pictures and objects, then the tables, ticking the
    // progress window as they load.
    void LoadRegistriesAndTables(MessageReceiver* parent);
    bool StartLayer();
    bool StartPreview();
    void ShutdownGame();
    // After a frame is drawn: count it, present it, stop after --frames, let events run.
    void PresentFrame();
    void OnWindowEvent(const WindowEvent& e);
    // A pointer move or press at whole pixels of the 800 x 600 area.
    void OnPointer(int16_t x, int16_t y, bool press);

    // The preview's own frame tick, pointer routing and recorder.
    void PreviewFrameTick();
    bool StartPreviewTester();
    void OnReplayedAction(const std::string& action);

    // Writes the last frame drawn to the --screenshot file.
    void SaveScreenshot();
    bool WriteRunMarker(const char* value);

    Options m_options;
    std::string m_dataDir;
    AppServices m_services;
    FamilyControls m_family;
    SpokenCaptions m_captions;
    MainLoop m_loop;
    std::unique_ptr<TestingObject> m_eventLog;
    frmProgressBar m_progress;
    std::unique_ptr<GameLogicLayer> m_layer;
    // The preview's tree, frame timer and recorder.
    std::shared_ptr<GameObject> m_preview;
    uint32_t m_previewTimer = 0;
    IntelliTesterObj m_previewTester;
    FpsMeter m_fps;  // with --fps
    int m_framesDrawn = 0;
    bool m_shutDown = false;
    bool m_exitSaved = false;
    int m_exitCode = 0;
};

}  // namespace zg
