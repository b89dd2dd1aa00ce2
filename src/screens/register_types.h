// Start-up registration of the interface types with the type factory.
#pragma once

namespace zg {

// Makes the type factory build the interface types: "hall", "overlay" (ScreenObject), "menu",
// "button", "dialog", "key" (ButtonObject), "background", "keybutton", "unlockablebutton",
// "questionbutton", "shootingStar", "critterobject", "doctor", "patient" (PatientObject),
// "subgame", "tool", "bodyview", "questionobject" and "puzzlebutton". Call once at start-up,
// before any object is loaded; ResetObjectTypes undoes it.
void RegisterInterfaceTypes();

}  // namespace zg
