/*
 * Reads translations in the PO format and looks them up while the program runs. ParsePo feeds a
 * Parser line by line and gets back entries and problems; Catalog::FromPo drops what cannot be
 * used and keeps the rest under context and English text. InstallCatalog puts one catalog in place
 * for the whole process, and Tr, TrC and TrFormat read from it, falling back to the English text.
 * FillPlaceholders and PlaceholderSet must number arguments by the same rule. The installed
 * catalog has no lock, so installing must not overlap with lookups on another thread.
 */
#include "platform/catalog.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace zg {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::string_view Trim(std::string_view text) {
    // Dropping '\r' lets files with CRLF line ends parse like others, since ParsePo cuts at '\n'
    // alone.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

// Reads one quoted string with C escapes ("a\"b\n"); false with `error` set when it is not one.
bool ReadQuoted(std::string_view text, std::string& out, std::string& error) {
    text = Trim(text);
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        error = "a string must stand in double quotes";
        return false;
    }
    text = text.substr(1, text.size() - 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            error = "a double quote inside a string must be written \\\"";
            return false;
        }
        if (c != '\\') {
            // Text is appended, so continuation lines join the string begun on the keyword line.
            // After an error `out` keeps the part already read; Parser::Problem makes sure that
            // entry is dropped.
            out += c;
            continue;
        }
        if (++i >= text.size()) {
            error = "the string ends in a lone backslash";
            return false;
        }
        switch (const char e = text[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case '\'':
                out += '\'';
                break;
            case '?':
                out += '?';
                break;
            case 'x': {
                int value = 0, digits = 0;
                // At most two digits are taken, so \x414 is 'A' followed by a plain 4. For \x4f
                // the value is 4 * 16 + 15 = 79, an 'O'.
                while (i + 1 < text.size() && digits < 2 &&
                       std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
                    const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(text[++i])));
                    value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
                    ++digits;
                }
                if (digits == 0) {
                    error = "\\x without hex digits";
                    return false;
                }
                out += static_cast<char>(value);
                break;
            }
            default:
                if (!IsOctal(e)) {
                    error = std::string("unknown escape \\") + e;
                    return false;
                }
                // Up to three octal digits: \101 runs 1, 8, 65 and gives 'A'. \777 makes 511,
                // which the mask cuts to 255.
                int value = e - '0';
                for (int digits = 1; digits < 3 && i + 1 < text.size() && IsOctal(text[i + 1]); ++digits)
                    value = value * 8 + (text[++i] - '0');
                out += static_cast<char>(value & 0xFF);
        }
    }
    return true;
}

// The first byte tells how many follow; each of those adds six bits to the code. C3 A9 starts with
// 3 and becomes 3 * 64 + 41 = 233.
bool ValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int more = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, code = c & 0x07;
        } else {
            return false;
        }
        if (i + more >= text.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) return false;
            code = (code << 6) | (n & 0x3F);
        }
        // The smallest code for each count of following bytes: C0 80 decodes to 0, below 0x80, so
        // it is refused as longer than needed. Surrogates and codes above 0x10FFFF are refused
        // too.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

// The charset a PO header names in its Content-Type line; empty when it names none.
std::string HeaderCharset(const std::string& header) {
    const size_t at = header.find("charset=");
    if (at == std::string::npos) return "";
    // 8 is the length of "charset=". The header's \n escapes are already real line ends here, so
    // the value stops at one.
    size_t end = at + 8;
    while (end < header.size() && !std::isspace(static_cast<unsigned char>(header[end])) &&
           header[end] != ';')
        ++end;
    return header.substr(at + 8, end - at - 8);
}

// The keyword a PO line starts with and which string of the entry it fills.
enum class Field { None, Context, Id, IdPlural, Str };

// Holds the entry being read and where its next string goes. Line is called for each line in
// order; an entry is closed only by what comes after it, so Finish must run once more at the end
// of the text.
struct Parser {
    PoFile file;
    PoEntry entry;
    bool started = false;       // the entry has a keyword line
    bool pendingFuzzy = false;  // "#, fuzzy" seen for the coming entry
    Field field = Field::None;
    size_t strIndex = 0;
    bool skipEntry = false;  // a line of this entry could not be read

    void Problem(int line, const std::string& what) {
        file.problems.push_back(std::to_string(line) + ": " + what);
        skipEntry = started;  // a stray line between entries costs no entry
    }

    // Stores the entry unless one of its lines was bad, then resets for the next. pendingFuzzy is
    // left alone, as it belongs to the entry to come.
    void Finish() {
        if (started && !skipEntry) {
            // Line numbers start at 1 and only msgid sets this one, so 0 means the entry had none.
            if (entry.line == 0) {
                file.problems.push_back("entry without msgid");
            } else {
                file.entries.push_back(std::move(entry));
            }
        }
        entry = PoEntry();
        started = false;
        skipEntry = false;
        field = Field::None;
    }

    std::string* Target() {
        switch (field) {
            case Field::Context:
                return &entry.context;
            case Field::Id:
                return &entry.id;
            case Field::IdPlural:
                return &entry.idPlural;
            case Field::Str:
                return &entry.translations[strIndex];
            default:
                return nullptr;
        }
    }

    // A keyword line ("msgid \"...\"") or its obsolete form ("#~ msgid ...").
    void Keyword(std::string_view line, int number, bool obsolete) {
        size_t space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : line.substr(space);
        Field next = Field::None;
        size_t index = 0;
        if (word == "msgctxt") {
            next = Field::Context;
        } else if (word == "msgid") {
            next = Field::Id;
        } else if (word == "msgid_plural") {
            next = Field::IdPlural;
        } else if (word == "msgstr") {
            next = Field::Str;
        } else if (StartsWith(word, "msgstr[") && word.back() == ']' && word.size() > 8) {
            // For "msgstr[2]", 9 characters long, this takes 1 character from position 7.
            const std::string_view digits = word.substr(7, word.size() - 8);
            // Two digits at most keep the index below 100, which bounds the resize further down.
            if (digits.size() > 2 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                Problem(number, "a plural index must be a small number");
                return;
            }
            index = static_cast<size_t>(std::stoi(std::string(digits)));
            next = Field::Str;
        } else {
            Problem(number, "unknown keyword \"" + std::string(word.substr(0, 20)) + "\"");
            return;
        }
        // msgctxt always begins an entry, msgid unless it follows its msgctxt.
        if (started && (next == Field::Context || (next == Field::Id && field != Field::Context))) Finish();
        // The flag passes to one entry, then is cleared so that the next does not inherit it.
        if (!started) {
            started = true;
            entry.fuzzy = pendingFuzzy;
            pendingFuzzy = false;
        }
        entry.obsolete = obsolete;
        if (next == Field::Id) entry.line = number;
        if (next == Field::Str) {
            // Forms left out on the way become empty strings: msgstr[2] alone gives three, the
            // first two empty.
            if (entry.translations.size() <= index) entry.translations.resize(index + 1);
            strIndex = index;
        }
        // Set before the string is read: after a bad one, continuation lines still have a target
        // and are not reported as stray.
        field = next;
        std::string error;
        std::string* target = Target();
        if (!ReadQuoted(rest, *target, error)) Problem(number, error);
    }

    void Line(std::string_view raw, int number) {
        std::string_view line = Trim(raw);
        // An empty line does not close an entry; the next msgctxt or msgid, a flag line after
        // msgstr or the end of the text does.
        if (line.empty()) {
            return;
        }
        bool obsolete = false;
        if (StartsWith(line, "#~")) {
            obsolete = true;
            line = Trim(line.substr(2));
            if (line.empty()) return;
        } else if (line.front() == '#') {
            if (StartsWith(line, "#,")) {
                if (field == Field::Str) Finish();
                if (line.find("fuzzy") != std::string_view::npos) pendingFuzzy = true;
            }
            return;
        }
        if (line.front() == '"') {
            std::string* target = Target();
            if (target == nullptr) {
                Problem(number, "a string without a keyword before it");
                return;
            }
            std::string error;
            if (!ReadQuoted(line, *target, error)) Problem(number, error);
            return;
        }
        Keyword(line, number, obsolete);
    }
};

}  // namespace

PoFile ParsePo(std::string_view text) {
    Parser parser;
    int number = 0;
    // A byte-order mark some editors write is not part of the first line.
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        parser.Line(line, ++number);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    parser.Finish();
    return std::move(parser.file);
}

// "%1$s of 100%%" gives {"%1$s"}; "50% off" gives {"% "}, which PlaceholderSet then refuses.
std::vector<std::string> FormatPlaceholders(std::string_view text) {
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t j = i + 1;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j < text.size() && text[j] == '$' && j > i + 1) ++j;
        if (j < text.size()) {
            if (text[j] == '%' && j == i + 1) {
                i = j;
                continue;
            }
            found.push_back(std::string(text.substr(i, j + 1 - i)));
            i = j;
        } else {
            found.push_back("%");  // a lone % at the end: a broken placeholder
        }
    }
    return found;
}

namespace {

// The placeholders as (position, conversion): "%s %d" and "%2$d %1$s" both give {1s, 2d}.
// False when a placeholder is not one FillPlaceholders knows.
bool PlaceholderSet(std::string_view text, std::set<std::pair<int, char>>& out) {
    int next = 0;
    for (const std::string& p : FormatPlaceholders(text)) {
        const char conversion = p.back();
        if (conversion != 's' && conversion != 'd') return false;
        int position = 0;
        if (p.find('$') != std::string::npos) {
            position = std::stoi(p.substr(1, p.find('$') - 1));
        } else if (p.size() == 2) {
            // Only plain placeholders count up; a numbered one leaves `next` as it is, as in
            // FillPlaceholders.
            position = ++next;
        } else {
            return false;
        }
        // FillPlaceholders reads one digit, hence the limit of 9. The same position and conversion
        // twice, as in "%s %1$s", is refused as well.
        if (position < 1 || position > 9 || !out.emplace(position, conversion).second) return false;
    }
    return true;
}

// Built on first use, so Tr works before InstallCatalog and then returns the English text.
Catalog& Installed() {
    static Catalog catalog;
    return catalog;
}

}  // namespace

// The header is checked before an entry is stored, so a wrong charset gives an empty catalog and
// not a half-filled one. `problems` may be null; the catalog comes out the same.
Catalog Catalog::FromPo(std::string_view text, const std::string& name, std::vector<std::string>* problems) {
    const auto report = [&](const std::string& what) {
        if (problems) problems->push_back(name + ":" + what);
    };
    PoFile file = ParsePo(text);
    for (const std::string& p : file.problems) report(p);
    Catalog catalog;
    for (const PoEntry& e : file.entries) {
        if (!e.id.empty() || !e.context.empty()) continue;
        const std::string charset = e.translations.empty() ? "" : HeaderCharset(e.translations[0]);
        std::string folded = charset;
        for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "CHARSET" is the template's placeholder: a file fresh from it is still read as UTF-8.
        if (!charset.empty() && folded != "utf-8" && folded != "utf8" && folded != "us-ascii" &&
            folded != "ascii" && folded != "charset") {
            report(std::to_string(e.line) + ": the catalog is written in " + charset + ", not UTF-8");
            return catalog;
        }
    }
    for (const PoEntry& e : file.entries) {
        if (e.obsolete || e.fuzzy || e.id.empty() || e.translations.empty()) continue;
        const std::string& words = e.translations[0];
        if (words.empty()) continue;
        const std::string where = std::to_string(e.line) + ": ";
        if (!ValidUtf8(words)) {
            report(where + "the translation of \"" + e.id + "\" is not UTF-8");
            continue;
        }
        std::set<std::pair<int, char>> english, translated;
        // "%s %d" may become "%2$d %1$s", but not "%s". When the English text itself holds
        // something else after a '%', as in "50% off", nothing is compared and the translation is
        // taken.
        if (PlaceholderSet(e.id, english) && (!PlaceholderSet(words, translated) || translated != english)) {
            report(where + "the translation of \"" + e.id + "\" does not keep its placeholders");
            continue;
        }
        // A later entry with the same context and text replaces the earlier one.
        catalog.m_words[{e.context, e.id}] = words;
    }
    return catalog;
}

// A text is found only under the very context it was stored with. The pointer leads into this
// catalog and must not be used after the catalog is replaced.
const std::string* Catalog::Find(std::string_view english, std::string_view context) const {
    const auto found = m_words.find(std::pair<std::string, std::string>(context, english));
    return found == m_words.end() ? nullptr : &found->second;
}

void InstallCatalog(Catalog catalog) {
    Installed() = std::move(catalog);
}

const Catalog& CurrentCatalog() {
    return Installed();
}

std::string Tr(std::string_view english) {
    return TrC({}, english);
}

std::string TrC(std::string_view context, std::string_view english) {
    const std::string* words = Installed().Find(english, context);
    return words ? *words : std::string(english);
}

std::string FillPlaceholders(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t position = 0;
        if (std::isdigit(static_cast<unsigned char>(format[j])) && j + 1 < format.size() &&
            format[j + 1] == '$') {
            position = static_cast<size_t>(format[j] - '0');
            j += 2;
        } else {
            // Plain placeholders count on their own: "%2$s of %s" with a and b gives "b of a".
            position = ++next;
        }
        if (j < format.size() && (format[j] == 's' || format[j] == 'd') && position >= 1) {
            // A missing argument leaves nothing in the text. An argument's own '%' is not looked
            // at again.
            if (position <= args.size()) out += args[position - 1];
            i = j;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string TrFormat(std::string_view english, const std::vector<std::string>& args) {
    // Translated first, so the numbers in the translation choose the order of the arguments.
    return FillPlaceholders(Tr(english), args);
}

}  // namespace zg
