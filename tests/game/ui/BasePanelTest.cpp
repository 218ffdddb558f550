/*
 * Checks how a panel closes and how it finds its rectangle. Closing switches the object off and
 * then raises a static event, so listeners see the panel already hidden.
 */
#include <gtest/gtest.h>

#include "game/ui/BasePanel.h"
#include "support/EngineTest.h"

namespace {

class BasePanelTest : public nauro::test::EngineTest {};

TEST_F(BasePanelTest, CloseHidesThePanelThenAnnouncesItOnce) {
    GameObject* go = GameObject::Create("Panel");
    auto* panel = go->AddComponent<BasePanel>();
    // Starts as true, so the check passes only if the listener ran and saw the panel inactive.
    bool wasActiveWhenRaised = true;
    int raised = 0;
    const auto token = BasePanel::EventPanelClosed.Add([&] {
        ++raised;
        wasActiveWhenRaised = go->IsActiveSelf();
    });
    panel->Close();
    // The listener holds references to locals and the event is static, so it must go before they
    // do.
    BasePanel::EventPanelClosed.Remove(token);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(wasActiveWhenRaised);
    EXPECT_FALSE(go->IsActiveSelf());
}

TEST_F(BasePanelTest, CloseIsReachableByNameAndWorksWithoutListeners) {
    GameObject* go = GameObject::Create("Panel");
    auto* panel = go->AddComponent<BasePanel>();
    EXPECT_TRUE(engine::CallMethod(*panel, "Close"));
    EXPECT_FALSE(go->IsActiveSelf());
}

TEST_F(BasePanelTest, TheRectangleIsFetchedOnceAndKept) {
    GameObject* bare = GameObject::Create("Bare");
    // Without the component the result is null; none is added.
    EXPECT_EQ(bare->AddComponent<BasePanel>()->RectTransform(), nullptr);

    GameObject* go = GameObject::Create("Panel");
    auto* rect = go->AddComponent<engine::ui::RectTransform>();
    auto* panel = go->AddComponent<BasePanel>();
    EXPECT_EQ(panel->RectTransform(), rect);
    EXPECT_EQ(panel->RectTransform(), rect);
}

} // namespace
