#pragma once
// Ghosts with behaviour graphs built in code, a probe node that journals its switches, and a game manager that
// lends a player.
#include <cmath>
#include <string>
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"
#include "game/enemies/Enemy.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"
#include "support/EngineTest.h"

namespace nauro::test {

// A node that journals "+Name" when enabled and "-Name" when disabled, and counts its ticks.
class ProbeNode : public EnemyBehaviour {
    NAURO_TYPE(ProbeNode, EnemyBehaviour)
public:
    int ticks = 0;
    int enables = 0;
    int disables = 0;
    Vector3 customData{0.0f};
    std::vector<std::string>* journal = nullptr;

    void BehaviourUpdate() override {
        ++ticks;
        EnemyBehaviour::BehaviourUpdate();
    }
    void EnableBehaviour() override {
        EnemyBehaviour::EnableBehaviour();
        ++enables;
        if (journal) journal->push_back("+" + Name);
    }
    void DisableBehaviour() override {
        EnemyBehaviour::DisableBehaviour();
        ++disables;
        if (journal) journal->push_back("-" + Name);
    }
    void SetCustomData(const Vector3& pos) override { customData = pos; }
};

class BehaviourTest : public EngineTest {
protected:
    // An inactive ghost object tagged "Enemy" with an `Enemy`; add nodes, then Activate.
    Enemy* MakeGhost(const std::string& name = "Ghost", int health = 10);
    void Activate(Enemy* enemy) { enemy->GetGameObject().SetActive(true); }
    template <class T>
    T* AddNode(Enemy* enemy, const std::string& name, bool running = true) {
        T* node = enemy->GetGameObject().AddComponent<T>();
        node->Name = name;
        node->IsRunning = running;
        if constexpr (std::is_base_of_v<ProbeNode, T>) node->journal = &journal;
        return node;
    }
    // A game manager whose player stands at `position`.
    Player* MakePlayer(const Vector3& position);

    std::vector<std::string> journal;
};

// One ghost made before each case, for the node tests that move or turn it.
class OneGhostTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        ghost = MakeGhost();
    }
    Transform& Self() { return ghost->GetTransform(); }
    Enemy* ghost = nullptr;
};

// The heading of a transform's forward axis on the floor, in degrees (0 along +z, 90 along +x).
inline float Yaw(const Transform& t) {
    const Vector3 f = t.GetForward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

} // namespace nauro::test
