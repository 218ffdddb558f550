/*
 * Drives the scanning panel through the static OnAreaUpdated event, raised with the area scanned
 * so far and the area needed. The label changes within the raise, while the bar and its tip move
 * frame by frame towards the new share. Once the share reaches one, the panel slides out and takes
 * no more progress until it is switched off and on again.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "game/ar/InfinitePlaneManager.h"
#include "game/ar/ScanningPanel.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ScanningPanelTest : public nauro::test::EngineTest {
protected:
    // The panel with its label, bar and a 20-pixel tip, built inactive and shown as the HUD would.
    ScanningPanel& MakePanel() {
        GameObject* go = GameObject::Create("ScanningPanel");
        // Kept inactive until the label, bar and tip are linked, so the panel finds them when it
        // starts.
        go->SetActive(false);
        go->AddComponent<RectTransform>();
        animator = go->AddComponent<Animator>();
        animator->controller = Resources::Load<AnimatorController>("GameAr/ScanningPanelAnimator");
        label = GameObject::Create("Label", &go->GetTransform())->AddComponent<Text>();
        fill = GameObject::Create("Fill", &go->GetTransform())->AddComponent<Image>();
        GameObject* tipObject = GameObject::Create("Tip", &go->GetTransform());
        tipRect = tipObject->AddComponent<RectTransform>();
        tipRect->SetSizeDelta({20, 8});
        tip = tipObject->AddComponent<Image>();
        panel = go->AddComponent<ScanningPanel>();
        panel->percentageText = label;
        panel->loadingFill = fill;
        panel->barTip = tip;
        panel->barTipOffset = 2.0f;
        go->SetActive(true);
        return *panel;
    }
    bool SlidingOut() const { return animator->GetCurrentAnimatorStateInfo(0).IsName("ScanningSlideOutAnimation"); }

    ScanningPanel* panel = nullptr;
    Animator* animator = nullptr;
    Text* label = nullptr;
    Image* fill = nullptr;
    Image* tip = nullptr;
    RectTransform* tipRect = nullptr;
};

TEST_F(ScanningPanelTest, ShowsTheScannedShareAndSlidesOutOnceComplete) {
    MakePanel();
    EXPECT_EQ(label->GetText(), "0%");
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.0f);

    struct Step {
        float current, needed;
        const char* text;
    };
    // Halves go to the even number: 0.125 is 12.5 and shows 12%, while 0.375 is 37.5 and shows
    // 38%.
    const Step steps[] = {{0.5f, 2.0f, "25%"}, {1.0f, 2.0f, "50%"}, {0.125f, 1.0f, "12%"}, {0.375f, 1.0f, "38%"}};
    for (const Step& s : steps) {
        InfinitePlaneManager::OnAreaUpdated.Raise(s.current, s.needed);
        EXPECT_EQ(label->GetText(), s.text) << s.current << "/" << s.needed;
    }
    StepFrames(2);
    EXPECT_FALSE(SlidingOut());

    // 2.5 / 2 is 1.25, which is held at 1 so the label cannot pass 100%.
    InfinitePlaneManager::OnAreaUpdated.Raise(2.5f, 2.0f);
    EXPECT_EQ(label->GetText(), "100%");
    EXPECT_FLOAT_EQ(panel->LastAreaScanned(), 1.0f);
    StepFrames(1);
    EXPECT_TRUE(SlidingOut());
    // Later progress is ignored.
    InfinitePlaneManager::OnAreaUpdated.Raise(0.5f, 2.0f);
    EXPECT_EQ(label->GetText(), "100%");
}

TEST_F(ScanningPanelTest, NoNeededAreaCountsAsComplete) {
    MakePanel();
    // A needed area of zero or less cannot be divided by sensibly, so it counts as done even with
    // nothing scanned.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.0f, -1.0f}};
    for (const auto& [current, needed] : cases) {
        // The previous case completed the panel, and it ignores progress from then on; switching
        // it off and on starts it again at 0%.
        panel->GetGameObject().SetActive(false);
        panel->GetGameObject().SetActive(true);
        EXPECT_EQ(label->GetText(), "0%");
        InfinitePlaneManager::OnAreaUpdated.Raise(current, needed);
        EXPECT_EQ(label->GetText(), "100%") << current << "/" << needed;
        EXPECT_FLOAT_EQ(panel->LastAreaScanned(), 1.0f);
    }
}

TEST_F(ScanningPanelTest, TheBarFollowsTheShareSmoothlyAndTheTipWidensWithIt) {
    MakePanel();
    panel->barFillSpeed = 6.0f;
    InfinitePlaneManager::OnAreaUpdated.Raise(1.0f, 2.0f);
    StepFrames(1);
    const float first = fill->GetFillAmount();
    // One frame covers speed times frame time of the remaining distance: from 0 towards 0.5 at
    // speed 6 and 60 frames a second, 0.5 * 6 / 60 = 0.05.
    EXPECT_NEAR(first, 0.5f * 6.0f * nauro::test::kFrameStep, 1e-4f);
    // Width is the offset plus the tip's own 20 pixels times the bar's fill: 2 + 20 * 0.05 = 3. It
    // follows the bar as drawn, not the target share.
    EXPECT_NEAR(tipRect->GetRect().width, 2.0f + 20.0f * first, 1e-3f);
    EXPECT_NEAR(tipRect->GetRect().height, 8.0f, 1e-5f);
    StepSeconds(3.0f);
    EXPECT_NEAR(fill->GetFillAmount(), 0.5f, 1e-3f);
    // At a fill of one half: 2 + 20 * 0.5 = 12.
    EXPECT_NEAR(tipRect->GetRect().width, 2.0f + 10.0f, 1e-2f);
}

} // namespace
