// Message catalogs: the words every library shows or speaks, in the child's language.
//
// English is the source: code writes its words in English through Tr("Play") and gets the
// chosen language's words back, or the English itself where the catalog has none. Catalogs are
// GNU gettext PO files (what translators' tools read and write), one per language, installed in
// the game folder as Info/po/LANG.po and read once at start.
//
// What the reader takes from a PO file: msgctxt, msgid, msgid_plural, msgstr and msgstr[N]
// (each a run of quoted strings on one or more lines, C escapes), "#," flags and the header's
// charset. A fuzzy entry or an empty msgstr counts as untranslated; obsolete "#~" entries and
// other comments are skipped. A translation whose format placeholders ("%s", "%d", "%%") differ
// from its English is refused, so that a broken line can never break a formatted message.
// Anything the reader cannot read is left English and named in the problems it returns.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zg {

struct PoEntry {
    std::string context;  // msgctxt; empty for none
    std::string id;       // msgid: the English
    std::string idPlural;
    std::vector<std::string> translations;  // msgstr, or msgstr[0], msgstr[1] ...
    bool fuzzy = false;
    bool obsolete = false;
    int line = 0;  // of its msgid, 1-based
};

struct PoFile {
    std::vector<PoEntry> entries;       // in file order, the header (empty msgid) included
    std::vector<std::string> problems;  // "LINE: what" for each part that could not be read
};

// Reads the text of a PO file. Never fails: what cannot be read is skipped and named.
PoFile ParsePo(std::string_view text);

// The placeholders of a format string in order ("%s", "%d"); "%%" is not one.
std::vector<std::string> FormatPlaceholders(std::string_view text);

class Catalog {
  public:
    Catalog() = default;
    // A catalog from a PO file's text; `problems` receives what was left English and why,
    // each "NAME:LINE: what".
    static Catalog FromPo(std::string_view text, const std::string& name, std::vector<std::string>* problems);

    // The translation of `english` (in `context`), or null when there is none.
    const std::string* Find(std::string_view english, std::string_view context = {}) const;
    size_t Size() const { return m_words.size(); }

  private:
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> m_words;  // (context, id)
};

// The process-wide catalog every Tr call reads; empty (all English) until one is installed.
void InstallCatalog(Catalog catalog);
const Catalog& CurrentCatalog();

// Marks English for the template where it is defined (a constant, a table) and translated
// later through Tr.
constexpr const char* N_(const char* english) {
    return english;
}

// The chosen language's words for `english`; the English itself where there is no translation.
std::string Tr(std::string_view english);
// The same, with a context that tells apart two uses of one English word.
std::string TrC(std::string_view context, std::string_view english);
// Tr with its "%s" and "%d" placeholders replaced by `args` in order ("%%" gives "%").
std::string TrFormat(std::string_view english, const std::vector<std::string>& args);
// Replaces the placeholders of an already translated format string.
std::string FillPlaceholders(std::string_view format, const std::vector<std::string>& args);

}  // namespace zg
