/*
 * Loads the game's menu scene and checks what the manager shows once it has settled. A later run
 * goes straight to the episodes page, while a first run waits for the camera answer. The first-run
 * flag and the scripted answer have to be set before the load, since the scene acts on them as it
 * starts.
 */
#include <gtest/gtest.h>

#include "device/android/Android.h"
#include "engine/ui/Text.h"
#include "game/saves/PlayerData.h"
#include "game/ui/menus/EpisodesMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PopUp.h"
#include "support/AndroidTest.h"

namespace {

using device::Android;

// The game's menu scene as the program opens it.
class MenuSceneTest : public nauro::test::AndroidTest {
protected:
    void SetUp() override {
        AndroidTest::SetUp();
        UseGameContent();
    }
    Menus::MenuManager* Manager() const { return engine::FindObjectOfType<Menus::MenuManager>(); }
};

TEST_F(MenuSceneTest, ALaterRunOpensTheEpisodesPage) {
    PlayerData::IsFirstTimePlaying(false);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    StepFrames(2);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_NE(dynamic_cast<Menus::EpisodesMenu*>(Manager()->GetCurrentShowingMenu()), nullptr);
    EXPECT_TRUE(Android::Record().permissionRequests.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MenuSceneTest, ARefusedFirstRunShowsTheEpisodesPageWithThePermissionPopUp) {
    // Nothing writes the first-run flag here, so its unset value has to read as a first run.
    Android::SetPermissionAnswer(Android::CameraPermission, device::PermissionAnswer::Deny);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    StepFrames(2);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->GetCurrentShowingMenu(), nullptr) << "nothing before the answer";
    StepSeconds(1.5f);
    // An ASSERT, because the next line indexes the stack: the page is entry 0 and the pop-up lies
    // above it.
    ASSERT_EQ(Manager()->menuStack.size(), 2u);
    EXPECT_NE(dynamic_cast<Menus::EpisodesMenu*>(Manager()->menuStack[0].Get()), nullptr);
    auto* popUp = dynamic_cast<Menus::PopUp*>(Manager()->GetCurrentShowingMenu());
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->descriptionText->GetText(), "We need the camera permission for AR usage");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
