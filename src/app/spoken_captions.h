// Captions of the guide's spoken lines: while a line plays, its words stand in a rounded box at
// the bottom of the screen, below the puzzle board and to the right of the guide, so that a child
// who missed a word (or a parent beside a muted game) can read what was said.
//
// A line's words are the first line of its line file: the sound "...\speech\NAME.wav" (or
// ".wma") has "...\speech\NAME.wma.say" beside it, the file the content build speaks it from.
// A sound without a line file shows no caption.
//
// The caption box is drawn once per line into a texture and kept until another line plays.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "dialogs/canvas.h"
#include "dialogs/dialog_text.h"
#include "platform/draw_device.h"

namespace zg {

// The game path of the line file of a spoken sound (its extension replaced by ".wma.say").
std::string LineFileOf(const std::string& soundGamePath);
// The words of a spoken sound: line 1 of its line file, trimmed; empty without one.
std::string SpokenWords(const std::string& soundGamePath);

class SpokenCaptions {
  public:
    // Where the box may stand: its bottom edge, and the span it is centred in (right of the
    // guide, under the board).
    static constexpr int kBottom = 596;
    static constexpr int kLeft = 176;
    static constexpr int kRight = 792;

    // Draws the caption of the line the audio system plays now, if any; nothing when no line
    // plays, the line has no words, or there is no font.
    void Draw(DrawDevice& device);
    // The box of the caption drawn last (empty before any): for tests and for laying out.
    const Rect& LastBox() const { return m_box; }
    const std::string& LastWords() const { return m_words; }

  private:
    void MakeBox(DrawDevice& device, const std::string& words);

    DialogFonts m_fonts;
    std::map<std::string, std::string> m_wordsOf;  // sound path -> its words (empty: none)
    std::string m_shownPath;
    std::string m_words;
    std::shared_ptr<Texture> m_texture;
    Rect m_box;
};

}  // namespace zg
