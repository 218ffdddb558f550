/*
 * Exercises the text pipeline from raw markup up to the texts the game shows. The first two tests
 * feed strings straight to XMLReader; the rest build a LanguageManager over table files under a
 * test content root. A manager picks its first language from the device's locale and country,
 * loads that table and raises LanguageChanged, so both overrides and the root must be set before
 * it is created. The locale, country, root and event are static and shared between tests, so the
 * fixture sets them up and clears its overrides and listener.
 */
#include <gtest/gtest.h>

#include "device/android/Android.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/SystemLanguage.h"
#include "game/localisation/XMLReader.h"
#include "support/EngineTest.h"

namespace {

TEST(XMLReader, TagsAttributesNestingAndEmptyTags) {
    // The input mixes the forms the reader has to accept: a declaration, padded text before the
    // first child, double and single quotes, and an empty tag after the root has closed. Tags come
    // back in the order in which they open, so index 0 is Texts, 1 and 2 its children, 3 Marker
    // and 4 After.
    const auto tags = XMLReader::Read("<?xml version=\"1.0\"?>\n<Texts>  head text \n"
                                      "<Text id=\"7\" scaleX=\"0.8\">one\\ntwo</Text>\n"
                                      "<Text key='8'>eight</Text></Texts><Marker a=\"1\"/><After>x</After>");
    ASSERT_EQ(tags.size(), 5u) << "the declaration makes no tag";
    const XMLTag& texts = *tags[0];
    EXPECT_EQ(texts.Name, "Texts");
    // The spaces and the line break around the text are trimmed, and the text of the children is
    // not added to the parent's.
    EXPECT_EQ(texts.Element, "head text");
    EXPECT_EQ(texts.ParentLevel, 0);
    EXPECT_EQ(texts.Parent, nullptr);
    ASSERT_EQ(texts.Children().size(), 2u);
    for (int i : {1, 2}) {
        EXPECT_EQ(tags[i]->Name, "Text");
        EXPECT_EQ(tags[i]->Parent, &texts);
        EXPECT_EQ(tags[i]->ParentLevel, 1);
        EXPECT_EQ(texts.Children()[i - 1], tags[i].get());
    }
    ASSERT_EQ(tags[1]->Attributes.size(), 2u);
    EXPECT_EQ(tags[1]->Attributes[0].Name, "id");
    EXPECT_EQ(tags[1]->Attributes[0].Value, "7");
    EXPECT_EQ(tags[1]->Attributes[1].Value, "0.8");
    EXPECT_EQ(tags[1]->Element, "one\\ntwo") << "the reader keeps the text as written";
    EXPECT_EQ(tags[2]->Attributes[0].Value, "8") << "any pair of delimiters is cut off";

    const XMLTag& marker = *tags[3];
    EXPECT_EQ(marker.Name, "Marker");
    EXPECT_EQ(marker.Element, "");
    EXPECT_EQ(marker.ParentLevel, 0);
    ASSERT_EQ(marker.Attributes.size(), 1u);
    EXPECT_EQ(tags[4]->Parent, nullptr) << "an empty tag does not become a parent";
}

TEST(XMLReader, BrokenMarkupIsLoggedAndTheRestIsRead) {
    engine::LogCapture log;
    // Four pieces of markup give two tags. The word broken has no equals sign and is dropped while
    // id stays; id=7 has a one-character value; the space after '<' leaves a tag without a name;
    // and Last has no '<' after its start tag.
    const auto tags =
        XMLReader::Read("<Text id=\"1\" broken>a</Text><Text id=7>b</Text>< spaced>c</spaced><Last>never closed");
    ASSERT_EQ(tags.size(), 2u) << "a nameless tag is skipped; a start tag with no further '<' ends the read";
    ASSERT_EQ(tags[0]->Attributes.size(), 1u);
    EXPECT_EQ(tags[1]->Attributes[0].Value, "7") << "a value too short for delimiters is kept as written";
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "attribute 'broken'"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "attribute 'id=7'"));
    EXPECT_TRUE(XMLReader::Read("no tags at all <unclosed").empty());
    EXPECT_TRUE(XMLReader::Read("").empty());
}

class LocalisationTest : public nauro::test::EngineTest {
protected:
    // The locale and country are pinned to English and US so that the machine running the tests
    // cannot decide the starting language. The listener is added before any manager exists, so the
    // first load is counted too.
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(nauro::test::TestContentRoot() + "/Game");
        DeviceLocale::SetSystemLanguage(SystemLanguage::English);
        device::Android::SetCountryCode("US");
        _changed = LanguageManager::LanguageChanged.Add([this] { ++changes; });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must leave the static event before the fixture
        // is destroyed.
        LanguageManager::LanguageChanged.Remove(_changed);
        DeviceLocale::SetSystemLanguage(std::nullopt);
        device::Android::SetCountryCode(std::nullopt);
        EngineTest::TearDown();
    }
    // The language is already loaded when this returns; the tests read texts without stepping a
    // frame.
    LanguageManager& Make() { return *GameObject::Create("Language")->AddComponent<LanguageManager>(); }

    int changes = 0;

private:
    engine::EventToken _changed = 0;
};

TEST_F(LocalisationTest, ReadsTheTableAndFindsTextsByNumber) {
    LanguageManager& lm = Make();
    EXPECT_EQ(LanguageManager::Instance(), &lm);
    EXPECT_EQ(lm.CurrentLanguage(), ELANGUAGE::ENGLISH);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lm.GetText(1).Text, "Play");
    const TextData two = lm.GetText(2);
    EXPECT_EQ(two.ID, 2);
    // This is a real line break, unlike the backslash and n that the reader leaves in Element.
    EXPECT_EQ(two.Text, "Step back\nto start");
    EXPECT_EQ(two.Size, Vector2(0.8f, 1.0f));
    EXPECT_EQ(lm.GetText(8).Text, "Keyed by any name") << "the first attribute is the id whatever its name";
    // A lookup that finds nothing answers with the number asked for, an empty text and a size of 1
    // by 1. HasText is asked last, to show that neither GetText nor GetSize added an entry on the
    // way.
    const TextData missing = lm.GetText(404);
    EXPECT_EQ(missing.ID, 404);
    EXPECT_EQ(missing.Text, "");
    EXPECT_EQ(lm.GetSize(404), Vector2(1.0f, 1.0f));
    EXPECT_FALSE(lm.HasText(404)) << "a missing number is not stored";
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(LocalisationTest, DeviceLanguageRules) {
    struct Case {
        SystemLanguage system;
        const char* country;
        ELANGUAGE expected;
    };
    // Languages without a rule of their own end up as English. Only the plain Chinese value
    // selects CHINESE, the simplified and traditional values do not, and Portuguese splits on the
    // country: BR gives the Brazilian table, PT the European one.
    const Case cases[] = {
        {SystemLanguage::English, "US", ELANGUAGE::ENGLISH},
        {SystemLanguage::French, "FR", ELANGUAGE::ENGLISH},
        {SystemLanguage::Dutch, "NL", ELANGUAGE::ENGLISH},
        {SystemLanguage::Chinese, "CN", ELANGUAGE::CHINESE},
        {SystemLanguage::ChineseSimplified, "CN", ELANGUAGE::ENGLISH},
        {SystemLanguage::ChineseTraditional, "TW", ELANGUAGE::ENGLISH},
        {SystemLanguage::Portuguese, "BR", ELANGUAGE::PORTUGUESE_BR},
        {SystemLanguage::Portuguese, "PT", ELANGUAGE::PORTUGUESE},
        {SystemLanguage::Spanish, "ES", ELANGUAGE::SPANISH},
        {SystemLanguage::Unknown, "", ELANGUAGE::ENGLISH},
    };
    // DeviceLanguage is static and reads both overrides at each call, so no manager is needed and
    // each row has to set the pair.
    for (const Case& c : cases) {
        DeviceLocale::SetSystemLanguage(c.system);
        device::Android::SetCountryCode(std::string(c.country));
        EXPECT_EQ(LanguageManager::DeviceLanguage(), c.expected) << static_cast<int>(c.system) << " " << c.country;
    }
    device::Android::SetCountryCode("BR");
    // The code is returned in lower case whatever case the device reports.
    EXPECT_EQ(LanguageManager::CountryCode(), "br");
    // The language part decides and an encoding suffix does no harm. For zh the region matters:
    // zh_TW is traditional, a bare zh is plain Chinese. A real language outside the list gives
    // Other, while the C locale names no language and gives Unknown.
    EXPECT_EQ(DeviceLocale::FromLocaleName("pt_BR.UTF-8"), SystemLanguage::Portuguese);
    EXPECT_EQ(DeviceLocale::FromLocaleName("zh_TW.UTF-8"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(DeviceLocale::FromLocaleName("zh"), SystemLanguage::Chinese);
    EXPECT_EQ(DeviceLocale::FromLocaleName("de_DE"), SystemLanguage::Other);
    EXPECT_EQ(DeviceLocale::FromLocaleName("C"), SystemLanguage::Unknown);
}

TEST_F(LocalisationTest, ABrazilianDeviceGetsItsTableAndKeepsTextsTheTableLacks) {
    LanguageManager& lm = Make();
    // Text 9 has to be loaded from the English table first, or its survival after the switch would
    // prove nothing.
    ASSERT_EQ(lm.GetText(9).Text, "Only in English");
    // Creating the manager already raised the event once, so the count starts again here.
    changes = 0;
    lm.CurrentLanguage(ELANGUAGE::PORTUGUESE_BR);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lm.GetText(1).Text, "Jogar");
    EXPECT_EQ(lm.GetText(2).Size, Vector2(0.7f, 0.9f));
    EXPECT_EQ(lm.GetText(9).Text, "Only in English") << "the map is not cleared between languages";

    GameObject* other = GameObject::Create("Other");
    // A second manager starts from the device's settings rather than from a setter call, and
    // should reach the same Brazilian table.
    DeviceLocale::SetSystemLanguage(SystemLanguage::Portuguese);
    device::Android::SetCountryCode("BR");
    EXPECT_EQ(other->AddComponent<LanguageManager>()->GetText(1).Text, "Jogar");
}

TEST_F(LocalisationTest, AMissingLanguageFallsBackToEnglish) {
    LanguageManager& lm = Make();
    changes = 0;
    // This content root has no French table. The manager logs that, loads English in its place and
    // reports English as current, so callers cannot assume that the language they set is the one
    // they get.
    lm.CurrentLanguage(ELANGUAGE::FRENCH);
    EXPECT_EQ(lm.CurrentLanguage(), ELANGUAGE::ENGLISH);
    EXPECT_EQ(lm.GetText(1).Text, "Play");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no text table 'GameText/GameText_FRENCH'"));
    EXPECT_EQ(changes, 2) << "once for the English fallback, once for the change that asked for French";
}

TEST_F(LocalisationTest, WithoutAnEnglishTableTheErrorIsLoggedAndNothingRecurses) {
    // Under this root neither the Spanish nor the English table can be loaded. The fallback must
    // stop at English instead of falling back to itself again; the manager is then left with
    // English as its language and no texts.
    Resources::SetRoot(nauro::test::TestContentRoot() + "/Game/NoEnglish");
    DeviceLocale::SetSystemLanguage(SystemLanguage::Spanish);
    LanguageManager& lm = Make();
    EXPECT_EQ(lm.CurrentLanguage(), ELANGUAGE::ENGLISH);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the English text table 'GameText/GameText_ENGLISH' is missing"));
    EXPECT_EQ(lm.GetText(1).Text, "");
    // The failed start does not block later changes: this root does have a French table, and it
    // loads normally.
    lm.CurrentLanguage(ELANGUAGE::FRENCH);
    EXPECT_EQ(lm.GetText(1).Text, "Jouer");
}

TEST_F(LocalisationTest, MalformedEntriesAreLoggedAndTheRestIsRead) {
    // The Spanish table of the test content holds the damaged entries, so the device language is
    // what leads the manager to them.
    DeviceLocale::SetSystemLanguage(SystemLanguage::Spanish);
    LanguageManager& lm = Make();
    EXPECT_EQ(lm.CurrentLanguage(), ELANGUAGE::SPANISH);
    EXPECT_EQ(lm.GetText(6).Text, "Still read");
    EXPECT_EQ(lm.GetText(3).Text, "Piece without equals");
    EXPECT_EQ(lm.GetText(4).Text, "Short value");
    // Entry 5 keeps the default size, the same one a missing number gets.
    EXPECT_EQ(lm.GetText(5).Size, Vector2(1.0f, 1.0f));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "has no number as its first attribute"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "scaleX \"wide\", which is not a number"));
    // A lower bound, so that further error lines for the same table do not break the test.
    EXPECT_GE(log.Count(engine::LogType::Error), 5);
}

TEST_F(LocalisationTest, TextSeperatorGroupsDigitsWithSpaces) {
    // Groups of three are counted from the right and the sign is not a digit: -1234 becomes -1
    // 234. 100000 is there because its digits divide evenly into threes, where a space could
    // wrongly appear in front.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {1234567, "1 234 567"}, {-1234, "-1 234"}, {100000, "100 000"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(LanguageManager::TextSeperator(value), text) << value;
}

TEST_F(LocalisationTest, ExtractCharactersLogsDigitsThenNewCharactersInOrder) {
    // Traced through: the ten digits come first, then b and a; the second a is a repeat, the space
    // and the written \n are left out, then c and d. From the second tag only é is new, as 1 and b
    // are already listed, and its two bytes must stay together.
    const auto tags = XMLReader::Read("<a>baa c\\nd</a><b>é1b</b>");
    LanguageManager::ExtractCharacters(tags);
    EXPECT_TRUE(log.Contains("0123456789bacdé"));
}

TEST_F(LocalisationTest, TheGameTablesReadCleanly) {
    // Switches from the small test tables to the game's own content, which must load without a
    // single error.
    UseGameContent();
    LanguageManager& lm = Make();
    for (ELANGUAGE language : {ELANGUAGE::ENGLISH, ELANGUAGE::FRENCH, ELANGUAGE::PORTUGUESE_BR}) {
        lm.CurrentLanguage(language);
        // Needed beside the text check: after a fallback text 1 would still be filled, but the
        // language would read English.
        EXPECT_EQ(lm.CurrentLanguage(), language) << LanguageManager::LanguageName(language);
        EXPECT_FALSE(lm.GetText(1).Text.empty());
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
