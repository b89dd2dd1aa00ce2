// A state of an object: the names of the sound state, animation state and script it binds.
#pragma once
#include <string>

namespace zg {

struct ObjState {
    std::string Name;
    // A sound-state name, "nothing" or "unchanged" (keep what plays).
    std::string SoundState;
    // An animation-state name, "nothing", "unchanged" or "terminate".
    std::string AnimationState;
    // A script name or "nothing".
    std::string ScriptState;
};

}  // namespace zg
