#pragma once
// Enemies built in code for tests, and a recorder of the enemy event bus in raise order.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/enemies/Enemy.h"
#include "support/EngineTest.h"

class EnemyManager;

namespace nauro::test {

// Every bus event as "Name:enemy[:args]" in the order raised; the handlers go with the recorder.
class BusRecorder {
public:
    BusRecorder();
    ~BusRecorder();
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    std::vector<std::string> calls;
    int Count(const std::string& prefix) const;
    void Clear() { calls.clear(); }

private:
    engine::Subscriptions _subs;
};

class EnemyTest : public EngineTest {
protected:
    // An inactive enemy object (tag "Enemy", a "WeakPoint" child, a side arrow) whose settings the test fills in
    // before Activate runs its creation.
    Enemy* MakeEnemy(const std::string& name = "Ghost");
    // Creation and activation of an enemy made by MakeEnemy.
    Enemy* Activate(Enemy* enemy);
    // The enemy manager, spawning (offline) from the ghost templates of the test content.
    EnemyManager* MakeManager();
    // An enemy with a mesh renderer, blank damage material and hittable collider, activated.
    Enemy* MakeFullEnemy(const std::string& name = "Ghost");
    // An animator controller with the given bools (and "IsAttacking") and one state.
    engine::AnimatorController* MakeController(const std::vector<std::string>& bools,
                                               const std::vector<std::string>& states = {"idle"});

    std::vector<std::unique_ptr<engine::Asset>> ownedAssets;
};

// Enemies seen through the main camera (at the origin, looking along +Z), with the game's content for the HUD
// templates that follow them on the screen.
class EnemyOnScreenTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        UseGameContent();
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<engine::Camera>();
    }

    engine::Camera* camera = nullptr;
};

} // namespace nauro::test
