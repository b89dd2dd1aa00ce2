// Which language the game speaks and writes, and loading its catalog.
//
// Languages are named by gettext's codes: "fr", "pt_BR". English ("en") is built in; every other
// language is a catalog Info/po/CODE.po in the game folder. The choice comes, first to last, from
// `--language CODE`, the family's `language` setting, and the system as gettext reads it: the
// LANGUAGE list (unless the locale is "C"), then LC_ALL, LC_MESSAGES and LANG. Only the names are
// read: a locale the system never generated still picks its language, since the game does not
// need the C library's locale for its words.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zg {

inline constexpr const char* kEnglish = "en";

// The language of one locale name among `available` (codes): "fr_CA.UTF-8" gives "fr", "pt_BR"
// gives "pt_BR", "pt_PT" gives "pt" or else another country's Portuguese ("pt_BR"); empty when
// none fits.
std::string MatchLanguage(const std::string& localeName, const std::vector<std::string>& available);

// The language the system asks for, as gettext chooses it; `getEnv` returns a variable's value
// or null. English when nothing fits.
std::string SystemLanguage(const std::vector<std::string>& available,
                           const std::function<const char*(const char*)>& getEnv);

// The languages the game knows by name, in the order the settings screen lists them.
const std::vector<std::string>& KnownLanguages();

// The language's name in its own words ("Français"); the code itself for one the game does not know.
std::string NativeName(const std::string& code);
// True for a language written right to left.
bool RightToLeft(const std::string& code);

// The languages a game folder carries: "en" first, then each Info/po/CODE.po by code.
std::vector<std::string> InstalledLanguages(const std::filesystem::path& gameFolder);

// Makes `code` the language of every later Tr call: reads Info/po/CODE.po below `gameFolder`
// and installs it. English for "en", an unknown code or an unreadable catalog; each problem is
// one line on standard error, and a damaged catalog keeps what it could read. Returns the
// language in use.
std::string UseLanguage(const std::string& code, const std::filesystem::path& gameFolder);
// The language UseLanguage installed last ("en" before any).
const std::string& CurrentLanguage();
// The folder below the game folder that holds the language's own files, "Languages/CODE", read
// in place of the English ones by every PathResolver (platform/files.h); empty for English.
const std::string& LanguageFolder();

}  // namespace zg
