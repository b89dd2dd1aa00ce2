// --dialog NAME --screenshot FILE: one dialog drawn at its own size into a PNG, headless, as
// its window would show it now (the options dialog filled from the preference files). A table
// of names, so that the photo wizard's stages join it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "dialogs/dialog_form.h"

namespace zg {

// Draws one dialog; the desktop is headless and the dialog's pictures come from the game folder.
using DialogDrawing = std::function<Picture(HeadlessDesktop& desktop, DialogFonts& fonts)>;

// Adds a name to the table (a later entry of the same name replaces it).
void RegisterDialogDrawing(const std::string& name, DialogDrawing drawing);
// The names known, in the order they were added.
std::vector<std::string> DialogDrawingNames();

// Runs --dialog: the process exit code (2 for an unknown name).
int DrawDialogByName(const Options& options, const std::string& dataDir);

}  // namespace zg
