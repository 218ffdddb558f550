/*
 * Checks what GameManager does to global state as it is created, paused, resumed and destroyed,
 * and how it passes on events from other classes. The tests drive it from outside by raising
 * static events and stepping frames, then read the results from Time, Application, Screen,
 * PlayerData and the log. Because that state outlives a single object, the fixture sets up the
 * preferences beforehand and restores the time scale afterwards.
 */
#include <gtest/gtest.h>

#include "device/prefs/Prefs.h"
#include "engine/net/Network.h"
#include "game/behaviours/EnemyBehaviourSetCutscene.h"
#include "game/framework/GameManager.h"
#include "game/framework/MessageSystem.h"
#include "game/saves/PlayerData.h"
#include "game/ui/PausePanel.h"
#include "support/EngineTest.h"

namespace {

class GameManagerTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
    }
    // A test that fails while the game is paused would leave the time scale at 0 for the tests
    // that follow, so it is put back before the base class tears down.
    void TearDown() override {
        Time::timeScale = 1.0f;
        EngineTest::TearDown();
    }
    GameManager& Make() {
        GameObject* go = GameObject::Create("GameManager");
        return *go->AddComponent<GameManager>();
    }
};

TEST_F(GameManagerTest, CreationEndsTheFirstRunAndPlaysOffline) {
    // Offline mode is switched off first, so that finding it on afterwards proves that creating
    // the manager did it.
    engine::net::Network::SetOfflineMode(false);
    ASSERT_TRUE(PlayerData::IsFirstTimePlaying());
    Make();
    EXPECT_FALSE(PlayerData::IsFirstTimePlaying());
    EXPECT_EQ(device::Prefs::GetInt("IsFirstTimePlaying", -1), 0);
    EXPECT_TRUE(engine::net::Network::IsOfflineMode());
}

TEST_F(GameManagerTest, TheSavedFrameRateAppliesBeforeTheFirstFrame) {
    PlayerData::TargetFramerate(30);
    Application::targetFrameRate = -1;
    Screen::sleepTimeout = Screen::SystemSetting;
    Make();
    // Adding the component alone must not change the rate yet; it is applied while the first frame
    // is stepped, so -1 is still expected here.
    EXPECT_EQ(Application::targetFrameRate, -1);
    StepFrames(1);
    EXPECT_EQ(Application::targetFrameRate, 30);
    EXPECT_EQ(Screen::sleepTimeout, Screen::NeverSleep);
}

TEST_F(GameManagerTest, PauseAndResumeThroughThePausePanelAndTimeIsRestoredOnDestroy) {
    GameManager& gm = Make();
    EXPECT_EQ(GameManager::Instance(), &gm);
    PausePanel::EventPauseMenuEnabled.Raise();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(log.Contains("GameManager.PauseGame()"));
    PausePanel::EventPauseMenuDisable.Raise();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(log.Contains("GameManager.ResumeGame()"));

    gm.GetGameObject().SetActive(false);
    PausePanel::EventPauseMenuEnabled.Raise();
    EXPECT_EQ(Time::timeScale, 1.0f) << "an inactive manager does not listen";
    gm.GetGameObject().SetActive(true);

    // Destroying the manager while it is paused is the case that matters, since the scale stands
    // at 0 and nothing else would set it back to 1.
    gm.PauseGame();
    engine::Destroy(&gm.GetGameObject());
    StepFrames(1);
    EXPECT_EQ(Time::timeScale, 1.0f) << "the time scale is back at 1 when the manager goes";
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_FALSE(PausePanel::EventPauseMenuEnabled.HasListeners());
}

TEST_F(GameManagerTest, RelaysTheEnemyCutsceneSwitch) {
    Make();
    std::vector<bool> seen;
    const auto token = GameManager::EventSetEnemyCutsceneActive.Add([&](bool on) { seen.push_back(on); });
    EnemyBehaviourSetCutscene::EventSetCutsceneActive.Raise(true);
    EnemyBehaviourSetCutscene::EventSetCutsceneActive.Raise(false);
    GameManager::EventSetEnemyCutsceneActive.Remove(token);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(GameManagerTest, EditorOnlyObjectsGoOutsideTheEditorAndThePlayerIsLent) {
    GameObject* editorOnly = GameObject::Create("EditorOnly");
    GameObject* playerObject = GameObject::Create("Player");
    Player* player = playerObject->AddComponent<Player>();
    GameObject* go = GameObject::Create("GameManager");
    // The object stays inactive until its fields are filled, so that the manager already sees the
    // editor-only list and the player when it is activated.
    go->SetActive(false);
    GameManager* gm = go->AddComponent<GameManager>();
    gm->listOfObjsForTestingOnEditorOnly = {Ref<GameObject>(editorOnly)};
    gm->player = player;
    // This reference tests false once its object is destroyed, which lets the check below run
    // without touching a dead pointer.
    const Ref<GameObject> weak(editorOnly);
    go->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(gm->FindNearestPlayer(Vector3(100, 0, 0)), player);
    EXPECT_EQ(gm->FindRandomPlayer(true), player);
    EXPECT_EQ(gm->FindRandomPlayer(false), player);
}

TEST_F(GameManagerTest, TheBottomMessageLine) {
    std::vector<std::string> shown;
    // Sent before a listener is added, this must neither fail nor be replayed later, so it is
    // absent from the list below. Hiding the line arrives as an empty text.
    MessageSystem::SetScreenBottomMessage("nobody listens");
    const auto token =
        MessageSystem::EventSetScreenBottomMessage.Add([&](const std::string& t) { shown.push_back(t); });
    MessageSystem::SetScreenBottomMessage("Step back to start the Battle");
    MessageSystem::HideScreenBottomMessage();
    MessageSystem::EventSetScreenBottomMessage.Remove(token);
    EXPECT_EQ(shown, (std::vector<std::string>{"Step back to start the Battle", ""}));
}

} // namespace
