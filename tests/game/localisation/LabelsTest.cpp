/*
 * Checks two components that write into text labels: LocalizedText, which shows a numbered text in
 * the current language between a prefix and a suffix, and SameTextAs, which copies another label.
 * Where fields matter at the start, the object is built inactive, filled in and then switched on.
 * Frames are stepped wherever the label is refreshed later and not inside the call.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalizedText.h"
#include "game/localisation/SameTextAs.h"
#include "game/localisation/SystemLanguage.h"
#include "support/EngineTest.h"

namespace {

using engine::ui::MeshText;
using engine::ui::Text;

class LabelsTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(nauro::test::TestContentRoot() + "/Game");
        // The expected words are English, so the result must not depend on the language of the
        // machine.
        DeviceLocale::SetSystemLanguage(SystemLanguage::English);
    }
    void TearDown() override {
        // The setting is not part of the fixture, so it is cleared here to keep it from reaching
        // other tests.
        DeviceLocale::SetSystemLanguage(std::nullopt);
        EngineTest::TearDown();
    }
};

TEST_F(LabelsTest, LocalizedTextShowsItsNumberAndFollowsTheLanguage) {
    LanguageManager* lm = GameObject::Create("Language")->AddComponent<LanguageManager>();
    GameObject* label = GameObject::Create("Label");
    label->SetActive(false);
    Text* text = label->AddComponent<Text>();
    LocalizedText* lt = label->AddComponent<LocalizedText>();
    lt->textID = 1;
    lt->prefixText = "> ";
    lt->suffixText = " <";
    label->SetActive(true);
    EXPECT_EQ(text->GetText(), "") << "the first refresh waits for the delayed-call pass";
    StepFrames(1);
    EXPECT_EQ(text->GetText(), "> Play <");
    // A change of language reaches an active label inside the call, without a frame step, unlike
    // the first refresh.
    lm->CurrentLanguage(ELANGUAGE::PORTUGUESE_BR);
    EXPECT_EQ(text->GetText(), "> Jogar <");

    label->SetActive(false);
    lm->CurrentLanguage(ELANGUAGE::ENGLISH);
    EXPECT_EQ(text->GetText(), "> Jogar <") << "an inactive label does not listen";
    // Switching the label on again refreshes it, which makes up for the change it missed while
    // inactive.
    label->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(text->GetText(), "> Play <");

    lt->textID = 404;
    lt->UpdateText();
    // The two spaces are the end of the prefix and the start of the suffix, with nothing between
    // them.
    EXPECT_EQ(text->GetText(), ">  <") << "a missing number shows the empty text";
}

TEST_F(LabelsTest, LocalizedTextWithoutALabelOrManagerLogsAndGoesOn) {
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<LocalizedText>();
    StepFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Bare - Text component is null."));

    GameObject* label = GameObject::Create("Orphan");
    // This text has to survive, since without a manager there is nothing to replace it with.
    label->AddComponent<Text>()->SetText("kept");
    label->AddComponent<LocalizedText>();
    StepFrames(1);
    EXPECT_EQ(label->GetComponent<Text>()->GetText(), "kept");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Orphan - no LanguageManager in the scene"));
}

TEST_F(LabelsTest, SameTextAsMirrorsItsSourceEachFrameWhenAsked) {
    GameObject* source = GameObject::Create("Source");
    Text* sourceText = source->AddComponent<Text>();
    sourceText->SetText("one");
    GameObject* mirror = GameObject::Create("Mirror");
    mirror->SetActive(false);
    MeshText* own = mirror->AddComponent<MeshText>();
    SameTextAs* same = mirror->AddComponent<SameTextAs>();
    // Despite its name, thisText is the label to copy from. The target is the MeshText on the
    // component's own object, so this also covers copying between two kinds of label.
    same->thisText = sourceText;
    same->doOnUpdate = true;
    mirror->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(own->GetText(), "one");
    sourceText->SetText("two");
    StepFrames(1);
    EXPECT_EQ(own->GetText(), "two");
    // With the copy in each frame off, the mirror keeps "two" until UpdateText is called by hand.
    same->doOnUpdate = false;
    sourceText->SetText("three");
    StepFrames(1);
    EXPECT_EQ(own->GetText(), "two");
    same->UpdateText();
    EXPECT_EQ(own->GetText(), "three");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(LabelsTest, SameTextAsReportsItsSetUpErrors) {
    // The object has neither a source nor a label of its own, so both errors are expected.
    GameObject::Create("Lonely")->AddComponent<SameTextAs>();
    StepFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "SameTextAs is not set up correctly"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "SameTextAs doesn't have a text"));
}

} // namespace
