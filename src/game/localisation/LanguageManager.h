#pragma once
// Picks the language from the device when created, reads that language's text table ("GameText/GameText_" +
// the language's name) and keeps the texts by number for the labels.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Prelude.h"
#include "game/localisation/XMLReader.h"

enum class ELANGUAGE {
    ENGLISH = 0,
    PORTUGUESE = 1,
    PORTUGUESE_BR = 2,
    FRENCH = 3,
    SPANISH = 4,
    DUTCH = 5,
    CHINESE = 6
};
enum class EALPHABET { LATIN = 0, CHINESE = 1, JAPANESE = 2, KOREAN = 3, RUSSIAN = 4, GREEK = 5, ARABIC = 6 };

struct TextData {
    int ID = 0;
    std::string Text;
    Vector2 Size{1.0f, 1.0f}; // a size scale for the label
    TextData() = default;
    TextData(int id, std::string text, Vector2 size) : ID(id), Text(std::move(text)), Size(size) {}
};

class LanguageManager : public engine::Component {
    NAURO_TYPE(LanguageManager, engine::Component)
public:
    // Raised after every change of language, once the new table is read.
    static inline engine::Event<> LanguageChanged;
    // CHINESE writes in the Chinese alphabet, every other language in the Latin one.
    static const std::map<ELANGUAGE, EALPHABET>& ALPHABETS();

    // The scene's manager, found by type when the cache is empty or its object has gone.
    static LanguageManager* Instance();

    ELANGUAGE CurrentLanguage() const { return _currentLanguage; }
    // Stores the language, reads its table and raises LanguageChanged.
    void CurrentLanguage(ELANGUAGE language);

    // The record for `id`; an unknown number gives an unstored record with the empty text and size (1, 1).
    TextData GetText(int id) const;
    Vector2 GetSize(int id) const;
    bool HasText(int id) const { return _textData.contains(id); }

    // 1234567 -> "1 234 567".
    static std::string TextSeperator(int val);
    static ELANGUAGE DeviceLanguage();
    // The device locale's country, lower case ("br").
    static std::string CountryCode();
    static std::string LanguageName(ELANGUAGE language);
    // Development aid: logs the characters a table uses, digits first.
    static void ExtractCharacters(const std::vector<std::unique_ptr<XMLTag>>& tags);

protected:
    void Awake() override;
    void Start() override {}

private:
    void ProcessGameText();

    std::map<int, TextData> _textData;
    ELANGUAGE _currentLanguage = ELANGUAGE::ENGLISH;
    static inline Ref<LanguageManager> _instance;
};
