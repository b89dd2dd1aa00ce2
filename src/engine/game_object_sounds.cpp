// The object's sound file: its own sound states, which share the object's one player, and
// references to global sound states, which keep players of their own.
#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "sound/dshow_obj.h"
#include "sound/media_sound_state.h"

namespace zg {

namespace {
constexpr const char* kGlobalSoundPrefix = "globalsound_";
}

void GameObject::LoadSoundFile(const std::string& path) {
    auto reader = OpenDataFile(path);
    if (!reader) return;
    // Reading the file gives the object its player, even when no record follows.
    m_ptrMediaPlayer = std::make_shared<DShowObj>();
    std::string name;
    while (NextRecord(*reader, name)) {
        const int line = reader->LineNumber();
        const std::string file = reader->NextLine();
        const std::string loop = reader->NextLine();
        const std::string options = reader->NextLine();

        std::shared_ptr<SoundState> sound;
        std::string key = name;
        if (IContains(name, kGlobalSoundPrefix) || IContains(file, kGlobalSoundPrefix)) {
            // A shared global sound state; listed under its own name when line 1 names it,
            // under line 1 when line 2 does.
            const bool byName = IContains(name, kGlobalSoundPrefix);
            const std::string global = SF_remove(byName ? name : file, kGlobalSoundPrefix);
            sound = FindGlobalSoundState(global);
            if (!sound) {
                ReportDataError(path, line, "no global sound \"" + global + "\"; skipped");
                continue;
            }
            if (byName) key = sound->Name();
        } else {
            auto own = std::make_shared<MediaSoundState>(name, m_ptrMediaPlayer);
            const std::string media = SF_replace(LoadCurrentDirectory(file), "<objectname>", m_strObjectName);
            own->Initialize(Globals().AppPath + media, false);
            own->SetLoopState(loop);
            for (const auto& item : SplitNonEmpty(options, ' ')) {
                if (IEquals(SF_splitLeft(item, "_"), "load")) own->LoadSound();
            }
            sound = std::move(own);
        }
        if (!m_ptrSoundStates.Add(key, sound)) {
            ReportDataError(path, line, "duplicate sound \"" + key + "\"; the first is kept");
        }
    }
}

}  // namespace zg
