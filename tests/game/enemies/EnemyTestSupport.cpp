/*
 * Builds enemies, an enemy manager and animator controllers in code, and turns events of the enemy
 * bus into text that a test can compare. The recorder subscribes in its constructor; each raised
 * event then appends one string to a shared list, which is counted by prefix. Enemies are put
 * together on an inactive object and activated last, so settings made in between are in place when
 * creation runs. Materials and controllers are handed to the engine as raw pointers, while the
 * fixture's asset list keeps ownership of them.
 */
#include "EnemyTestSupport.h"

#include "engine/anim/AnimatorController.h"
#include "engine/net/Network.h"
#include "engine/render/Material.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/TargetIndicator.h"

namespace nauro::test {

// The three helpers build handlers by payload: enemy alone, enemy with one number, enemy with two.
// Handlers capture this, so they write into this very object and its address must stay fixed while
// they are subscribed.
BusRecorder::BusRecorder() {
    // Copied into each handler, since the handlers outlive this constructor. A null enemy is
    // written as "null" and is not dereferenced.
    auto name = [](Enemy* e) { return e ? e->GetGameObject().name : std::string("null"); };
    auto one = [this, name](const char* what) {
        return [this, name, what](Enemy* e) { calls.push_back(std::string(what) + ":" + name(e)); };
    };
    auto withGroup = [this, name](const char* what) {
        return [this, name, what](Enemy* e, int g) {
            calls.push_back(std::string(what) + ":" + name(e) + ":" + std::to_string(g));
        };
    };
    // An enemy named Ghost with g = 0 and d = 3 is recorded as "Damaged:Ghost:0:3".
    auto withDamage = [this, name](const char* what) {
        return [this, name, what](Enemy* e, int g, int d) {
            calls.push_back(std::string(what) + ":" + name(e) + ":" + std::to_string(g) + ":" + std::to_string(d));
        };
    };
    _subs.Add(Enemy::EventEnemyAwake, one("Awake"));
    _subs.Add(Enemy::EventEnemyEnabled, one("Enabled"));
    _subs.Add(Enemy::EventEnemyDisabled, one("Disabled"));
    _subs.Add(Enemy::EventEnemyDamaged, withDamage("Damaged"));
    _subs.Add(Enemy::EventEnemyDamageAnimated, withDamage("DamageAnimated"));
    _subs.Add(Enemy::EventEnemyDamagedByOwnBullet, withDamage("DamagedByOwnBullet"));
    _subs.Add(Enemy::EventEnemyDodged, one("Dodged"));
    _subs.Add(Enemy::EventEnemyDodgeAnimated, one("DodgeAnimated"));
    _subs.Add(Enemy::EventEnemyKilled, withGroup("Killed"));
    _subs.Add(Enemy::EventEnemyStaggered, withGroup("Staggered"));
    _subs.Add(Enemy::EventEnemySoftReset, one("SoftReset"));
    _subs.Add(Enemy::EventEnemyStunned, one("Stunned"));
    _subs.Add(Enemy::EventEnemyStunReleased, one("StunReleased"));
    _subs.Add(Enemy::EventEnemyGrabbed, one("Grabbed"));
    _subs.Add(Enemy::EventEnemyGrabReleased, one("GrabReleased"));
    _subs.Add(Enemy::EventEnemyTouchedScorch, one("TouchedScorch"));
    _subs.Add(Enemy::EventJumpscareEnabled, one("Jumpscare"));
    // This event carries a trigger name and no enemy, so the entry reads like
    // "CustomTrigger:WaveDone".
    _subs.Add(Enemy::EventCustomTriggerFired, [this](std::string n) { calls.push_back("CustomTrigger:" + n); });
    _subs.Add(Enemy::EventSetHealthbarsValue,
              [this, name](Enemy* e, bool v) { calls.push_back("HealthBars:" + name(e) + ":" + (v ? "1" : "0")); });
    _subs.Add(Enemy::EventForceStopAttackWarningAnimation, withGroup("StopAttackWarning"));
}

// Unsubscribes while the list the handlers append to is still alive.
BusRecorder::~BusRecorder() { _subs.Clear(); }

int BusRecorder::Count(const std::string& prefix) const {
    int n = 0;
    // Finding the prefix at position 0 is a starts-with test. "Damaged" therefore also counts
    // "DamagedByOwnBullet:Ghost:0:3"; pass "Damaged:" to count the one event. An empty prefix
    // counts every entry.
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

Enemy* EnemyTest::MakeEnemy(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    // Switched off before the components are added, or the enemy's creation would run on default
    // settings.
    go->SetActive(false);
    go->tag = Enemy::ENEMY_TAG;
    auto* weak = engine::GameObject::Create("WeakPoint", &go->GetTransform());
    weak->tag = Enemy::ENEMY_WEAKPOINT_TAG;
    auto* arrow = engine::GameObject::Create("IndicatorArrow", &go->GetTransform());
    arrow->AddComponent<TargetIndicator>();
    auto* enemy = go->AddComponent<Enemy>();
    // Starting values that a test may overwrite until it calls Activate.
    enemy->initHealth = 10;
    enemy->isShootable = true;
    return enemy;
}

Enemy* EnemyTest::Activate(Enemy* enemy) {
    enemy->GetGameObject().SetActive(true);
    return enemy;
}

EnemyManager* EnemyTest::MakeManager() {
    // The content root and offline mode are set before the component is added to an active object,
    // so the manager finds both from its creation on.
    engine::Resources::AddRoot(TestContentRoot() + "/GameEnemies");
    engine::net::Network::SetOfflineMode(true);
    return GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
}

// Goes through MakeEnemy and Activate and attaches everything in between, so creation sees the
// renderer, material and collider. Settings that must precede creation cannot be changed on the
// returned enemy.
Enemy* EnemyTest::MakeFullEnemy(const std::string& name) {
    Enemy* enemy = MakeEnemy(name);
    GameObject& go = enemy->GetGameObject();
    auto* body = engine::GameObject::Create("Body", &go.GetTransform());
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    auto original = std::make_unique<engine::Material>();
    original->name = "Original";
    auto blank = std::make_unique<engine::Material>();
    blank->name = "Blank";
    renderer->SetSharedMaterial(original.get());
    enemy->blankDamageMaterial = blank.get();
    // Moving the pointer into the list leaves the material at its address, so the raw pointers
    // given out above stay valid, also when the list grows.
    ownedAssets.push_back(std::move(original));
    ownedAssets.push_back(std::move(blank));
    auto* collider = go.AddComponent<engine::SphereCollider>();
    collider->radius = 0.4f;
    enemy->hittableCollider = collider;
    return Activate(enemy);
}

// Parameters are exactly the names in `bools`; list "IsAttacking" there if the test needs it. All
// states go into one layer.
engine::AnimatorController* EnemyTest::MakeController(const std::vector<std::string>& bools,
                                                      const std::vector<std::string>& states) {
    auto controller = std::make_unique<engine::AnimatorController>();
    for (const std::string& b : bools) {
        engine::AnimatorControllerParameter p;
        p.name = b;
        p.type = engine::AnimatorControllerParameterType::Bool;
        controller->parameters.push_back(p);
    }
    engine::AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    for (const std::string& s : states) {
        engine::AnimatorState state;
        state.name = s;
        state.loop = true;
        layer.states.push_back(state);
    }
    controller->layers.push_back(std::move(layer));
    // Called once parameters and layer are complete, so that it works on the full controller.
    controller->Resolve(engine::LoadContext{});
    // Taken before the move, which leaves `controller` null.
    engine::AnimatorController* raw = controller.get();
    ownedAssets.push_back(std::move(controller));
    return raw;
}

} // namespace nauro::test
