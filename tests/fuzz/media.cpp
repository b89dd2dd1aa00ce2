// Fuzzes the media files as the game decodes them: a sound (speech, effects, music) through the
// decoder the players use, and a thought experiment's movie through the reader of its player.
// The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "capture/movie_file.h"
#include "fuzz/fuzz_support.h"
#include "sound/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zg;
    static fuzz::GameFolder folder("sound");
    fuzz::Selected input;
    if (!fuzz::Select(data, size, 2, input)) return 0;
    const std::string file = input.choice == 0 ? "sound.wma" : "movie.mp4";
    folder.Write(file, input.bytes);
    const std::filesystem::path real = folder.Root() / file;
    if (input.choice == 0) {
        DecodeFile(real, 22050);
    } else {
        MovieReader reader;
        if (reader.Open(real)) {
            // A few frames are enough to reach the decoder; a long movie would only cost time.
            for (int i = 0; i < 16 && reader.NextFrame(); ++i) {
            }
        }
    }
    folder.Restore(file);
    return 0;
}
