/*
 * Turns an item's name into words, and the words into a texture that is kept. A texture request
 * looks in the cache under the lower-case name; on a miss it fetches the words, draws the pill and
 * hands the picture to the device. Tables, textures and fonts sit in one static state that the
 * functions share. The tables are read at the first lookup, and again at the first one after a
 * reset.
 */
#include "app/item_captions.h"

#include <algorithm>
#include <map>
#include <memory>

#include "app/record_reader.h"
#include "dialogs/canvas.h"
#include "dialogs/dialog_text.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/catalog.h"
#include "platform/platform.h"

namespace zg {

namespace {

constexpr const char* kCaptionFiles[] = {"\\Info\\piemenucaptions.txt", "\\Info\\questioncaptions.txt"};
constexpr uint32_t kPillColour = 0xE6281C5Au;
constexpr uint32_t kEdgeColour = 0xFFFFD75Au;
constexpr int kPadX = 10;
constexpr int kPadY = 4;

struct CaptionState {
    bool loaded = false;
    std::map<std::string, std::string> words;  // by lower-case item name
    // Also by lower-case item name. An empty entry is kept too, so a caption that could not be
    // drawn is not tried again until a reset.
    std::map<std::string, TextureRef> textures;
    std::unique_ptr<DialogFonts> fonts;
};

CaptionState& State() {
    static CaptionState state;
    return state;
}

void LoadTables(CaptionState& state) {
    // Set before reading, so that missing files are not looked for again at each lookup.
    state.loaded = true;
    for (const char* file : kCaptionFiles) {
        auto reader = OpenDataFileQuietly(Globals().AppPath + file);
        if (!reader) continue;
        std::string line;
        while (reader->ReadLine(line)) {
            const std::string trimmed = TrimBlanks(line);
            const size_t space = trimmed.find(' ');
            // The first space ends the name: "EARTH Our planet" is stored as "earth" with "Our
            // planet". A line with a name alone is skipped.
            if (trimmed.empty() || space == std::string::npos) continue;
            const std::string name = ToLowerAscii(trimmed.substr(0, space));
            // The first line of a name wins, as in the game's other tables.
            state.words.emplace(name, TrimBlanks(trimmed.substr(space + 1)));
        }
    }
}

}  // namespace

std::string ItemCaptionText(const std::string& itemName) {
    CaptionState& state = State();
    if (!state.loaded) LoadTables(state);
    const auto it = state.words.find(ToLowerAscii(itemName));
    // The table's words are translated at each lookup; an unknown name comes back untranslated, in
    // the case it was given.
    return it != state.words.end() ? Tr(it->second) : itemName;
}

Picture DrawItemCaption(const std::string& text) {
    CaptionState& state = State();
    if (!state.fonts) state.fonts = std::make_unique<DialogFonts>();
    DialogFonts& fonts = *state.fonts;
    if (!fonts.Available() || text.empty()) return {};
    const TextStyle style{15, true, false, false, kDialogWhite};
    const auto [tw, th] = fonts.Measure(text, style);
    const int h = th + 2 * kPadY;
    // Half the height is added to make room for the round ends. Text of 100 x 20 gives h = 28 and
    // w = 100 + 20 + 14 = 134, and is drawn from x = 17.
    const int w = tw + 2 * kPadX + h / 2;
    Picture pill = MakePicture(w, h, 0x00000000u);
    // A rounded pill: a golden edge, then the dark inside.
    const float r = static_cast<float>(h) / 2.0f;
    // Each pass draws two circles and a bar between them. The second is 2 pixels smaller and has
    // to come last, as it covers all but the edge of the first.
    for (const auto& [colour, inset] : {std::pair{kEdgeColour, 0.0f}, std::pair{kPillColour, 2.0f}}) {
        FillCircle(pill, static_cast<int>(r) - 1, static_cast<int>(r) - 1, r - inset, colour);
        FillCircle(pill, w - static_cast<int>(r) - 1, static_cast<int>(r) - 1, r - inset, colour);
        const int in = static_cast<int>(inset);
        FillRect(pill, Rect{static_cast<int>(r), in, w - 2 * static_cast<int>(r), h - 2 * in}, colour);
    }
    pill.hasAlpha = true;
    fonts.DrawLine(pill, text, (w - tw) / 2, kPadY, style);
    return pill;
}

TextureRef ItemCaptionTexture(const std::string& itemName) {
    CaptionState& state = State();
    const std::string key = ToLowerAscii(itemName);
    if (const auto it = state.textures.find(key); it != state.textures.end()) return it->second;
    TextureRef ref;
    const Picture picture = DrawItemCaption(ItemCaptionText(itemName));
    if (picture.width > 0 && Services().device != nullptr) {
        ref.texture = Services().device->CreateTexture(picture);
        ref.width = picture.width;
        ref.height = picture.height;
    }
    state.textures.emplace(key, ref);
    return ref;
}

// The fonts are kept, so the next caption drawn does not create them again.
void ResetItemCaptions() {
    CaptionState& state = State();
    state.loaded = false;
    state.words.clear();
    state.textures.clear();
}

}  // namespace zg
