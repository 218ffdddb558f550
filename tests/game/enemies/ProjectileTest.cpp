// Enemy projectiles on their own: straight and path flight in game time, the arc, contact with the player's body
// collider through the player's refusal windows, the floor, the beam shooting a shot down, and re-use.
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/PathBullet.h"
#include "game/enemies/PhysicalBullet.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"
#include "support/EngineTest.h"

namespace nauro::test {

// Counts the calls that projectile content binds to it.
class HitCounter : public engine::Component {
    NAURO_TYPE(HitCounter, engine::Component)
public:
    // Nothing in the class sets this back to zero, so a shot that flies more than once shows a
    // running total.
    int count = 0;
    void Count() { ++count; }
    // Content finds the method by this string, so the name has to stay in step with the bindings
    // in the projectile templates.
    static void Describe(engine::TypeBuilder<HitCounter>& t) { t.Method("Count", &HitCounter::Count); }
};

namespace {

using engine::Vector3;

// Shared ground for the tests below: Make fires a shot from a template, MakePlayer puts a target
// in its way, and the number of ended flights gathers in destroyed.
class ProjectileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        engine::Resources::AddRoot(TestContentRoot() + "/Projectiles");
    }

    // The named template has to exist and carry a B component, because the component is used at
    // once. Fields that a test overrides are set on the returned shot, after it has become active.
    template <class B>
    B* Make(const char* name, const Vector3& at, const Vector3& forward = Vector3(0, 0, 1)) {
        const auto* t = engine::Resources::Load<engine::Template>(std::string("Templates/Projectiles/") + name);
        EXPECT_NE(t, nullptr);
        // With the default forward the shot flies along +z, so the tests read the distance flown
        // straight from z.
        GameObject* go = engine::Instantiate(*t, at, engine::LookRotation(forward));
        B* bullet = go->GetComponent<B>();
        // The handler stays bound while the shot is inactive, so the end of a second flight of the
        // same object is counted as well.
        bullet->EventBulletDestroyed.Add([this](Bullet*) { ++destroyed; });
        return bullet;
    }

    // The game's player (body collider included) with the game's tuning, standing at `at`, its battle-start
    // window over.
    Player* MakePlayer(const Vector3& at) {
        // Set before the player is instantiated, so that the tuning is already there when its
        // components start.
        GameConfig::Instance(engine::Resources::Load<GameConfig>("Config/GameConfig"));
        const auto* t = engine::Resources::Load<engine::Template>("Templates/Player");
        Player* player = engine::Instantiate(*t, at, engine::QuaternionIdentity)->GetComponent<Player>();
        // A known round figure: a hit of 3 leaves 7, and the template's damage of 2 leaves 8.
        player->Health(10);
        // This moves the game clock on by 3.1 s, so shots have to be fired after this call or they
        // would age during the wait.
        StepSeconds(3.1f);
        return player;
    }

    // Counts the ends of all shots made through Make, not of one shot in particular.
    int destroyed = 0;
};

TEST_F(ProjectileTest, AStraightShotFliesAndAgesInGameTimeOnlyAndEndsAfterItsLifetime) {
    Bullet* shot = Make<Bullet>("Shot", Vector3(0, 1, 0));
    StepSeconds(1.0f);
    EXPECT_NEAR(shot->GetTransform().GetPosition().z, 2.0f, 0.05f); // 2 m/s
    Time::timeScale = 0.0f;
    // Longer than the whole 2 s lifetime, so a shot that aged in real time would be gone by now.
    StepSeconds(5.0f);
    EXPECT_NEAR(shot->GetTransform().GetPosition().z, 2.0f, 0.05f) << "paused: neither moves nor ages";
    EXPECT_TRUE(shot->GetGameObject().IsActiveSelf());
    Time::timeScale = 1.0f;
    // 1.0 + 0.9 gives 1.9 s of game time, just short of the 2 s lifetime; the next 0.2 s passes
    // it. The paused 5 s add nothing.
    StepSeconds(0.9f);
    EXPECT_TRUE(shot->GetGameObject().IsActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(shot->GetGameObject().IsActiveSelf()) << "2 s of flight";
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ProjectileTest, APathShotReachesItsEndAfterOneOverItsSpeedGrowingToItsEndScale) {
    Bullet* shot = Make<Bullet>("Shot", Vector3(0));
    // On a path the speed is a share of the path per second, not metres: 0.5 takes 1 / 0.5 = 2 s
    // whatever the length, so after 1 s the shot is halfway, at x = 2.
    shot->bulletSpeed = 0.5f;
    // Out of the way, because the template's 2 s lifetime would run out together with the path and
    // hide which of the two ended the flight.
    shot->bulletLifetime = 100.0f;
    shot->SetPath(Vector3(0), Vector3(4, 0, 0));
    StepSeconds(1.0f);
    EXPECT_NEAR(shot->GetTransform().GetPosition().x, 2.0f, 0.05f);
    ASSERT_TRUE(StepUntil([&] { return !shot->GetGameObject().IsActiveSelf(); }, 3.0f));
    // Nothing was stepped before the shot was made, so the clock reads the flight time itself.
    EXPECT_NEAR(Time::time, 2.0f, 0.05f);
    EXPECT_NEAR(shot->GetTransform().GetPosition().x, 4.0f, 1e-4f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(shot->GetTransform().GetLocalScale(), Vector3(1.0f)) << "deactivation restores the scale";
}

TEST_F(ProjectileTest, TheArcPeaksAboveTheMidpointOrBulgesUpwardsAcrossASlope) {
    // The arguments are start, end, height and progress from 0 to 1. A rise of 0.05 still counts
    // as level, so the height is added straight up: 0.025 at the midpoint plus 2 gives 2.025.
    const Vector3 peak = PathBullet::GetParabolaPoint(Vector3(0), Vector3(4, 0.05f, 0), 2.0f, 0.5f);
    EXPECT_NEAR(peak.x, 2.0f, 1e-5f);
    EXPECT_NEAR(peak.y, 2.025f, 1e-5f);
    EXPECT_EQ(PathBullet::GetParabolaPoint(Vector3(0), Vector3(4, 0, 0), 2.0f, 0.0f), Vector3(0));
    for (const Vector3 end : {Vector3(4, 2, 0), Vector3(4, -2, 0)}) {
        const Vector3 mid = PathBullet::GetParabolaPoint(Vector3(0), end, 1.0f, 0.5f);
        // What remains after taking away the straight midpoint. For the end (4, 2, 0) that
        // midpoint is (2, 1, 0) and the bulge is about (-0.45, 0.89, 0): length 1, and at right
        // angles to the slope.
        const Vector3 bulge = mid - end * 0.5f;
        EXPECT_NEAR(glm::length(bulge), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(bulge, end), 0.0f, 1e-4f) << "perpendicular to the line of flight";
        EXPECT_GT(bulge.y, 0.0f) << "on its upper side";
        EXPECT_NEAR(bulge.z, 0.0f, 1e-5f) << "in the vertical plane that holds it";
    }
}

TEST_F(ProjectileTest, AnArcShotLandsOnTheFloorAfterItsTimeAndEnds) {
    PathBullet* arc = Make<PathBullet>("Arc", Vector3(0, 1, 0));
    arc->animTime = 1.5f;
    arc->animHeight = 1.0f;
    arc->SetPath(Vector3(0, 1, 0), Vector3(3, 0, 0));
    float highest = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Sampled at every check, since the peak lies mid-flight and cannot be read once the
            // shot has landed.
            highest = std::max(highest, arc->GetTransform().GetPosition().y);
            return !arc->GetGameObject().IsActiveSelf();
        },
        3.0f));
    EXPECT_NEAR(Time::time, 1.5f, 0.05f);
    EXPECT_GT(highest, 1.0f) << "above its start on the way";
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ProjectileTest, AShotHurtsThePlayersBodyOnceThroughItsRefusalWindowAndEnds) {
    Player* player = MakePlayer(Vector3(0, 1, 3));
    // Taken after MakePlayer has used up its 3.1 s, so a later stamp can only come from this hit.
    const float start = Time::time;
    PhysicalBullet* first = Make<PhysicalBullet>("Orb", Vector3(0, 1, 0));
    first->damage = 3; // as a shooter's multiplier would set it
    ASSERT_TRUE(StepUntil([&] { return !first->GetGameObject().IsActiveSelf(); }, 2.0f));
    EXPECT_EQ(player->Health(), 7) << "the damage the shot was fired with";
    EXPECT_GT(player->DamageCooldownStamp(), start);
    auto* counter = first->GetGameObject().GetTransform().Find("Counter")->GetGameObject().GetComponent<HitCounter>();
    EXPECT_EQ(counter->count, 2) << "a destroying hit raises the bound list on the hit and on the damage";
    EXPECT_EQ(destroyed, 1);

    // A second shot inside the player's damage cool-down is refused by the player.
    PhysicalBullet* second = Make<PhysicalBullet>("Orb", Vector3(0, 1, 0));
    // The refusal does not spare the shot: it still goes inactive, while health stays at 7.
    ASSERT_TRUE(StepUntil([&] { return !second->GetGameObject().IsActiveSelf(); }, 2.0f));
    EXPECT_EQ(player->Health(), 7);
    EXPECT_TRUE(log.Contains("Damage Cooldown time is still active"));
}

TEST_F(ProjectileTest, AShotThatIsNotDestroyedOnHitDamagesOnceAndFliesOnWithItsColliderOff) {
    Player* player = MakePlayer(Vector3(0, 1, 2));
    PhysicalBullet* orb = Make<PhysicalBullet>("Orb", Vector3(0, 1, 0));
    orb->destroyOnHit = false;
    StepSeconds(1.2f);
    EXPECT_EQ(player->Health(), 8);
    EXPECT_TRUE(orb->GetGameObject().IsActiveSelf());
    EXPECT_GT(orb->GetTransform().GetPosition().z, 2.5f) << "flew on through the player";
    // With its collider off the shot cannot touch the body again on its way through, which keeps
    // the damage to one hit.
    EXPECT_FALSE(orb->GetComponent<engine::SphereCollider>()->IsEnabled());
}

TEST_F(ProjectileTest, AShotEndsOnTheObjectsItIsMadeToHitWithoutDamagingThem) {
    GameObject* floor = GameObject::Create("Floor");
    floor->tag = "Floor";
    floor->GetTransform().SetPosition(Vector3(0, 0, 0));
    floor->AddComponent<engine::Rigidbody>()->isKinematic = true;
    floor->AddComponent<engine::BoxCollider>()->size = Vector3(10, 0.1f, 10);
    PhysicalBullet* orb = Make<PhysicalBullet>("Orb", Vector3(0, 2, 0), Vector3(0, -1, 0));
    orb->tagToHit = "Floor";
    orb->destroyInFrontOfTagObject = true;
    // The floor is not rotated and the shot drops straight down from z = 0, so the 0.5 found in z
    // below comes from this offset and not from the flight.
    orb->destroyForwardOffset = 0.5f;
    ASSERT_TRUE(StepUntil([&] { return !orb->GetGameObject().IsActiveSelf(); }, 2.0f));
    EXPECT_LT(Time::time, 1.0f) << "ended on the floor, not by its lifetime";
    EXPECT_NEAR(orb->GetTransform().GetPosition().z, 0.5f, 1e-4f) << "moved in front of the floor first";
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ProjectileTest, TheBeamShootsAShotDownAtZeroHealthAndAReusedShotComesBackWhole) {
    PhysicalBullet* orb = Make<PhysicalBullet>("Orb", Vector3(0, 1, 0));
    auto* counter = orb->GetGameObject().GetTransform().Find("Counter")->GetGameObject().GetComponent<HitCounter>();
    IDamageable& target = *orb;
    ASSERT_TRUE(target.IsShootable());
    target.Damage(2, -1);
    EXPECT_EQ(target.Health(), 1);
    EXPECT_TRUE(orb->GetGameObject().IsActiveSelf());
    target.Damage(1, -1);
    EXPECT_FALSE(orb->GetGameObject().IsActiveSelf());
    // Being shot down raises the bound list once, where a destroying hit on the player raises it
    // twice.
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(destroyed, 1);

    // Fired again, it has its full health, not what the last flight left: one weak hit does not end it.
    orb->GetGameObject().SetActive(true);
    EXPECT_EQ(target.Health(), 3);
    target.Damage(1, -1);
    EXPECT_TRUE(orb->GetGameObject().IsActiveSelf());
    // Kill ends the shot whatever health is left, here 3 - 1 = 2.
    EXPECT_TRUE(target.Kill());
    EXPECT_FALSE(orb->GetGameObject().IsActiveSelf());
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(target.IsAbsorbable());
}

TEST_F(ProjectileTest, DeactivationRestoresTheTemplatesDamageAndSpeed) {
    Bullet* shot = Make<Bullet>("Shot", Vector3(0));
    // Overrides such as a shooter's multiplier last for one flight only, so whoever fires the shot
    // again has to set them again.
    shot->damage = 9;
    shot->bulletSpeed = 7.0f;
    shot->GetGameObject().SetActive(false);
    EXPECT_EQ(shot->damage, 2);
    EXPECT_EQ(shot->bulletSpeed, 2.0f);
}

} // namespace
} // namespace nauro::test
