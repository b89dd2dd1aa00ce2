/*
 * Sorts a sound into music, speech or effect by its path alone, and gives the volume factor for
 * that kind.
 */
#include "sound/sound_mix.h"

#include <algorithm>

namespace zg {

namespace {

// Folds only ASCII letters, so the result does not depend on the locale.
std::string Folded(const std::string& path) {
    std::string s = path;
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '/') c = '\\';
    }
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

SoundKind KindOfSound(const std::string& gamePath) {
    const std::string p = Folded(gamePath);
    // The game asks for ".wav" names and plays the ".wma" beside them.
    if (EndsWith(p, "\\vintage.wma") || EndsWith(p, "\\vintage.wav")) return SoundKind::Music;
    // The separators on both sides demand a folder: "a/Speech/b.wma" matches, "a/speech.wma" does
    // not.
    if (p.find("\\speech\\") != std::string::npos) return SoundKind::Speech;
    return SoundKind::Effect;
}

double SoundMix::Factor(SoundKind kind) const {
    if (muted) return 0.0;
    double v = effects;
    if (kind == SoundKind::Music) v = music;
    if (kind == SoundKind::Speech) v = speech;
    // A setting of 1.5 counts as 1.
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace zg
