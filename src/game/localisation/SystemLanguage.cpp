/*
 * Works out the device language from a locale name. An override, the only state kept here, is
 * asked first; without one, the first locale variable that is filled in goes through
 * FromLocaleName.
 */
#include "game/localisation/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace {
std::optional<SystemLanguage> g_override;

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

SystemLanguage DeviceLocale::FromLocaleName(const std::string& locale) {
    // language[_REGION][.codeset][@modifier]
    const std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    const std::string language = name.substr(0, name.find_first_of("_-"));
    // The size test covers names with no region, such as "fr", where substr would start past the
    // end and throw. For "pt_br" the region is "br".
    const std::string region = language.size() < name.size() ? name.substr(language.size() + 1) : "";
    if (language == "zh") {
        if (region == "cn" || region == "sg" || region == "hans") return SystemLanguage::ChineseSimplified;
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    if (language == "en") return SystemLanguage::English;
    if (language == "pt") return SystemLanguage::Portuguese;
    if (language == "es") return SystemLanguage::Spanish;
    if (language == "fr") return SystemLanguage::French;
    if (language == "nl") return SystemLanguage::Dutch;
    // "C" and "POSIX" name no language, so they differ from a real but unlisted one such as "de",
    // which is Other.
    if (language.empty() || language == "c" || language == "posix") return SystemLanguage::Unknown;
    return SystemLanguage::Other;
}

SystemLanguage DeviceLocale::GetSystemLanguage() {
    if (g_override) return *g_override;
    // The order is the usual POSIX precedence. An empty variable counts as unset, but "C" in
    // LC_ALL still hides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return FromLocaleName(value);
    }
    return SystemLanguage::Unknown;
}

void DeviceLocale::SetSystemLanguage(std::optional<SystemLanguage> language) { g_override = language; }
