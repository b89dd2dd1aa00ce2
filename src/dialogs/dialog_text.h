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

// The faces the dialogs use, opened on first use and kept. Text is left out (measured as
// nothing) when Liberation Sans is not installed.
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
    // Draws one line with its top-left corner at (x, y), blended over what is there.
    void DrawLine(Picture& target, const std::string& text, int x, int y, const TextStyle& style);
    // Breaks `text` into lines no wider than `width` at spaces; an explicit "\n" breaks too.
    std::vector<std::string> Wrap(const std::string& text, int width, const TextStyle& style);
    // Wrapped text inside `box`, each line aligned; lines below the box are cut off.
    void DrawBlock(Picture& target, const std::string& text, const Rect& box, const TextStyle& style,
                   TextAlign align);

  private:
    _TTF_Font* Face(const TextStyle& style);

    std::string m_file;
    bool m_started = false;
    std::map<std::tuple<int, bool, bool, bool>, _TTF_Font*> m_faces;
};

// The sans font file of platform/font_files.h; empty when it is not installed.
const std::string& DialogFontFile();

}  // namespace zg
