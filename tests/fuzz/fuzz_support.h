// What every fuzz target shares: a private copy of a fixture game folder in the temporary
// directory (made once per process, removed at exit), the headless services installed over it
// with data errors and message boxes swallowed, and the input written into one of its files, so
// that each target reaches its reader exactly as the game does: through a game path.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/data_file.h"
#include "engine/globals.h"
#include "platform/fatal.h"
#include "platform/platform.h"
#include "support/headless_services.h"

namespace zg::fuzz {

namespace fs = std::filesystem;

// The input split into the selector (its first byte, modulo `choices`) and the file's bytes.
struct Selected {
    size_t choice = 0;
    std::string_view bytes;
};
inline bool Select(const uint8_t* data, size_t size, size_t choices, Selected& out) {
    if (size == 0) return false;
    out.choice = data[0] % choices;
    out.bytes = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    return true;
}

// A copy of tests/fixtures/<fixture> that the inputs are written into. Each input starts from
// the pristine copy of the file it replaces (Restore), so inputs do not leak into one another.
class GameFolder {
  public:
    explicit GameFolder(const std::string& fixture) {
        m_root = fs::temp_directory_path() / ("zg_fuzz_" + std::to_string(::getpid()) + "_" + Flat(fixture));
        fs::remove_all(m_root);
        fs::copy(fs::path(ZG_FIXTURES) / fixture, m_root, fs::copy_options::recursive);
        m_pristine = fs::path(m_root.string() + ".pristine");
        fs::remove_all(m_pristine);
        fs::copy(m_root, m_pristine, fs::copy_options::recursive);
    }
    ~GameFolder() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
        fs::remove_all(m_pristine, ec);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const fs::path& Root() const { return m_root; }
    // Puts the game folder back as the fixture has it (what a previous input wrote is gone).
    void Restore() const {
        std::error_code ec;
        fs::remove_all(m_root, ec);
        fs::copy(m_pristine, m_root, fs::copy_options::recursive, ec);
    }
    // Puts back one file or folder as the fixture has it (removed when the fixture has none).
    void Restore(const std::string& relative) const {
        std::error_code ec;
        fs::remove_all(m_root / relative, ec);
        if (fs::exists(m_pristine / relative, ec)) {
            fs::copy(m_pristine / relative, m_root / relative, fs::copy_options::recursive, ec);
        }
    }
    // Writes the bytes into the file at `relative` (slashes, below the root).
    void Write(const std::string& relative, std::string_view bytes) const {
        const fs::path file = m_root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }

  private:
    static std::string Flat(std::string text) {
        for (char& c : text) {
            if (c == '/') c = '_';
        }
        return text;
    }
    fs::path m_root;
    fs::path m_pristine;
};

// The headless services over a game folder; AppPath is its root. Reports are counted, not
// printed (a fuzz run reads thousands of bad files a second), unless ZG_FUZZ_VERBOSE is set.
struct Headless : test::HeadlessServices {
    explicit Headless(const fs::path& root) : m_root(root) {}
    void Install() {
        ResetGlobals();
        Globals().AppPath = m_root.string();
        Globals().GameIsActive = true;
        InstallServices(m_root);
        static const bool verbose = std::getenv("ZG_FUZZ_VERBOSE") != nullptr;
        SetDataErrorSink([this](const std::string& report) {
            ++reports;
            if (verbose) std::fprintf(stderr, "data error: %s\n", report.c_str());
        });
        // A fatal data error ends the game with its message by design; here it ends the input.
        SetFatalHandler([](const std::string& message) { throw FatalErrorException{message}; });
    }
    void Uninstall() {
        ResetGlobals();
        SetFatalHandler({});
        UninstallServices();
        dialogs.boxes.clear();
    }
    fs::path m_root;
    size_t reports = 0;
};

}  // namespace zg::fuzz
