#include "support/SteadyScenes.h"

#include <cmath>
#include <vector>

#include "device/common/DeviceFrame.h"
#include "device/prefs/Prefs.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/behaviours/EnemyBehaviourLookAt.h"
#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/GameManager.h"
#include "game/input/InputManager.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"
#include "game/player/WeaponSelector.h"
#include "game/saves/PlayerData.h"

using namespace engine;

namespace nauro::bench {
namespace {

const Vector2 kScreenCentre(540.0f, 960.0f);
// Apart enough that the ghosts' trap triggers (0.5 m) do not touch.
constexpr float kGhostSpacing = 1.25f;
// The projectiles' closed box, away from the ghosts.
const Vector3 kBoxMin(20.0f, 0.0f, 0.0f);
const Vector3 kBoxMax(30.0f, 10.0f, 10.0f);

GameObject* MakeMainCamera(const Vector3& position) {
    GameObject* camObject = GameObject::Create("AR Camera");
    camObject->tag = "MainCamera";
    camObject->GetTransform().SetPosition(position);
    camObject->AddComponent<Camera>();
    return camObject;
}

} // namespace

// A projectile that keeps flying: it turns back at the walls of its box and is launched again when knocks
// against the others have slowed it down.
class StressProjectile : public Component {
    NAURO_TYPE(StressProjectile, Component)
public:
    Rigidbody* body = nullptr;
    RandomGenerator random;

    void Launch() { body->SetVelocity(random.onUnitSphere() * random.Range(2.0f, 5.0f)); }

protected:
    void FixedUpdate() override {
        const Vector3 p = GetTransform().GetPosition();
        Vector3 v = body->GetVelocity();
        if (glm::dot(v, v) < 1.0f) {
            Launch();
            return;
        }
        bool turned = false;
        for (int axis = 0; axis < 3; ++axis) {
            if ((p[axis] < kBoxMin[axis] && v[axis] < 0.0f) || (p[axis] > kBoxMax[axis] && v[axis] > 0.0f)) {
                v[axis] = -v[axis];
                turned = true;
            }
        }
        if (turned) body->SetVelocity(v);
    }
};

// Casts a fan of rays over the ghosts' grid every frame, against the ghost layer only.
class StressRayCaster : public Component {
    NAURO_TYPE(StressRayCaster, Component)
public:
    int mask = 0;
    int rays = 0;
    int64_t hits = 0, frames = 0;

protected:
    void Update() override {
        ++frames;
        const float t = Time::time;
        for (int i = 0; i < rays; ++i) {
            const float x = kGhostSpacing * (-5.0f + 0.1f * static_cast<float>(i));
            const Vector3 origin(x, 1.5f, -2.0f);
            const Vector3 target(x + std::sin(t + static_cast<float>(i)), 1.5f, 20.0f);
            RaycastHit hit;
            hits += Physics::Raycast(origin, target - origin, hit, 30.0f, mask);
        }
    }
};

GameEngine::GameEngine() {
    Debug::SetPrintEnabled(false);
    device::Prefs::UseInMemory();
    engine = std::make_unique<Engine>();
    device::AttachDeviceServices(*engine);
    Resources::SetRoot(NAURO_GAME_CONTENT);
    LoadProjectSettings();
}

GameEngine::~GameEngine() {
    engine.reset();
    Debug::SetPrintEnabled(true);
}

void GameEngine::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine->StepFrame(kFrameStep);
}

bool BattleScene::Firing() const {
    return gun && ghost && gun->IsShooting() && !gun->IsOverheated() && gun->CurrentAimedEnemy() == ghost;
}

// The camera at eye height with the player and the tool rack under it, the game manager that introduces them, a
// floor, one ghost 3 m ahead and the beam held on it. The ghost cannot be worn down and the weapon never
// overheats, so every frame after the warm-up is a firing frame. (The rack's other tools, the meter and the
// goggles, are not in this rig; the selector logs that once.)
std::string BuildBattle(GameEngine& game, BattleScene& scene) {
    PlayerData::QuorilGun_Damage(1);
    PlayerData::QuorilGun_TimeToOverheat(1e9f);

    GameObject* camObject = MakeMainCamera(Vector3(0.0f, 1.5f, 0.0f));
    const Template* rackTemplate = Resources::Load<Template>("Templates/Tools/WeaponRack");
    const Template* playerTemplate = Resources::Load<Template>("Templates/Player");
    GameConfig* config = Resources::Load<GameConfig>("Config/GameConfig");
    if (!rackTemplate || !playerTemplate || !config)
        return "The weapon rack, the player template or the game's tuning did not load.";
    // The game manager lends the player and the tuning to the player and the rack as they wake.
    auto* gameManager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gameManager->gameConfig = config;
    Player* player = Instantiate(*playerTemplate, &camObject->GetTransform())->GetComponent<Player>();
    gameManager->player = player;
    GameObject* rack = Instantiate(*rackTemplate, &camObject->GetTransform());
    WeaponSelector* selector = rack->GetComponentInChildren<WeaponSelector>(true);
    scene.gun = rack->GetComponentInChildren<QuorilGun>(true);
    if (player) player->weaponSelector = selector;
    GameObject* floor = GameObject::Create("Floor");
    floor->layer = LayerMask::NameToLayer("FloorPlane");
    floor->GetTransform().SetPosition(Vector3(0.0f, -0.05f, 0.0f));
    floor->AddComponent<BoxCollider>()->size = Vector3(40.0f, 0.1f, 40.0f);
    game.Step(1);

    EnemyManager* manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    scene.ghost = manager->SpawnEnemy("GhostWisp", nullptr, Vector3(0.0f, 0.3f, 3.0f), QuaternionIdentity);
    if (!selector || !scene.gun || !scene.ghost) return "The rack's tools or the ghost are missing.";
    scene.ghost->ForceSetEnemyHealth(1 << 30);
    // Its graph still runs, but at speed 0 its circling of the player leaves it where the still beam points.
    scene.ghost->EnemySpeedMultiplier(0.0f);

    selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::QUORIL_GUN);
    game.Step(66); // the weapon's start-up
    // A finger put down at the centre and never lifted: a tap held for as long as the scene runs.
    Input::Scripted().TouchFrame({TouchStep{0, TouchStepKind::Down, kScreenCentre}});
    game.Step(1);
    InputManager::EventPress.Raise(PressData(0, kScreenCentre));
    game.Step(kWarmUpFrames);
    if (!scene.Firing()) return "The beam is not on the ghost after the warm-up.";
    return {};
}

// Ghosts from the pool in rows of ten, each animated by its controller and pulsing in a looping scale tween;
// projectiles flying in a closed box; a fan of ray casts a frame.
std::string BuildStress(GameEngine& game, const StressOptions& options, StressScene& scene) {
    MakeMainCamera(Vector3(0.0f, 1.5f, -3.0f));
    EnemyManager* manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    int animated = 0;
    for (int i = 0; i < options.ghosts; ++i) {
        const Vector3 position(kGhostSpacing * (static_cast<float>(i % 10) - 4.5f), 0.3f,
                               5.0f + kGhostSpacing * static_cast<float>(i / 10));
        Enemy* ghost =
            manager->SpawnEnemy(options.shooters ? "GhostShooter" : "GhostWisp", nullptr, position, QuaternionIdentity);
        if (!ghost) return "A ghost did not spawn.";
        if (options.shooters) {
            auto* shooter = ghost->GetComponent<EnemyBehaviourShooter>();
            if (!shooter) return "The shooter ghost has no shooter.";
            // A shot every 1.5 s (1.1 s and the 0.4 s start-up), each flying 3 s: two in flight per ghost. With no
            // player in the scene the muzzle's aim node is given a point high above the rows, so that the shots
            // keep out of the ghosts ahead.
            shooter->minShootingInterval = shooter->maxShootingInterval = 1.1f;
            const std::vector<EnemyBehaviourLookAt*> aims =
                ghost->GetGameObject().GetComponents<EnemyBehaviourLookAt>();
            if (aims.size() < 2) return "The shooter ghost has no muzzle aim.";
            aims[1]->target = EnemyBehaviourLookAt::ETARGET::CUSTOM_POSITION;
            aims[1]->SetCustomData(position + Vector3(0.0f, 20.0f, 10.0f));
            // One ghost a frame, so that the shots are spread over the period and the frames stay alike.
            game.Step(1);
        }
        const Animator* animator = ghost->GetComponent<Animator>();
        animated += animator && animator->HasController();
        Transform* body = ghost->GetTransform().Find("Body");
        if (!body) return "The ghost has no Body.";
        Tween::Scale(*body, Vector3(1.15f), 0.4f + 0.01f * static_cast<float>(i % 100))
            .SetLoops(-1, LoopType::PingPong);
    }
    if (animated != options.ghosts) return "Not every ghost has an animator with a controller.";

    const int projectileLayer = LayerMask::NameToLayer("projectile");
    RandomGenerator random(7);
    for (int i = 0; i < (options.shooters ? 0 : options.projectiles); ++i) {
        GameObject* go = GameObject::Create("Projectile");
        go->layer = projectileLayer;
        go->GetTransform().SetPosition(Vector3(random.Range(kBoxMin.x, kBoxMax.x), random.Range(kBoxMin.y, kBoxMax.y),
                                               random.Range(kBoxMin.z, kBoxMax.z)));
        go->AddComponent<SphereCollider>()->radius = 0.1f;
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity = false;
        auto* projectile = go->AddComponent<StressProjectile>();
        projectile->body = body;
        projectile->random.InitState(static_cast<uint32_t>(1000 + i));
        projectile->Launch();
    }
    auto* caster = GameObject::Create("RayCaster")->AddComponent<StressRayCaster>();
    caster->mask = LayerMask::GetMask({"ghost"});
    caster->rays = options.raysPerFrame;

    // Shooters reach their steady state once the first shots have ended and gone back to their pools.
    game.Step(options.shooters ? 8 * kWarmUpFrames : kWarmUpFrames);
    caster->hits = caster->frames = 0;
    scene.rayHits = &caster->hits;
    scene.rayFrames = &caster->frames;
    scene.flyingShots = FlyingShots();
    if (options.shooters && scene.flyingShots < options.ghosts) return "The shooters' shots are not flying.";
    return {};
}

int FlyingShots() {
    int flying = 0;
    for (const Bullet* shot : FindObjectsOfType<Bullet>())
        flying += shot->GetGameObject().IsActiveInHierarchy();
    return flying;
}

} // namespace nauro::bench
