/*
 * Turns the command line into an Options record or an error text. ParseOptions walks the arguments
 * once from left to right, and a small helper takes the next argument as the value of an option
 * that needs one. Numbers go through ParseWhole, which accepts only a complete number. A fault in
 * a single option ends the walk at once, while the rules that tie options together are tested
 * after it, so they hold in whatever order the options were given.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>

namespace zg {

namespace {

// Reads the whole of `text` as one decimal number. from_chars stops at the first character it
// cannot use, so "12x" leaves ptr short of the end and is refused. It skips no leading blanks and
// takes no plus sign, and a number too large for T gives an error code. After a false return `out`
// may still have changed ("12x" sets it to 12), so use it only after true.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// One string literal, joined from the adjacent pieces. The option names are spelled here and again
// in ParseOptions, so a new option has to be added in both places, and the default of 2000 ticks
// quoted here has to agree with the initialiser in Options.
std::string UsageText() {
    return "Usage: zindles-genius [options]\n"
           "\n"
           "Zindle's Genius: a puzzle game of planets and comets for young children.\n"
           "\n"
           "Options:\n"
           "  --data DIR         the game folder (default: the folder the program is in, or\n"
           "                     ../share/zindles-genius beside it); the game keeps its own\n"
           "                     files in that folder, as with --portable\n"
           "  --portable         keep the saved game and every other file the game writes in\n"
           "                     the game folder instead of ~/.local/share/zindles-genius\n"
           "  --windowed         play in an ordinary window instead of full screen\n"
           "  --headless         no window and no sound: a virtual clock and the software\n"
           "                     renderer, so that runs with the same seed draw the same pictures\n"
           "  --frames N         stop cleanly after N frames\n"
           "  --screenshot FILE  write the last frame drawn to FILE as a PNG picture\n"
           "  --seed N           seed the random numbers (default: from the clock)\n"
           "  --view HEADER      show one object (a header file, relative to the game folder)\n"
           "                     and its children: a preview for content authors\n"
           "  --record           record pointer moves and clicks into sessionN.txt in the\n"
           "                     game folder\n"
           "  --replay FILE      play such a recording (headless runs end with it)\n"
           "  --verify           check the game folder's content: every screen, object and\n"
           "                     file it names; prints each problem and fails if there is one\n"
           "  --simulate SCREEN  show the screen named SCREEN without a display, start the\n"
           "                     puzzle boards on it and print every comet's position after\n"
           "                     each tick, every message a board sends up, and when each\n"
           "                     run ends\n"
           "  --ticks N          the most ticks a run of --simulate takes (default 2000)\n"
           "  --actions FILE     with --simulate: play the pointer moves, clicks, waits and\n"
           "                     messages of FILE on the screen instead of starting its boards\n"
           "  --fps              for developers: print once a second the frames drawn and\n"
           "                     shown, the time between frames and the time spent drawing\n"
           "  --play-movie PATH  play a thought experiment's movie full screen until a key\n"
           "                     or a click (with --headless: draw its first frame for\n"
           "                     --screenshot)\n"
           "  --no-prompt        start the game at once, without the mascot and the start\n"
           "                     prompt (headless, --view, --simulate, --verify and --replay\n"
           "                     runs never show them)\n"
           "  --settings         load the preference files as the start prompt does and print\n"
           "                     them, and which window the start would show first\n"
           "  --dialog NAME      with --headless and --screenshot FILE: draw one dialog (prompt,\n"
           "                     options, age, safemode, or start: the mascot and the prompt;\n"
           "                     stage1 to stage4: the photo wizard's stages)\n"
           "  --personalize      open the photo wizard (picture, face outline, head on the\n"
           "                     doctor's suit) in front of the start prompt\n"
           "  --solve SCREEN     for puzzle authors: try every placement of up to two movable\n"
           "                     pieces of the screen's board (and each launch direction), print\n"
           "                     how many win of how many were tried, and one winning placement\n"
           "                     as an action file for --simulate\n"
           "  --language CODE    speak and write the language CODE (fr, de, pt_BR ...) for this\n"
           "                     run; en is English\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

// A caller has to look at `error` first, since the options read before a fault stay filled in. A
// repeated option overwrites the earlier one: --frames 3 --frames 5 gives 5. Flags can only be
// turned on. --help and --version do not end the walk, so a bad option after them is still an
// error.
ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    // argv[0] is the program's name, so the options begin at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` on to the value, so that the loop does not read it as an option next. Whatever
        // follows is taken, dashes or not: --data --fps makes "--fps" the folder. On false the
        // error is already set, and the caller only has to return.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                r.error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--windowed") {
            o.windowed = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fps") {
            o.fps = true;
        } else if (arg == "--portable") {
            o.portable = true;
        } else if (arg == "--verify") {
            o.verify = true;
        } else if (arg == "--no-prompt") {
            o.noPrompt = true;
        } else if (arg == "--personalize") {
            o.personalize = true;
        } else if (arg == "--settings") {
            o.settings = true;
        } else if (arg == "--dialog") {
            // The name itself is not checked here; what must come with it is, after the loop.
            if (!value(o.dialog)) return r;
        } else if (arg == "--record") {
            o.record = true;
        } else if (arg == "--replay") {
            if (!value(o.replay)) return r;
        } else if (arg == "--language") {
            if (!value(o.language)) return r;
        } else if (arg == "--data") {
            if (!value(o.dataDir)) return r;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (arg == "--view") {
            if (!value(o.viewHeader)) return r;
        } else if (arg == "--frames") {
            if (!value(v)) return r;
            // Parsed into a local, so o.frames is set only from a good value. 0 and -3 are whole
            // numbers too and fail the second test.
            int n = 0;
            if (!ParseWhole(v, n) || n < 1) {
                r.error = "--frames needs a whole number of at least 1, not '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (arg == "--simulate") {
            if (!value(o.simulate)) return r;
        } else if (arg == "--play-movie") {
            if (!value(o.playMovie)) return r;
        } else if (arg == "--solve") {
            if (!value(o.solve)) return r;
        } else if (arg == "--actions") {
            if (!value(o.actions)) return r;
        } else if (arg == "--ticks") {
            if (!value(v)) return r;
            int n = 0;
            if (!ParseWhole(v, n) || n < 1) {
                r.error = "--ticks needs a whole number of at least 1, not '" + v + "'";
                return r;
            }
            o.ticks = n;
        } else if (arg == "--seed") {
            if (!value(v)) return r;
            // Any unsigned 64-bit number will do, 0 included. "-1" is refused, as from_chars takes
            // a minus sign only for signed types.
            uint64_t n = 0;
            if (!ParseWhole(v, n)) {
                r.error = "--seed needs a whole number, not '" + v + "'";
                return r;
            }
            o.seed = n;
        } else {
            // A bare word ends here as well, since no argument is accepted without an option in
            // front of it.
            r.error = "unknown option '" + arg + "' (see --help)";
            return r;
        }
    }
    // --headless and --screenshot may stand after --dialog, so this can be judged only once all
    // arguments are read. An empty name counts as no --dialog at all.
    if (!o.dialog.empty() && (!o.headless || o.screenshot.empty())) {
        r.error = "--dialog draws into a picture: it needs --headless and --screenshot FILE";
    }
    // When both rules are broken, this message replaces the one about --dialog.
    if (!o.actions.empty() && o.simulate.empty()) r.error = "--actions plays only with --simulate SCREEN";
    return r;
}

}  // namespace zg
