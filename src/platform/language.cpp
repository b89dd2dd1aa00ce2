/*
 * Chooses the language the game speaks and loads its translations from Info/po. SystemLanguage
 * reads the locale variables through the caller's getEnv and matches them with MatchLanguage
 * against the codes it is given, a list InstalledLanguages can build from the .po files on disk.
 * UseLanguage then installs the catalog and sets the two globals that CurrentLanguage and
 * LanguageFolder return. SystemLanguage and UseLanguage both fall back to English, which needs no
 * file.
 */
#include "platform/language.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/catalog.h"

namespace zg {

namespace {

struct KnownLanguage {
    const char* code;
    const char* name;  // in its own words
    bool rightToLeft;
};

// The names are UTF-8 written as byte escapes; the French one is split because the hex escape
// would take the "a" of "ais" as a further digit. An entry here need not be in KnownLanguages:
// "he", "fa" and "ur" are not.
constexpr KnownLanguage kKnown[] = {
    {"en", "English", false},
    {"fr",
     "Fran\xC3\xA7"
     "ais",
     false},
    {"de", "Deutsch", false},
    {"es", "Espa\xC3\xB1ol", false},
    {"pt_BR", "Portugu\xC3\xAAs (Brasil)", false},
    {"it", "Italiano", false},
    {"nl", "Nederlands", false},
    {"pl", "Polski", false},
    {"ru", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", false},
    {"ar", "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9", true},
    {"hi", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80", false},
    {"he", "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA", true},
    {"fa", "\xD9\x81\xD8\xA7\xD8\xB1\xD8\xB3\xDB\x8C", true},
    {"ur", "\xD8\xA7\xD8\xB1\xD8\xAF\xD9\x88", true},
};

// Changes ASCII letters only, whatever the C locale, which is enough for language codes.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// "fr_CA.UTF-8@euro" -> "fr_CA"
std::string StripCodeset(const std::string& name) {
    return name.substr(0, name.find_first_of(".@"));
}

bool IsCLocale(const std::string& name) {
    const std::string base = StripCodeset(name);
    return base == "C" || base == "POSIX";
}

const KnownLanguage* Known(const std::string& code) {
    for (const KnownLanguage& k : kKnown)
        if (code == k.code) return &k;
    return nullptr;
}

// Only UseLanguage writes these two, and it keeps them in step: the folder is empty while the game
// speaks English.
std::string g_current = kEnglish;
std::string g_folder;

// A code names a catalog file: letters, digits and "_" only, never a path.
bool PlausibleCode(const std::string& code) {
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

// With "pt_PT.UTF-8" and only "en" and "pt_BR" available, "pt_PT" is not found, nor is "pt" alone,
// and the last pass returns "pt_BR". The result is spelled as in `available`; empty means no
// match.
std::string MatchLanguage(const std::string& localeName, const std::vector<std::string>& available) {
    const std::string base = StripCodeset(localeName);
    if (base.empty() || IsCLocale(localeName)) return "";
    const std::string language = Lower(base.substr(0, base.find('_')));
    // The exact language and country, then the language alone, then another country's.
    for (const std::string& code : available)
        if (Lower(code) == Lower(base)) return code;
    for (const std::string& code : available)
        if (Lower(code) == language) return code;
    for (const std::string& code : available)
        if (Lower(code.substr(0, code.find('_'))) == language) return code;
    return "";
}

std::string SystemLanguage(const std::vector<std::string>& available,
                           const std::function<const char*(const char*)>& getEnv) {
    const auto value = [&](const char* name) {
        const char* v = getEnv(name);
        return std::string(v ? v : "");
    };
    std::string locale;
    // The first variable that is not empty decides; one set to an empty string counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    // As gettext: no locale, or the C locale, means the program's own language, and then
    // LANGUAGE is not looked at.
    if (locale.empty() || IsCLocale(locale)) return kEnglish;
    std::stringstream list(value("LANGUAGE"));
    std::string item;
    while (std::getline(list, item, ':')) {
        // English ends the search at once, even when `available` lacks it, so "en_GB:fr" gives
        // English and not French. Empty items match nothing and are passed over.
        if (Lower(StripCodeset(item)) == "en" || Lower(item.substr(0, 3)) == "en_") return kEnglish;
        const std::string found = MatchLanguage(item, available);
        if (!found.empty()) return found;
    }
    const std::string found = MatchLanguage(locale, available);
    return found.empty() ? kEnglish : found;
}

const std::vector<std::string>& KnownLanguages() {
    static const std::vector<std::string> codes = {"en", "fr", "de", "es", "pt_BR", "it",
                                                   "nl", "pl", "ru", "ar", "hi"};
    return codes;
}

std::string NativeName(const std::string& code) {
    const KnownLanguage* k = Known(code);
    return k ? k->name : code;
}

bool RightToLeft(const std::string& code) {
    const KnownLanguage* k = Known(code);
    return k && k->rightToLeft;
}

std::vector<std::string> InstalledLanguages(const std::filesystem::path& gameFolder) {
    std::vector<std::string> codes;
    std::error_code error;
    // With the error_code, a folder that cannot be opened yields no items instead of throwing, and
    // the list is then English alone.
    for (const auto& item : std::filesystem::directory_iterator(gameFolder / "Info" / "po", error)) {
        const std::filesystem::path& file = item.path();
        if (file.extension() != ".po") continue;
        const std::string code = file.stem().string();
        if (PlausibleCode(code) && code != kEnglish) codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    // The loop left English out, so it comes once, ahead of the sorted codes: fr.po and de.po give
    // en, de, fr.
    codes.insert(codes.begin(), kEnglish);
    return codes;
}

std::string UseLanguage(const std::string& code, const std::filesystem::path& gameFolder) {
    // Going back to English first means that each early return below leaves catalog, code and
    // folder in agreement.
    InstallCatalog(Catalog());
    g_current = kEnglish;
    g_folder.clear();
    if (code.empty() || code == kEnglish) return g_current;
    const std::vector<std::string> installed = InstalledLanguages(gameFolder);
    if (!PlausibleCode(code) || std::find(installed.begin(), installed.end(), code) == installed.end()) {
        std::fprintf(stderr, "language: no catalog for \"%s\" (Info/po/%s.po); the game speaks English\n",
                     code.c_str(), PlausibleCode(code) ? code.c_str() : "CODE");
        return g_current;
    }
    const std::filesystem::path file = gameFolder / "Info" / "po" / (code + ".po");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests `in` and not `text`: an empty file sets the fail bit of `text` only and still counts
    // as read.
    if (!in) {
        std::fprintf(stderr, "language: %s cannot be read; the game speaks English\n", file.string().c_str());
        return g_current;
    }
    std::vector<std::string> problems;
    Catalog catalog = Catalog::FromPo(text.str(), file.string(), &problems);
    if (!problems.empty()) {
        // One message, however damaged the file: its first problem and how many more.
        std::fprintf(
            stderr, "language: %s%s; those words stay English\n", problems.front().c_str(),
            problems.size() > 1 ? (" (and " + std::to_string(problems.size() - 1) + " more)").c_str() : "");
    }
    InstallCatalog(std::move(catalog));
    g_current = code;
    g_folder = "Languages/" + code;
    return g_current;
}

// The reference is to the global itself, so its text changes with the next UseLanguage; copy it to
// keep it.
const std::string& CurrentLanguage() {
    return g_current;
}

const std::string& LanguageFolder() {
    return g_folder;
}

}  // namespace zg
