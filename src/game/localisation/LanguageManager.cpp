/*
 * Loads the text table of the chosen language and answers lookups by number. Awake sends the
 * device's language through CurrentLanguage, the same path a later change takes: store the
 * language, read the table into the map, then raise LanguageChanged, so listeners that fetch texts
 * in response find the table already read. A missing table leads back into CurrentLanguage with
 * English. The static helpers for numbers, country and characters touch no stored text.
 */
#include "game/localisation/LanguageManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "device/android/Android.h"
#include "device/android/JavaBridge.h"
#include "game/localisation/SystemLanguage.h"

namespace {
std::string ReplaceLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The tables write a line break as a backslash followed by the letter n; the pair becomes
        // one newline and the extra step skips the letter. A backslash at the very end has no
        // partner and is kept.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Decimal numbers with a point, whatever the locale.
bool ParseInt(const std::string& s, int& out) {
    // The whole string has to be the number: "12" passes, while "12a", " 12", "+12" and an empty
    // string fail, as does a value too large for int.
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}
bool ParseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

const std::map<ELANGUAGE, EALPHABET>& LanguageManager::ALPHABETS() {
    static const std::map<ELANGUAGE, EALPHABET> alphabets = {
        {ELANGUAGE::ENGLISH, EALPHABET::LATIN},       {ELANGUAGE::PORTUGUESE, EALPHABET::LATIN},
        {ELANGUAGE::PORTUGUESE_BR, EALPHABET::LATIN}, {ELANGUAGE::FRENCH, EALPHABET::LATIN},
        {ELANGUAGE::SPANISH, EALPHABET::LATIN},       {ELANGUAGE::DUTCH, EALPHABET::LATIN},
        {ELANGUAGE::CHINESE, EALPHABET::CHINESE},
    };
    return alphabets;
}

LanguageManager* LanguageManager::Instance() {
    // The result is still null when the scene holds no manager, so callers have to check it, as
    // LocalizedText does.
    if (!_instance) _instance = engine::FindObjectOfType<LanguageManager>();
    return _instance.Get();
}

// These names are part of the resource path of each table, so changing one means renaming its
// table too.
std::string LanguageManager::LanguageName(ELANGUAGE language) {
    switch (language) {
        case ELANGUAGE::ENGLISH:
            return "ENGLISH";
        case ELANGUAGE::PORTUGUESE:
            return "PORTUGUESE";
        case ELANGUAGE::PORTUGUESE_BR:
            return "PORTUGUESE_BR";
        case ELANGUAGE::FRENCH:
            return "FRENCH";
        case ELANGUAGE::SPANISH:
            return "SPANISH";
        case ELANGUAGE::DUTCH:
            return "DUTCH";
        case ELANGUAGE::CHINESE:
            return "CHINESE";
    }
    return "ENGLISH";
}

void LanguageManager::Awake() {
    _textData.clear();
    CurrentLanguage(DeviceLanguage());
}

// When a table is missing, ProcessGameText calls this again with English before the outer call
// raises its own event. Listeners then hear LanguageChanged twice for one request, and the stored
// language ends as English.
void LanguageManager::CurrentLanguage(ELANGUAGE language) {
    _currentLanguage = language;
    ProcessGameText();
    LanguageChanged.Raise();
}

void LanguageManager::ProcessGameText() {
    const std::string path = "GameText/GameText_" + LanguageName(_currentLanguage);
    const TextAsset* table = Resources::Exists(path) ? Resources::Load<TextAsset>(path) : nullptr;
    if (!table) {
        if (_currentLanguage == ELANGUAGE::ENGLISH) {
            // Nothing falls back from English; stopping here keeps the fallback from calling itself for ever.
            Debug::LogError("LanguageManager: the English text table '" + path + "' is missing; no texts are loaded.");
            return;
        }
        Debug::LogError("LanguageManager: no text table '" + path + "'; falling back to English.");
        CurrentLanguage(ELANGUAGE::ENGLISH);
        return;
    }
    const auto tags = XMLReader::Read(table->text);
    for (const auto& tag : tags) {
        if (tag->Name != "Text") continue;
        int id = 0;
        // The number is taken from the first attribute by position, whatever its name, so the
        // order of attributes in the table matters.
        if (tag->Attributes.empty() || !ParseInt(tag->Attributes.front().Value, id)) {
            Debug::LogError("LanguageManager: a Text tag in '" + path +
                            "' has no number as its first attribute; it is left out (text: \"" + tag->Element + "\").");
            continue;
        }
        // Both scales are optional and found by name: a tag with only scaleX="0.8" gives (0.8, 1).
        // Attributes with other names are passed over.
        Vector2 size{1.0f, 1.0f};
        for (const XMLAttribute& a : tag->Attributes) {
            float* part = a.Name == "scaleX" ? &size.x : a.Name == "scaleY" ? &size.y : nullptr;
            if (part && !ParseFloat(a.Value, *part))
                Debug::LogError("LanguageManager: text " + std::to_string(id) + " in '" + path + "' has " + a.Name +
                                " \"" + a.Value + "\", which is not a number; 1 is used.");
        }
        // A number that occurs twice in a table keeps its last text.
        _textData[id] = TextData(id, ReplaceLineBreaks(tag->Element), size);
    }
}

TextData LanguageManager::GetText(int id) const {
    // Looking up with find adds nothing to the map, so HasText stays false for an unknown number
    // after it has been asked for.
    const auto it = _textData.find(id);
    return it != _textData.end() ? it->second : TextData(id, "", Vector2(1.0f, 1.0f));
}

Vector2 LanguageManager::GetSize(int id) const { return GetText(id).Size; }

std::string LanguageManager::TextSeperator(int val) {
    // Widening before the sign change matters for the lowest int: -2147483648 has no positive int
    // counterpart, but as long long it gives the digits 2147483648.
    const std::string digits = std::to_string(val < 0 ? -static_cast<long long>(val) : static_cast<long long>(val));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever the digits still to come are a multiple of three: for 1234567
        // that is before index 1 (six left) and index 4 (three left). The test on i keeps 123 from
        // starting with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
        out.push_back(digits[i]);
    }
    return val < 0 ? "-" + out : out;
}

ELANGUAGE LanguageManager::DeviceLanguage() {
    switch (DeviceLocale::GetSystemLanguage()) {
        case SystemLanguage::Chinese:
            return ELANGUAGE::CHINESE;
        case SystemLanguage::Portuguese:
            // The country is asked for only here, to tell the two Portuguese tables apart.
            // CountryCode answers in lower case, so the comparison must stay lower case too.
            return CountryCode() == "br" ? ELANGUAGE::PORTUGUESE_BR : ELANGUAGE::PORTUGUESE;
        case SystemLanguage::Spanish:
            return ELANGUAGE::SPANISH;
        default:
            return ELANGUAGE::ENGLISH;
    }
}

std::string LanguageManager::CountryCode() {
    const device::JavaClass locale("java.util.Locale");
    device::JavaResult defaultLocale = locale.CallStatic("getDefault");
    // Each bridge call is checked before its result is used, and a failure or a null locale drops
    // through to the fallback below. A successful answer is returned even when the country is
    // empty.
    if (defaultLocale.ok()) {
        const device::JavaObject object = defaultLocale.TakeObject();
        if (!object.IsNull()) {
            const device::JavaResult country = object.Call("getCountry");
            if (country.ok()) return Lower(country.AsString());
        }
    }
    // A bridge without the locale class answers from the device's locale directly.
    return Lower(device::Android::DefaultCountryCode());
}

void LanguageManager::ExtractCharacters(const std::vector<std::unique_ptr<XMLTag>>& tags) {
    // Whole UTF-8 sequences count as one character, so accented and Chinese letters stay intact.
    std::vector<std::string> seen;
    for (char d = '0'; d <= '9'; ++d)
        seen.emplace_back(1, d);
    std::string characters = "0123456789";
    for (const auto& tag : tags) {
        // Converting the breaks first turns them into newlines, which are skipped below; otherwise
        // the backslash and the n would be counted as used characters.
        const std::string text = ReplaceLineBreaks(tag->Element);
        for (size_t i = 0; i < text.size();) {
            const unsigned char lead = static_cast<unsigned char>(text[i]);
            // The first byte tells the length of the sequence: 0xC3, which starts an accented e,
            // gives 2, and 0xE4, which starts many Chinese characters, gives 3. If the text ends
            // in the middle of a sequence, substr stops at the end.
            const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            const std::string c = text.substr(i, length);
            i += length;
            if (c == " " || c == "\t" || c == "\n") continue;
            if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            seen.push_back(c);
            characters += c;
        }
    }
    Debug::Log(characters);
}
