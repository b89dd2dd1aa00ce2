// The family's volumes: music, effects and speech each scaled on its own, and a mute switch.
// A sound's kind follows from its file: the background music "vintage.wma" is music, a file in
// a folder named "speech" is the guide speaking, everything else an effect.
#pragma once
#include <string>

namespace zg {

enum class SoundKind { Music, Effect, Speech };

SoundKind KindOfSound(const std::string& gamePath);

struct SoundMix {
    double music = 1.0;  // 0 ... 1, multiplied into each voice's gain
    double effects = 1.0;
    double speech = 1.0;
    bool muted = false;

    // The factor for a sound of that kind (0 while muted).
    double Factor(SoundKind kind) const;
};

}  // namespace zg
