// Start-up loaders of the process-wide registries in GameGlobals: the critter part lists and
// the global sound states, scripts, pictures and game objects, in the order start-up calls
// them (objects last: they refer to the pictures, sounds and scripts already registered).
//
// Paths written in the registry files are below AppPath and may use the header tokens
// ("<CurrentDirectory>\", "<PreviousDirectory>\", "<GlobalDirectory>\"); the current directory
// is the folder of the file the path is written in.
//
// Bad data never stops loading: a record cut short by the end of the file, a duplicate name or
// an object that cannot be made is skipped and reported as a data error with file and line.
// A missing registry file shows the "File ... not found" box once and loads nothing.
#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"

namespace zg {

// Called once per loaded record where the loading progress counts one (sound states, pictures,
// game objects).
using ProgressTick = std::function<void()>;

inline constexpr const char* kGlobalPicturesFile = "\\Info\\globalpictures.txt";
inline constexpr const char* kGlobalSoundStatesFile = "\\Info\\globalsoundstates.txt";
inline constexpr const char* kGlobalScriptStatesFile = "\\Info\\globalscriptstates.txt";
inline constexpr const char* kGlobalGameObjectsFile = "\\Info\\globalgameobjects.txt";

// Fills CritterNecks, CritterBodies, CritterHairs and CritterGlasses from
// "\Info\GlobalReferences\critters\" neck.txt, body.txt, hair.txt and glasses.txt: one part name
// per line (the whole line; blank lines skipped). A missing file leaves its list empty, with
// no message box.
void LoadCritterReferences();

// Records of four lines: name, sound file path, loop ("loop" or anything else), one unused
// line. Each becomes a MediaSoundState without parent (it plays on a player of its own), with
// Sound = AppPath + the resolved path; a missing sound file leaves it unplayable.
void LoadGlobalSoundStates(const ProgressTick& tick = {});

// Records of three lines: name, script file path, a separator line. Each script file is read
// with its "subscript" lines replaced by the named files' lines (resolved against the script
// file's folder) and parsed. A missing or empty script file registers no script.
void LoadGlobalScriptStates();

// Records of three lines: name, picture file path, one unused line. Each picture becomes a
// texture with the colour key RGB(200, 200, 200) and is registered with its source size; a
// picture that cannot be read is registered without a texture.
void LoadGlobalPictures(const ProgressTick& tick = {});

// One header file path per line. Each object is loaded with `drawingSurface` and `parent` (the
// game logic layer) and registered under its ObjectName. An object whose name contains
// "critter" gets a piece record: mass 15, movable, visible, at the object's position.
void LoadGlobalGameObjects(SurfaceHandle drawingSurface, ParentLink parent, const ProgressTick& tick = {});

// Releases every global object (with ShuttingDown set, so none of them saves or notifies) and
// empties the global objects, sound states, scripts, pictures and the animated-object registry.
void ReleaseGlobalRegistries();

// Resolves the header tokens of `writtenPath` against the folder of `containingFile` (both
// game paths; the result is below AppPath, without it).
std::string ResolveRegistryPath(const std::string& writtenPath, const std::string& containingFile);

}  // namespace zg
