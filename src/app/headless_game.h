#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/options.h"
#include "screens/game_logic_layer.h"

namespace zg {

class TestingObject;

// The game started without a window on the virtual clock, showing one screen: what the puzzle
// runner and the solver play on. Releases everything it loaded when stopped.
class HeadlessGame {
  public:
    HeadlessGame() = default;
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame() { Stop(); }

    // Starts the game from `dataDir` and switches to `screen`; 0, or the exit code when that
    // fails. `hooks` bring the caller's ShutdownGame and PresentFrame; `loaded` runs once the
    // registries and tables are loaded, before the layer turns on.
    int Start(const Options& options, const std::string& dataDir, const std::string& screen,
              GameLogicHooks hooks, const std::function<void()>& loaded = {});
    void Stop();

    GameLogicLayer* Layer() const { return m_layer.get(); }
    AppServices& Services() { return m_services; }

  private:
    AppServices m_services;
    std::unique_ptr<TestingObject> m_eventLog;
    std::unique_ptr<GameLogicLayer> m_layer;
    bool m_started = false;
};

}  // namespace zg
