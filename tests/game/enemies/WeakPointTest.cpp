// Weak points (health share, flash, push and spring-back, death fade, activation), the shield (hidden instead of
// dead, back on activation, a battle against it alone still ends) and the visibility relay.
#include <cmath>

#include "EnemyTestSupport.h"
#include "engine/math/VectorMath.h"
#include "engine/net/Network.h"
#include "engine/render/Camera.h"
#include "game/ar/ARInteractable.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/behaviours/EnemyBehaviourWeakPoints.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyShield.h"
#include "game/enemies/EnemyVisibilityTriggers.h"
#include "game/enemies/EnemyWeakPoint.h"

namespace nauro::test {
namespace {

// The tests lean on the channels: red is low, so a reddish flash shows as a rise in r, and blue is
// high, so the fade to black shows as a fall in b.
const Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};
const Color kGreen{0.2f, 0.8f, 0.3f, 1.0f};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Alpha is left out of the check.
bool Finite(const Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b); }

class WeakPointTest : public EnemyTest {
protected:
    // A ghost of 40 health with two weak points (the second one without a renderer when asked).
    void Build(bool secondHasRenderer = true, bool startsUnshootable = false) {
        enemy = MakeEnemy();
        // Two weak points share this equally, 20 each; the expected values below follow from it.
        enemy->initHealth = 40;
        node = enemy->GetGameObject().AddComponent<EnemyBehaviourWeakPoints>();
        // Makes the set-up run as part of the activation at the end of Build, so the fields and
        // colliders have to be filled in before that.
        node->setupWeakspotsOnEnable = true;
        node->damagePushForce = 12.0f;
        node->startWeakspotsUnshootable = startsUnshootable;
        for (int i = 0; i < 2; ++i) {
            auto* go = GameObject::Create("Spot" + std::to_string(i), &enemy->GetTransform());
            go->GetTransform().SetLocalPosition(Vector3(static_cast<float>(i), 1.0f, 0.0f));
            // The scale at set-up is the one that Reset restores and that the death fade creeps
            // back to.
            go->GetTransform().SetLocalScale(Vector3(0.5f));
            if (i == 0 || secondHasRenderer) go->AddComponent<engine::MeshRenderer>();
            auto* collider = go->AddComponent<engine::SphereCollider>();
            // The last field is true for the second spot only and decides where its arrow sits:
            // 0.75 along x when true, 0.15 straight up when false.
            node->weakPointColliders.push_back({i == 0 ? kBlue : kGreen, Ref<engine::Collider>(collider), i == 1});
        }
        // The weak points come into being here, so WeakPoints() is read only afterwards.
        Activate(enemy);
        spots = {node->WeakPoints()[0].Get(), node->WeakPoints()[1].Get()};
    }
    // Reads the colour from the renderer's property block, where the weak point writes it, and not
    // from the material. The weak point has to have a MeshRenderer.
    static Color Shown(EnemyWeakPoint* w) {
        engine::MaterialPropertyBlock block;
        w->GetComponent<engine::MeshRenderer>()->GetPropertyBlock(block);
        return block.GetColor("_Color");
    }

    Enemy* enemy = nullptr;
    EnemyBehaviourWeakPoints* node = nullptr;
    std::vector<EnemyWeakPoint*> spots;
};

TEST_F(WeakPointTest, SetUpGivesEachItsShareColourArrowAndInteractable) {
    int setups = 0;
    Subscriptions subs;
    // Bound before Build, because the set-up events are raised during the activation inside it.
    subs.Add(EnemyWeakPoint::EventWeakpointSetup, [&](EnemyWeakPoint*) { ++setups; });
    Build();
    EXPECT_EQ(setups, 2);
    for (EnemyWeakPoint* w : spots) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->InitHealth(), 20);
        EXPECT_EQ(w->Health(), 20);
        EXPECT_TRUE(w->IsShootable());
        EXPECT_NE(w->GetComponent<ARInteractable>(), nullptr);
        EXPECT_EQ(w->AssignedBehaviour(), node);
    }
    EXPECT_EQ(Shown(spots[0]), kBlue);
    EXPECT_EQ(spots[1]->interactibleColor, kGreen);
    const Vector3 p0 = spots[0]->GetTransform().GetPosition(), p1 = spots[1]->GetTransform().GetPosition();
    EXPECT_EQ(spots[0]->ArrowPosition(), p0 + Vector3(0.0f, 0.15f, 0.0f));
    EXPECT_EQ(spots[1]->ArrowPosition(), p1 + Vector3(0.75f, 0.0f, 0.0f));
    // A set-up called by hand runs over both weak points again and raises their events again,
    // hence 2 + 2 = 4.
    node->RPCSetupWeakpoints(1);
    EXPECT_EQ(setups, 4);
}

TEST_F(WeakPointTest, DamageIsSharedWithTheGhostAfterItsDefence) {
    Build();
    enemy->defenseModifier = 2.0f;
    int damagedEvents = 0;
    Subscriptions subs;
    subs.Add(EnemyWeakPoint::EventWeakpointDamaged, [&](EnemyWeakPoint* w, int group, int damage) {
        EXPECT_EQ(w, spots[1]);
        EXPECT_EQ(group, 3);
        // The event carries the damage as it was dealt, before the ghost's defence divides it.
        EXPECT_EQ(damage, 8);
        ++damagedEvents;
    });
    BusRecorder bus;
    spots[1]->Damage(8, 3);
    EXPECT_EQ(enemy->Health(), 36); // 8 / 2
    // The weak point loses the full 8 (20 - 8 = 12) although the ghost loses only 4, and the other
    // one keeps its share untouched.
    EXPECT_EQ(spots[1]->Health(), 12);
    EXPECT_EQ(spots[0]->Health(), 20);
    EXPECT_EQ(damagedEvents, 1);
    EXPECT_EQ(bus.Count("DamageAnimated"), 0); // the ghost takes it without animation
    EXPECT_TRUE(spots[1]->ShowingVisualDamage());
}

TEST_F(WeakPointTest, APushSpringsBackAQuarterOfTheGapEachFrame) {
    Build();
    Transform& t = spots[0]->GetTransform();
    const Quaternion rest = t.GetLocalRotation();
    // The push has a random part; a fixed seed keeps its size the same from run to run.
    Random::InitState(7);
    spots[0]->Damage(1);
    // Measures how far the forward axis has swung from rest, so a pure roll about that axis would
    // not show.
    const float pushed = engine::Angle(t.GetLocalRotation() * Vector3(0, 0, 1), rest * Vector3(0, 0, 1));
    EXPECT_GT(pushed, 5.0f);
    // The sign of the push is random, so only its size is compared.
    EXPECT_FLOAT_EQ(std::fabs(spots[0]->damagePushbackRotationForce), 12.0f);
    StepFrames(1);
    const float after = engine::Angle(t.GetLocalRotation() * Vector3(0, 0, 1), rest * Vector3(0, 0, 1));
    // One frame leaves three quarters of the gap: a push of 8 degrees would stand at 6. After 60
    // more frames the factor is 0.75 to the power 60, practically nothing.
    EXPECT_NEAR(after, pushed * 0.75f, pushed * 0.05f);
    StepFrames(60);
    EXPECT_LT(engine::Angle(t.GetLocalRotation() * Vector3(0, 0, 1), rest * Vector3(0, 0, 1)), 0.05f);
}

TEST_F(WeakPointTest, TheFlashFadesBackToTheColourWithinASixthOfASecond) {
    Build();
    spots[0]->ForcedDamage(1, -1);
    EXPECT_TRUE(spots[0]->ShowingVisualDamage());
    // One frame is about a tenth of the fade, so most of the flash is still showing.
    StepFrames(1);
    const Color first = Shown(spots[0]);
    EXPECT_GT(first.r, kBlue.r); // still reddish
    // Together with the frame above this makes 11, one past the end of the fade.
    StepFrames(10);              // 1/6 s is 10 frames
    EXPECT_FALSE(spots[0]->ShowingVisualDamage());
    EXPECT_EQ(Shown(spots[0]), kBlue);
}

TEST_F(WeakPointTest, KillingOneMakesItUnshootableAndFadesItToBlackOnce) {
    Build();
    std::vector<std::pair<int, float>> kills;
    Subscriptions subs;
    // The second value is the time in seconds that the weak point lived, which is why the test
    // lets one second pass before the kill.
    subs.Add(EnemyWeakPoint::EventWeakpointKilled, [&](int group, float alive) { kills.emplace_back(group, alive); });
    StepSeconds(1.0f);
    // More than the 20 it has: health goes to -5 and is not held at zero, so the 3 dealt later
    // bring it to -8.
    spots[0]->ForcedDamage(25, 4);
    EXPECT_TRUE(spots[0]->IsDead());
    EXPECT_FALSE(spots[0]->IsShootable());
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].first, 4);
    EXPECT_NEAR(kills[0].second, 1.0f, 0.05f);
    // More damage lowers health and flashes but does not kill again.
    spots[0]->ForcedDamage(3, 4);
    EXPECT_EQ(spots[0]->Health(), -8);
    EXPECT_EQ(kills.size(), 1u);
    // Part of the way through the death fade: blue has dropped but is not yet gone. The 0.4 s
    // further down carry it past the end.
    StepSeconds(0.25f);
    const Color half = Shown(spots[0]);
    EXPECT_GT(half.b, 0.0f);
    EXPECT_LT(half.b, kBlue.b);
    StepSeconds(0.4f);
    EXPECT_EQ(Shown(spots[0]), engine::Colors::black);
    // Death also stops the material's _Speed, which is read from the material here and not from
    // the property block.
    EXPECT_FLOAT_EQ(spots[0]->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetFloat("_Speed"), 0.0f);
    // Reset brings it back.
    spots[0]->Reset();
    EXPECT_FALSE(spots[0]->IsDead());
    EXPECT_EQ(spots[0]->Health(), 20);
    EXPECT_EQ(Shown(spots[0]), kBlue);
    EXPECT_EQ(spots[0]->GetTransform().GetLocalScale(), Vector3(0.5f));
}

TEST_F(WeakPointTest, TheDeathFadeHoldsWhilePausedAndWritesNoNaN) {
    Build();
    // Moved away from its first value of 0.5, so that the fade has a gap to close and a change of
    // scale can be seen.
    spots[0]->GetTransform().SetLocalScale(Vector3(0.8f));
    spots[0]->Kill();
    StepFrames(3);
    const Color before = Shown(spots[0]);
    const Vector3 scaleBefore = spots[0]->GetTransform().GetLocalScale();
    // Paused frames have a delta time of zero, and a fade step that divided by it would write NaN
    // into the colour or the scale.
    Time::timeScale = 0.0f;
    StepFrames(10);
    EXPECT_TRUE(Finite(Shown(spots[0])));
    EXPECT_TRUE(Finite(spots[0]->GetTransform().GetLocalScale()));
    EXPECT_EQ(Shown(spots[0]), before);
    EXPECT_EQ(spots[0]->GetTransform().GetLocalScale(), scaleBefore);
    Time::timeScale = 1.0f;
    StepSeconds(1.0f);
    EXPECT_EQ(Shown(spots[0]), engine::Colors::black);
    // The scale creeps back towards its first value while the colour fades (a quarter of the gap per second).
    EXPECT_LT(spots[0]->GetTransform().GetLocalScale().x, scaleBefore.x);
    // At that rate even a full second closes only about 0.075 of the 0.3 gap, so the scale stays
    // well above 0.5.
    EXPECT_GT(spots[0]->GetTransform().GetLocalScale().x, 0.5f);
}

TEST_F(WeakPointTest, AWeakPointWithoutARendererFlashesDiesAndResetsSafely) {
    Build(/*secondHasRenderer=*/false);
    EnemyWeakPoint* bare = spots[1];
    // Shown cannot be used on this one, so the test goes by its flags and health alone.
    ASSERT_EQ(bare->GetComponent<engine::MeshRenderer>(), nullptr);
    bare->Damage(5);
    // Two frames more than the flash lasts. The flag has to clear even though there is no colour
    // to fade.
    StepFrames(12);
    EXPECT_FALSE(bare->ShowingVisualDamage());
    bare->ForcedDamage(50, -1);
    StepSeconds(1.0f);
    EXPECT_TRUE(bare->IsDead());
    // Setting a colour has to be harmless too, dead and without a renderer.
    bare->SetColor(kBlue);
    bare->Reset();
    EXPECT_EQ(bare->Health(), 20);
}

TEST_F(WeakPointTest, StartingUnshootableTakesEffectAtTheNextActivationOnly) {
    Build(true, /*startsUnshootable=*/true);
    EnemyWeakPoint* w = spots[0];
    // The set-up flag does not touch the activation that is already running, so the weak point can
    // still be shot here.
    EXPECT_TRUE(w->IsShootable());
    w->GetGameObject().SetActive(false);
    w->GetGameObject().SetActive(true);
    EXPECT_FALSE(w->IsShootable());
    // The start flag is spent by the first re-activation. A value set by hand afterwards survives
    // the next one, which shows that the flag is not applied a second time.
    w->isShootable = true;
    w->GetGameObject().SetActive(false);
    w->GetGameObject().SetActive(true);
    EXPECT_TRUE(w->IsShootable());
}

TEST_F(WeakPointTest, AnInactiveWeakPointShowsBlackAndFreezes) {
    Build();
    // Bound after Build, so nothing raised during the first activation enters these counts.
    int enabled = 0, disabled = 0;
    Subscriptions subs;
    subs.Add(EnemyWeakPoint::EventWeakpointEnabled, [&](EnemyWeakPoint*) { ++enabled; });
    subs.Add(EnemyWeakPoint::EventWeakpointDisabled, [&](EnemyWeakPoint*) { ++disabled; });
    spots[0]->Kill();
    StepFrames(5);
    // This is the weak point's own switch and leaves its GameObject active. The colour goes black
    // at once, without waiting for the death fade begun above.
    spots[0]->SetActive(false);
    EXPECT_FALSE(spots[0]->Active());
    EXPECT_EQ(Shown(spots[0]), engine::Colors::black);
    const Vector3 scale = spots[0]->GetTransform().GetLocalScale();
    StepSeconds(1.0f);
    EXPECT_EQ(Shown(spots[0]), engine::Colors::black);
    // The creep of the scale has stopped as well, although the weak point died with its fade
    // unfinished.
    EXPECT_EQ(spots[0]->GetTransform().GetLocalScale(), scale);
    spots[0]->Reset(); // ignored while inactive
    EXPECT_TRUE(spots[0]->IsDead());
    spots[0]->GetGameObject().SetActive(false);
    spots[0]->GetGameObject().SetActive(true);
    EXPECT_EQ(disabled, 1);
    // Switching the object back on does not announce a weak point that was set inactive; the same
    // cycle on the active one below does.
    EXPECT_EQ(enabled, 0);
    spots[1]->GetGameObject().SetActive(false);
    spots[1]->GetGameObject().SetActive(true);
    EXPECT_EQ(enabled, 1);
}

// ---- the shield ----

class ShieldProbe : public EnemyBehaviour {
    // Stands in for whatever a shield's graph would switch on, and counts how often that happens.
    NAURO_TYPE(ShieldProbe, EnemyBehaviour)
public:
    int enables = 0;
    void EnableBehaviour() override {
        // The base call keeps the probe a normally enabled behaviour; the count only comes on top.
        EnemyBehaviour::EnableBehaviour();
        ++enables;
    }
};

class ShieldTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        manager = MakeManager();
        manager->returnToPoolDelay = 1.0f;
        // The event is static and the handler writes to this fixture, so TearDown has to clear it
        // before the fixture goes away.
        subs.Add(EnemyManager::EventAllEnemiesKilled, [this] { ++allKilled; });
    }
    void TearDown() override {
        subs.Clear();
        EnemyTest::TearDown();
    }
    // A shield on a ghost, not in play on its own, with a changer whose dead record switches a probe on.
    EnemyShield* MakeCompanionShield() {
        auto* go = GameObject::Create("Shield");
        // Inactive while it is put together, so that the activation at the end finds the renderer,
        // the collider and the changer's record in place.
        go->SetActive(false);
        go->tag = Enemy::ENEMY_TAG;
        // Renderer and collider sit on a child, and hiding switches just these two components off,
        // so the shield's own object and its graph stay active.
        auto* bubble = GameObject::Create("Bubble", &go->GetTransform());
        auto* shield = go->AddComponent<EnemyShield>();
        shield->initHealth = 3;
        shield->isShootable = true;
        shield->ignoreSideArrowsWarningError = true;
        shield->shieldRenderer = bubble->AddComponent<engine::MeshRenderer>();
        shield->shieldCollider = bubble->AddComponent<engine::SphereCollider>();
        probe = go->AddComponent<ShieldProbe>();
        // Starts off, so that only the dead record can enable it and the count tells how often the
        // record fired.
        probe->IsRunning = false;
        auto* changer = go->AddComponent<EnemyBehaviourChanger>();
        TriggerBehaviour record;
        record.trigger = ETRIGGER::DEAD;
        SubTriggerBehaviour sub;
        sub.behaviour = probe;
        // The record switches the probe on when the DEAD trigger fires; a false here would ask for
        // the opposite.
        sub.enabled = true;
        record.behaviours.push_back(sub);
        changer->triggersList.push_back(record);
        go->SetActive(true);
        return shield;
    }

    EnemyManager* manager = nullptr;
    ShieldProbe* probe = nullptr;
    Subscriptions subs;
    int allKilled = 0;
};

TEST_F(ShieldTest, AtZeroHealthItHidesAndTellsItsGraphButDoesNotDie) {
    EnemyShield* shield = MakeCompanionShield();
    BusRecorder bus;
    // Exactly its full health. The manager did not spawn this shield, so it hides without dying
    // and no Killed goes over the bus.
    shield->Damage(3);
    EXPECT_FALSE(shield->shieldRenderer->IsEnabled());
    EXPECT_FALSE(shield->shieldCollider->IsEnabled());
    EXPECT_FALSE(shield->IsDead());
    EXPECT_EQ(bus.Count("Killed"), 0);
    // The changer is given a frame to act on the trigger before the probe is read.
    StepFrames(1);
    EXPECT_EQ(probe->enables, 1);
    // Further damage at zero health repeats the kill: hidden again, the dead record fires again.
    shield->shieldRenderer->SetEnabled(true);
    shield->Damage(1);
    EXPECT_FALSE(shield->shieldRenderer->IsEnabled());
    StepFrames(1);
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(bus.Count("Killed"), 0);
    // The next activation shows it again, at full health.
    shield->GetGameObject().SetActive(false);
    shield->GetGameObject().SetActive(true);
    EXPECT_TRUE(shield->shieldRenderer->IsEnabled());
    EXPECT_TRUE(shield->shieldCollider->IsEnabled());
    EXPECT_EQ(shield->Health(), 3);
}

TEST_F(ShieldTest, AShieldInPlayOnItsOwnStillLetsTheBattleEnd) {
    // Spawned by the manager, this shield counts as an enemy in play, and that is what makes it
    // die for real at zero health, unlike the companion above.
    Enemy* spawned = manager->SpawnEnemy("ShieldAlone", nullptr, Vector3(0.0f));
    auto* shield = dynamic_cast<EnemyShield*>(spawned);
    ASSERT_NE(shield, nullptr);
    BusRecorder bus;
    shield->Damage(4);
    EXPECT_FALSE(shield->shieldRenderer->IsEnabled());
    EXPECT_TRUE(shield->IsDead());
    EXPECT_EQ(bus.Count("Killed"), 1);
    shield->Damage(1); // no second death
    EXPECT_EQ(bus.Count("Killed"), 1);
    // Shorter than the 1 s returnToPoolDelay from SetUp: the end of the battle is announced and
    // the count is zero without waiting that long.
    StepSeconds(0.6f);
    EXPECT_EQ(allKilled, 1);
    EXPECT_EQ(manager->SpawnedEnemyCount(), 0);
    // Spawned again, it is whole and shown.
    EXPECT_EQ(manager->SpawnEnemy("ShieldAlone", nullptr, Vector3(0.0f)), spawned);
    EXPECT_TRUE(shield->shieldRenderer->IsEnabled());
    EXPECT_EQ(shield->Health(), 4);
}

// ---- the visibility relay ----

TEST_F(EnemyTest, ASkinnedGhostRelaysItsRenderersVisibilityAsEvents) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<engine::Camera>();
    Enemy* ghost = MakeEnemy();
    // Five metres along +z, straight ahead of a camera that stands unrotated at the origin.
    ghost->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    auto* body = GameObject::Create("Body", &ghost->GetTransform());
    // The renderer has to be there before Activate, which is when the ghost puts the relay on the
    // renderer's object.
    body->AddComponent<engine::SkinnedMeshRenderer>();
    Activate(ghost);
    ASSERT_NE(body->GetComponent<EnemyVisibilityTriggers>(), nullptr);
    std::vector<std::string> seen;
    Subscriptions subs;
    subs.Add(Enemy::EventRendererBecameVisible, [&](Enemy* e) { seen.push_back(e == ghost ? "visible" : "other"); });
    subs.Add(Enemy::EventRendererBecameInvisible,
             [&](Enemy* e) { seen.push_back(e == ghost ? "invisible" : "other"); });
    StepFrames(2);
    // Half a turn about the vertical axis puts the ghost behind the camera; it has not moved
    // itself.
    cam->GetTransform().SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));
    StepFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"visible", "invisible"}));
    // While inactive the ghost hears nothing from its relay.
    ghost->GetGameObject().SetActive(false);
    // Raised by hand, because an inactive object would not be drawn and the relay would stay
    // silent anyway. The list keeps its two entries, so the ghost does not pass the event on.
    body->GetComponent<EnemyVisibilityTriggers>()->EventRendererBecameVisible.Raise();
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace nauro::test
