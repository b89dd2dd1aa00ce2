// Fuzzes the picture files as the game reads them: an object's picture through the texture
// loader and the opacity mask of the pixel hit test, a capture of a thought experiment through
// the movie maker's bitmap reader, and a photo through the wizard's loader. The first byte
// picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "capture/bitmap_file.h"
#include "fuzz/fuzz_support.h"
#include "personalize/bmp_file.h"
#include "render/textures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zg;
    static fuzz::GameFolder folder("render");
    fuzz::Selected input;
    if (!fuzz::Select(data, size, 3, input)) return 0;
    const std::string file = "picture.bmp";
    folder.Write(file, input.bytes);

    fuzz::Headless services(folder.Root());
    services.Install();
    const std::filesystem::path real = folder.Root() / file;
    switch (input.choice) {
        case 0: {
            const TextureRef texture = LoadTexture(Globals().AppPath + "\\picture.bmp");
            (void)texture;
            if (auto mask = Services().pictures->GetMask(real)) {
                for (int64_t y = -1; y <= mask->height(); y += 7) {
                    for (int64_t x = -1; x <= mask->width(); x += 7) mask->Opaque(x, y);
                }
            }
            break;
        }
        case 1:
            LoadBitmap(real);
            break;
        default:
            LoadPictureFile(real);
            break;
    }
    services.Uninstall();
    Services().pictures = nullptr;
    folder.Restore(file);
    return 0;
}
