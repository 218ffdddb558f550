#pragma once
// The phone's language setting, as the operating system reports it. Headless, it is read from the process
// locale (LC_ALL, LC_MESSAGES, LANG: "pt_BR.UTF-8" is Portuguese); the runner and tests can set it instead.
#include <optional>
#include <string>

enum class SystemLanguage {
    Unknown,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Portuguese,
    Spanish,
    French,
    Dutch,
    Other,
};

class DeviceLocale {
public:
    static SystemLanguage GetSystemLanguage();
    // Overrides the process locale; nullopt goes back to it.
    static void SetSystemLanguage(std::optional<SystemLanguage> language);
    // "zh_TW.UTF-8" -> ChineseTraditional, "fr_FR" -> French, "C" -> Unknown.
    static SystemLanguage FromLocaleName(const std::string& locale);
};
