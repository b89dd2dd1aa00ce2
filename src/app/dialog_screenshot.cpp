/*
 * Keeps a table of named dialog drawings and writes the one that options.dialog names to a PNG,
 * without creating a window or drawing device. RegisterPromptDrawings puts the start prompt's
 * drawings in the table on first need, so both DialogDrawingNames and DrawDialogByName call it
 * before looking. The result of DrawDialogByName serves as an exit code: 0 when saved, 1 when
 * saving fails, 2 for an unknown name.
 */
#include "app/dialog_screenshot.h"

#include <cstdio>
#include <utility>

#include "app/app_services.h"
#include "app/start_prompt.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/sdl/png_io.h"

namespace zg {

namespace {

// Built on the first call, so a registration made during static initialisation of another source
// file still finds a constructed table.
std::vector<std::pair<std::string, DialogDrawing>>& Table() {
    static std::vector<std::pair<std::string, DialogDrawing>> table;
    return table;
}

// The start prompt's dialogs, made as a start would make them but without writing a file: the
// options dialog shows what the preference files hold.
Picture DrawPromptDialog(HeadlessDesktop& desktop, DialogFonts& fonts, const std::string& which) {
    PreferenceState state;
    LoadPreferenceFiles(state);
    StartPrompt start(desktop, state, LoadMakerLinks());
    start.options().Fill(state);
    start.prompt().ShowNormalImages();
    // The casts below give the braced list one common pointer type, without which the loop would
    // not compile.
    for (DialogForm* form :
         {static_cast<DialogForm*>(&start.options()), static_cast<DialogForm*>(&start.age()),
          static_cast<DialogForm*>(&start.safeMode())}) {
        form->ShowNormalImages();
    }
    if (which == "options") return start.options().Render(fonts);
    if (which == "age") return start.age().Render(fonts);
    if (which == "safemode") return start.safeMode().Render(fonts);
    if (which == "prompt") return start.prompt().Render(fonts);
    // "start": the mascot beside the prompt, on a transparent ground where the window is cut away.
    const Picture prompt = start.prompt().Render(fonts);
    // Without its mascot picture, "start" gives the prompt alone.
    if (!start.mascot().Load()) return prompt;
    Picture mascot = start.mascot().Render(fonts);
    // A mascot of 100x200 beside a prompt of 300x150 makes a 400x200 picture; the 50 rows below
    // the prompt keep the ground.
    Picture both = MakePicture(mascot.width + prompt.width, std::max(mascot.height, prompt.height), 0);
    both.hasAlpha = true;
    for (auto& p : mascot.pixels) {
        // The mask leaves out the top byte, so the key colour is matched whatever that byte holds,
        // and the whole pixel is then zeroed.
        if ((p & 0xFFFFFFu) == kTransparentColour) p = 0;
    }
    mascot.hasAlpha = true;
    DrawPicture(both, mascot, 0, 0);
    DrawPicture(both, prompt, mascot.width, 0);
    return both;
}

void RegisterPromptDrawings() {
    if (!Table().empty()) return;
    for (const char* name : {"prompt", "options", "age", "safemode", "start"}) {
        const std::string which = name;
        // `which` is captured by value because the drawing stays in the table long after this loop
        // has ended.
        RegisterDialogDrawing(name, [which](HeadlessDesktop& desktop, DialogFonts& fonts) {
            return DrawPromptDialog(desktop, fonts, which);
        });
    }
}

}  // namespace

// Registering a name again replaces its drawing and keeps its place in the order. Names are
// compared exactly here, whereas DrawDialogByName ignores letter case.
void RegisterDialogDrawing(const std::string& name, DialogDrawing drawing) {
    for (auto& entry : Table()) {
        if (entry.first == name) {
            entry.second = std::move(drawing);
            return;
        }
    }
    Table().emplace_back(name, std::move(drawing));
}

std::vector<std::string> DialogDrawingNames() {
    RegisterPromptDrawings();
    std::vector<std::string> names;
    for (const auto& entry : Table()) names.push_back(entry.first);
    return names;
}

int DrawDialogByName(const Options& options, const std::string& dataDir) {
    RegisterPromptDrawings();
    // Points into the table's vector, so it holds only as long as no entry is added.
    const DialogDrawing* drawing = nullptr;
    for (const auto& entry : Table()) {
        if (IEquals(entry.first, options.dialog)) drawing = &entry.second;
    }
    if (drawing == nullptr) {
        std::string known;
        for (const auto& name : DialogDrawingNames()) known += " " + name;
        std::fprintf(stderr, "zindles-genius: there is no dialog \"%s\" (known:%s)\n", options.dialog.c_str(),
                     known.c_str());
        return 2;
    }
    // Declared before the desktop and fonts so that it is destroyed after them, and the services
    // stay installed throughout the drawing.
    AppServices services;
    services.InstallBasics(options, dataDir);
    Globals().AppPath = dataDir;
    HeadlessDesktop desktop;
    DialogFonts fonts;
    const Picture picture = (*drawing)(desktop, fonts);
    // Globals() outlives this function but the services do not, so the list is emptied while they
    // are still installed.
    Globals().AnimatedObjects.Clear();
    return SavePng(picture, options.screenshot) ? 0 : 1;
}

}  // namespace zg
