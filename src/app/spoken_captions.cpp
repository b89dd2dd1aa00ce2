/*
 * Shows the words of the speech now playing in a rounded box. Each Draw asks the audio system
 * which sound is speaking; when the path differs from the last one shown, the words come from the
 * cache or from SpokenWords, and MakeBox paints box and letters into a picture and makes a texture
 * of it. While the path stays the same, Draw only puts the finished texture on the screen.
 */
#include "app/spoken_captions.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/platform.h"
#include "sound/audio_system.h"

namespace zg {

namespace {

constexpr int kPad = 14;
constexpr int kRadius = 16;
constexpr int kBorder = 3;
constexpr uint32_t kFill = 0xFF2A1A60;    // the night blue of the hall titles
constexpr uint32_t kEdge = 0xFF9A7AFF;    // their violet rim
constexpr uint32_t kWords = 0xFFFFF6D0;   // their cream letters
constexpr uint32_t kShadow = 0xFF0E0828;  // keeps the letters sharp on the light rim of a glyph
// The box lets a little of the picture through, as the game's other panels do.
constexpr uint32_t kBoxTint = 0xF0FFFFFF;

TextStyle WordsStyle() {
    TextStyle style;
    style.points = 15;
    style.bold = true;
    style.colour = kWords;
    return style;
}

// How much of the pixel (x, y) lies inside a rounded rectangle of w x h shrunk by `inset`.
float Coverage(int x, int y, int w, int h, float inset) {
    // Only the radius shrinks with the inset; the corner centres stay, so the inner edge runs
    // parallel to the outer one all the way round.
    const float r = kRadius - inset;
    const float px = x + 0.5f, py = y + 0.5f;
    // The nearest point of the rectangle that joins the corner centres. The clamp needs w and h of
    // at least twice kRadius, 32. Halfway down the left side, pixel x = 2 lies 13.5 from it: with
    // an inset of 3 the result is 13 - 13.5 + 0.5 = 0, while x = 3 gives 1. The rim is thus three
    // pixels wide.
    const float cx = std::clamp(px, kRadius * 1.0f, w - kRadius * 1.0f);
    const float cy = std::clamp(py, kRadius * 1.0f, h - kRadius * 1.0f);
    const float d = std::hypot(px - cx, py - cy);
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

// Expects `a` from 0 to 1 and replaces any alpha already in the colour: 0.5 gives 127.5, rounded
// to 128, the top byte 0x80.
uint32_t WithAlpha(uint32_t rgb, float a) {
    return (static_cast<uint32_t>(std::lrint(a * 255.0f)) << 24) | (rgb & 0xFFFFFF);
}

Picture RoundedBox(int w, int h) {
    Picture box = MakePicture(w, h, 0);
    box.hasAlpha = true;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float outer = Coverage(x, y, w, h, 0);
            const float inner = Coverage(x, y, w, h, kBorder);
            if (outer <= 0) {
                box.At(x, y) = 0;
                continue;
            }
            // The rim where only the outer shape covers, the fill inside; blended at the seam.
            const auto mix = [inner](int shift) {
                // Blends one colour channel from rim to fill. For red, 154 at the rim and 42 in
                // the fill, an inner coverage of 0.5 gives 98.
                const float e = (kEdge >> shift) & 0xFF, f = (kFill >> shift) & 0xFF;
                return static_cast<uint32_t>(std::lrint(e + (f - e) * inner)) << shift;
            };
            // The outer coverage goes into the alpha alone; the colour is not scaled by it, which
            // smooths the edge without darkening it.
            box.At(x, y) = WithAlpha(mix(16) | mix(8) | mix(0), outer);
        }
    }
    return box;
}

}  // namespace

std::string LineFileOf(const std::string& soundGamePath) {
    const size_t slash = soundGamePath.find_last_of("\\/");
    // The search starts after the last slash, so a dot in a folder name does not cut the path. The
    // first dot of the file name counts: "a.b\hi.wav" becomes "a.b\hi.wma.say". A name without a
    // dot is kept whole.
    const size_t dot = soundGamePath.find('.', slash == std::string::npos ? 0 : slash + 1);
    return soundGamePath.substr(0, dot) + ".wma.say";
}

std::string SpokenWords(const std::string& soundGamePath) {
    const std::string lineFile = LineFileOf(soundGamePath);
    std::filesystem::path real;
    if (const PathResolver* files = Services().files) {
        if (!files->Exists(lineFile)) return "";
        real = files->Resolve(lineFile);
    } else {
        // Without a path resolver the game path serves as a file path directly, once its
        // backslashes are turned round.
        std::string path = lineFile;
        std::replace(path.begin(), path.end(), '\\', '/');
        real = path;
    }
    auto reader = TextReader::FromFile(real);
    if (!reader) return "";
    std::string words = reader->NextLine();
    const size_t first = words.find_first_not_of(" \t");
    const size_t last = words.find_last_not_of(" \t");
    // A blank line has no first character to cut from, and substr would throw on npos, so it is
    // answered with an empty text.
    return first == std::string::npos ? "" : words.substr(first, last - first + 1);
}

void SpokenCaptions::Draw(DrawDevice& device) {
    AudioSystem* audio = AudioSystem::Get();
    const std::string speaking = audio ? audio->SpeakingNow() : std::string();
    // The texture and the path stay as they are in silence, so the same line played again needs no
    // new box.
    if (speaking.empty()) return;
    if (speaking != m_shownPath) {
        auto found = m_wordsOf.find(speaking);
        // Empty words are remembered too, so a sound without a line file is not looked up again.
        if (found == m_wordsOf.end()) found = m_wordsOf.emplace(speaking, SpokenWords(speaking)).first;
        m_shownPath = speaking;
        MakeBox(device, found->second);
    }
    // MakeBox leaves no texture when there are no words or no font.
    if (!m_texture) return;
    const float x0 = static_cast<float>(m_box.x), y0 = static_cast<float>(m_box.y);
    const float x1 = static_cast<float>(m_box.Right()), y1 = static_cast<float>(m_box.Bottom());
    // The strip order is bottom left, top left, bottom right, top right; the last two numbers are
    // the texture position.
    const ScreenVertex quad[4] = {{x0, y1, 0, 1, kBoxTint, 0, 1},
                                  {x0, y0, 0, 1, kBoxTint, 0, 0},
                                  {x1, y1, 0, 1, kBoxTint, 1, 1},
                                  {x1, y0, 0, 1, kBoxTint, 1, 0}};
    device.SetBlend(BlendMode::Alpha);
    device.SetTexture(m_texture);
    device.DrawTriangleStrip(quad, 4);
    device.SetTexture(nullptr);
}

void SpokenCaptions::MakeBox(DrawDevice& device, const std::string& words) {
    // Everything is cleared before the early return, so a line without a caption cannot show the
    // box of the line before. The words are kept even when there is no font to draw them.
    m_texture.reset();
    m_words = words;
    m_box = {};
    if (words.empty() || !m_fonts.Available()) return;
    const TextStyle style = WordsStyle();
    const int span = kRight - kLeft;
    // The span is 792 - 176 = 616, which leaves 588 for the words between the two margins.
    const std::vector<std::string> lines = m_fonts.Wrap(words, span - 2 * kPad, style);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, m_fonts.Measure(line, style).first);
    const int lineHeight = m_fonts.LineHeight(style, words);
    const int w = std::min(span, widest + 2 * kPad);
    // The 6 taken off here matches the 3 taken off the first line's y. Two lines of 20 give a
    // height of 62: the text runs from 11 to 51 and leaves 11 below as well.
    const int h = static_cast<int>(lines.size()) * lineHeight + 2 * kPad - 6;
    Picture box = RoundedBox(w, h);
    TextStyle shadow = style;
    shadow.colour = kShadow;
    int y = kPad - 3;
    for (const std::string& line : lines) {
        const int x = (w - m_fonts.Measure(line, style).first) / 2;
        // The shadow goes first, one pixel right and two down, so the letters cover it.
        m_fonts.DrawLine(box, line, x + 1, y + 2, shadow);
        m_fonts.DrawLine(box, line, x, y, style);
        y += lineHeight;
    }
    m_texture = device.CreateTexture(box);
    // Centred in the span and standing on kBottom: a box 300 wide starts at 176 + 158 = 334.
    m_box = {kLeft + (span - w) / 2, kBottom - h, w, h};
}

}  // namespace zg
