/*
 * Holds the gameplay scene's shared state and turns outside events into changes of it. Awake
 * switches the network layer to offline mode, OnEnable subscribes to the pause menu and enemy
 * cut-scene events, and OnDisable drops those subscriptions. Pausing works through the global time
 * scale, which outlives this object.
 */
#include "game/framework/GameManager.h"

#include "engine/net/Network.h"
#include "game/behaviours/EnemyBehaviourSetCutscene.h"
#include "game/episodes/GameConfig.h"
#include "game/saves/PlayerData.h"
#include "game/ui/PausePanel.h"

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    t.Field("player", &GameManager::player)
        .Field("gameConfig", &GameManager::gameConfig)
        .Field("directionalLight", &GameManager::directionalLight)
        .Field("listOfObjsForTestingOnEditorOnly", &GameManager::listOfObjsForTestingOnEditorOnly);
    t.Method("PauseGame", &GameManager::PauseGame).Method("ResumeGame", &GameManager::ResumeGame);
}

GameManager* GameManager::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<GameManager>();
    return _instance.Get();
}

void GameManager::Awake() {
    // Reaching the gameplay scene ends the first run.
    PlayerData::IsFirstTimePlaying(false);
    engine::net::Network::SetOfflineMode(true);
    // The haptics plug-in needs no set-up on this device layer: pulses go straight to the Android bridge.
    if (!Application::isEditor) {
        for (const Ref<GameObject>& go : listOfObjsForTestingOnEditorOnly)
            if (go) engine::Destroy(go.Get());
    }
}

void GameManager::OnEnable() {
    // These events belong to classes, not to objects in the scene, so each subscription goes
    // through _subs and OnDisable can release them together; enabling again then does not double
    // them.
    _subs.Add(EnemyBehaviourSetCutscene::EventSetCutsceneActive, this, &GameManager::SetEnemyCutsceneActive);
    _subs.Add(PausePanel::EventPauseMenuEnabled, this, &GameManager::PauseGame);
    _subs.Add(PausePanel::EventPauseMenuDisable, this, &GameManager::ResumeGame);
}

void GameManager::Start() {
    Application::targetFrameRate = PlayerData::TargetFramerate();
    Screen::sleepTimeout = Screen::NeverSleep;
}

void GameManager::OnDisable() { _subs.Clear(); }

// The time scale is global: leaving the scene while paused would otherwise leave the next one at
// 0.
void GameManager::OnDestroy() { ResumeGame(); }

// Pauses are not counted: one ResumeGame undoes several calls, and it sets 1 whatever the scale
// was before.
void GameManager::PauseGame() {
    Debug::Log("GameManager.PauseGame()");
    Time::timeScale = 0.0f;
}

void GameManager::ResumeGame() {
    Debug::Log("GameManager.ResumeGame()");
    Time::timeScale = 1.0f;
}

void GameManager::SetEnemyCutsceneActive(bool value) { EventSetEnemyCutsceneActive.Raise(value); }

Player* GameManager::FindNearestPlayer(const Vector3&) const { return player.Get(); }

Player* GameManager::FindRandomPlayer(bool) const { return player.Get(); }
