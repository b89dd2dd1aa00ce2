/*
 * Deletes the saved game and swaps the live pie menus for a copy of the pristine ones. Resetting
 * and first-start seeding share ReplacePieMenus, which builds the copy under a side name, deletes
 * the live folder and then renames the copy. Paths are built from AppPath and go through the
 * PathResolver before the disk is touched.
 */
#include "screens/reset_progress.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/globals.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace zg {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSavedGame = "\\userdata.txt";
constexpr const char* kLiveMenus = "\\Info\\GlobalReferences\\PieMenus";
constexpr const char* kIntroMenus = "\\Info\\GlobalReferences\\IntroPieMenus";

bool IsRealFolder(const fs::path& path) {
    // symlink_status looks at the path itself, so a link to a folder gives false. A missing path
    // or a failed query also gives false, without an exception.
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

// Puts a fresh copy of the pristine menus in place of the live ones.
bool ReplacePieMenus(const PathResolver& files) {
    const std::string appPath = Globals().AppPath;
    const fs::path intro = files.Resolve(appPath + kIntroMenus);
    const fs::path live = files.Resolve(appPath + kLiveMenus);
    if (!IsRealFolder(intro)) {
        LogGeneralWarning(appPath + kIntroMenus + ": no such folder; the pie menus are left as they are");
        return false;
    }
    fs::path fresh = live;
    // Appends to the last name instead of adding a level: "PieMenus" becomes "PieMenus.new", a
    // sibling of the live folder.
    fresh += ".new";
    // Clears what an interrupted earlier run may have left, so that old files do not mix with the
    // new copy.
    DeleteFolderRecursive(fresh);
    if (!CopyFolder(intro, fresh)) {
        DeleteFolderRecursive(fresh);
        LogGeneralWarning(appPath + kIntroMenus +
                          ": could not be copied; the pie menus are left as they are");
        return false;
    }
    std::error_code ec;
    // The link itself is tested, so even a dangling link counts as existing and is deleted before
    // the rename.
    const bool liveExists = fs::exists(fs::symlink_status(WriteTarget(live), ec));
    if (liveExists && !DeleteFolderRecursive(live)) {
        DeleteFolderRecursive(fresh);
        LogGeneralWarning(appPath + kLiveMenus +
                          ": could not be deleted; the pie menus are left as they are");
        return false;
    }
    // Both paths may name the game folder; the file service moves them into the user folder.
    if (!RenamePath(fresh, live)) {
        LogGeneralWarning(appPath + kLiveMenus + ": the fresh copy could not be put in place");
        return false;
    }
    return true;
}

}  // namespace

bool SeedLivePieMenus() {
    PathResolver* files = Services().files;
    if (files == nullptr || files->UserRoot().empty()) return false;
    // Menus the user already has are never replaced by seeding.
    if (files->ExistsInUserRoot(Globals().AppPath + kLiveMenus)) return false;
    return ReplacePieMenus(*files);
}

bool ResetGameProgress() {
    PathResolver* files = Services().files;
    if (files == nullptr) return false;
    const std::string savedGame = Globals().AppPath + kSavedGame;
    bool ok = true;
    // A failed delete is remembered in ok but does not stop the menus from being reset.
    if (files->Exists(savedGame) && !DeleteFileIfExists(files->Resolve(savedGame))) {
        LogGeneralWarning(savedGame + ": could not be deleted");
        ok = false;
    }
    files->Invalidate();
    // The call stands left of && so that it runs even when ok is already false; the other way
    // round, a failed delete would skip the menus.
    ok = ReplacePieMenus(*files) && ok;
    files->Invalidate();
    return ok;
}

}  // namespace zg
