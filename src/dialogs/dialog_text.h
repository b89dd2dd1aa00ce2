// Dialog text through SDL2_ttf with Liberation Sans (the metrics of the Arial the dialogs were
// laid out with), sized in points at 96 dots per inch. Needs no video subsystem.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dialogs/canvas.h"

struct _TTF_Font;

namespace zg {

struct TextStyle {
    int points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t colour = kDialogYellow;
};

enum class TextAlign { Left, Centre, Right };

// The script a line is written in (its first letter's), which picks its face and direction.
enum class TextScript { Latin, Arabic, Devanagari };
TextScript ScriptOf(const std::string& text);
// The text as the script's face draws it (Arabic quotes for straight double quotes).
std::string ForScript(const std::string& text, TextScript script);
// Opens the face of a script other than Latin at `points` (96 dots per inch), set for shaping
// (its direction and script); null for Latin or when the face is not installed. `boldFace`
// tells whether a bold face was found (else the caller emboldens the regular one).
_TTF_Font* OpenScriptFace(TextScript script, int points, bool bold, bool* boldFace = nullptr);

// The faces the dialogs use, opened on first use and kept: Liberation Sans for Latin, Greek and
// Cyrillic, Noto Sans Arabic and Noto Sans Devanagari (fonts-noto-core) for those scripts, each
// line shaped by HarfBuzz through SDL2_ttf (Arabic joined and right to left). Text is UTF-8. Text
// is left out (measured as nothing) when Liberation Sans is not installed.
class DialogFonts {
  public:
    DialogFonts();
    ~DialogFonts();
    DialogFonts(const DialogFonts&) = delete;
    DialogFonts& operator=(const DialogFonts&) = delete;

    bool Available() const { return m_started && !m_file.empty(); }
    // Width and height of one line of text.
    std::pair<int, int> Measure(const std::string& text, const TextStyle& style);
    int LineHeight(const TextStyle& style);
    // The line height for `text`: a script with taller letters (Devanagari) needs more.
    int LineHeight(const TextStyle& style, const std::string& text);
    // Draws one line with its top-left corner at (x, y), blended over what is there.
    void DrawLine(Picture& target, const std::string& text, int x, int y, const TextStyle& style);
    // Breaks `text` into lines no wider than `width` at spaces; an explicit "\n" breaks too.
    std::vector<std::string> Wrap(const std::string& text, int width, const TextStyle& style);
    // Wrapped text inside `box`, each line aligned (a right-to-left line aligned Left stands at
    // the right); text too long for the box is drawn smaller until it fits, never cut off.
    void DrawBlock(Picture& target, const std::string& text, const Rect& box, const TextStyle& style,
                   TextAlign align);

  private:
    _TTF_Font* Face(const TextStyle& style, TextScript script);
    TextStyle FitStyle(const std::string& text, const Rect& box, const TextStyle& style);

    std::string m_file;
    bool m_started = false;
    std::map<std::tuple<int, bool, bool, bool, TextScript>, _TTF_Font*> m_faces;
};

// The sans font file of platform/font_files.h; empty when it is not installed.
const std::string& DialogFontFile();

}  // namespace zg
