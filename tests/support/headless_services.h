// The headless services the engine, screens and program tests run on: a virtual clock with its
// timer queue, a path resolver, recorded message boxes, a recording draw device and a picture
// cache, installed into Services(); data-error reports are collected.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_picture.h"
#include "render/textures.h"

namespace zg::test {

struct HeadlessServices {
    explicit HeadlessServices(uint32_t clockStart = 0) : clock(clockStart) {}

    // Installs every service, the resolver rooted at `root`.
    void InstallServices(const std::filesystem::path& root) {
        resolver.SetRoot(root);
        Platform& p = Services();
        p.clock = &clock;
        p.timers = &timers;
        p.files = &resolver;
        p.dialogs = &dialogs;
        p.device = &device;
        p.pictures = &pictures;
        SetDataErrorSink([this](const std::string& report) { dataErrors.push_back(report); });
    }
    // Takes them out again, with the textures made on the recording device.
    void UninstallServices() {
        ClearTextureCache();
        SetDataErrorSink({});
        Services() = Platform{};
    }

    VirtualClock clock;
    TimerQueue timers{clock};
    PathResolver resolver;
    RecordingDialogs dialogs;
    RecordingDevice device;
    SdlPictureDecoder decoder;
    PictureCache pictures{decoder};
    std::vector<std::string> dataErrors;
};

}  // namespace zg::test
