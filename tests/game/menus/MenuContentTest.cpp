/*
 * Follows a refused camera permission through the game's own menu content: the episodes page puts
 * up a pop-up, whose button starts the application settings and closes it. The manager's showing
 * menu ties the steps together, being the pop-up after the refusal and the page again after the
 * press. The device record is static, so it is reset around each test and the activity count
 * starts at zero.
 */
#include <gtest/gtest.h>

#include "device/android/Android.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ar/PermissionsManager.h"
#include "game/ui/menus/EpisodesMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PopUp.h"
#include "support/EngineTest.h"

namespace {

using device::Android;

// The game's own menu pages, as the menu scene opens them.
class MenuContentTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        Android::Reset();
    }
    void TearDown() override {
        Android::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(MenuContentTest, TheEpisodesPageExplainsARefusedCameraAndItsOkOpensTheSettings) {
    GameObject::Create("Permissions")->AddComponent<PermissionsManager>();
    auto* manager = GameObject::Create("MenuManager")->AddComponent<Menus::MenuManager>();
    auto* page = dynamic_cast<Menus::EpisodesMenu*>(
        manager->OpenMenu(*Resources::Load<Menus::MenuLinker>("Menus/EpisodesMenu")));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->episodes, nullptr);

    // Called directly, so no permission request has to be answered first.
    page->OnPermissionDenied();
    auto* popUp = dynamic_cast<Menus::PopUp*>(manager->GetCurrentShowingMenu());
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->descriptionText->GetText(), "We need the camera permission for AR usage");
    EXPECT_GT(popUp->Canvas()->sortingOrder, page->Canvas()->sortingOrder);
    EXPECT_TRUE(page->GetGameObject().IsActiveSelf()) << "the pop-up shows over the page";

    // The path follows the object names inside the pop-up's template, so renaming either one there
    // breaks this lookup.
    popUp->GetTransform().Find("Window/OkButton")->GetGameObject().GetComponent<engine::ui::Button>()->Press();
    ASSERT_EQ(Android::Record().activitiesStarted.size(), 1u);
    EXPECT_EQ(Android::Record().activitiesStarted[0].action, Android::ApplicationDetailsSettings);
    EXPECT_EQ(manager->GetCurrentShowingMenu(), page);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
