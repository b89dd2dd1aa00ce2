// Resetting the game's progress: the next start begins without a saved game and with the pie
// menus as they were first installed. Called by the "resetgame" message and by the options
// dialog.
#pragma once

namespace zg {

// Deletes AppPath + "\userdata.txt" if it exists, then replaces the pie-menu folder
// AppPath + "\Info\GlobalReferences\PieMenus" by a copy of "IntroPieMenus" beside it.
//
// Symbolic links are never followed out of the game folder: links inside the live folder are
// removed as links, links in the pristine copy are copied as links, and a pristine folder that is
// itself a link is not used. The copy is made beside the live folder first and put in its place
// afterwards, so a failure leaves the live menus as they were. Without a pristine folder the
// live menus stay untouched. Failures are reported in the event log; returns false then.
bool ResetGameProgress();

// First start with a user folder of its own: when the user folder has no live pie menus yet,
// they are made as a copy of "IntroPieMenus" (the game folder's, or the user's own). True when
// a copy was made.
bool SeedLivePieMenus();

}  // namespace zg
