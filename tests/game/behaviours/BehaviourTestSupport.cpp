/*
 * Builds the ghost and the player shared by the node tests; the ghost is returned inactive, so
 * nodes can be added and set up before Activate starts them.
 */
#include "BehaviourTestSupport.h"

namespace nauro::test {

Enemy* BehaviourTest::MakeGhost(const std::string& name, int health) {
    auto* go = GameObject::Create(name);
    go->SetActive(false);
    go->tag = Enemy::ENEMY_TAG;
    auto* enemy = go->AddComponent<Enemy>();
    enemy->initHealth = health;
    enemy->isShootable = true;
    enemy->ignoreSideArrowsWarningError = true;
    // A child object, so the weak point moves with the ghost.
    GameObject::Create("WeakPoint", &go->GetTransform())->tag = Enemy::ENEMY_WEAKPOINT_TAG;
    return enemy;
}

Player* BehaviourTest::MakePlayer(const Vector3& position) {
    auto* body = GameObject::Create("Player");
    body->GetTransform().SetPosition(position);
    auto* player = body->AddComponent<Player>();
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->player = player;
    return player;
}

} // namespace nauro::test
