#pragma once
// The game state of the gameplay scene: offline play, pause and resume through the time scale, the enemy
// cut-scene switch, the saved frame rate, and the references other code borrows (player, tuning).
#include <vector>

#include "engine/render/Light.h"
#include "game/Prelude.h"
#include "game/player/Player.h"

class GameConfig;

class GameManager : public engine::Component {
    NAURO_TYPE(GameManager, engine::Component)
public:
    // Re-raised enemy cut-scene switch; the health bars and the beam weapon listen.
    static inline engine::Event<bool> EventSetEnemyCutsceneActive;

    Ref<Player> player;
    GameConfig* gameConfig = nullptr;
    // The scene's sun light, which puzzles set up when created.
    Ref<engine::Light> directionalLight;
    // Objects that exist only in the editor; destroyed at creation elsewhere.
    std::vector<Ref<GameObject>> listOfObjsForTestingOnEditorOnly;

    static void Describe(engine::TypeBuilder<GameManager>& t);

    // The scene's game manager, found by type when the cache is empty or its object has gone.
    static GameManager* Instance();

    void PauseGame();
    void ResumeGame();
    void SetEnemyCutsceneActive(bool value);
    // There is only one player, whatever is asked.
    Player* FindNearestPlayer(const Vector3& position) const;
    Player* FindRandomPlayer(bool forceNewTarget) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Subscriptions _subs{this};
    static inline Ref<GameManager> _instance;
};
