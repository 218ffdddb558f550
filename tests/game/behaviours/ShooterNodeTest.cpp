// The shooter nodes on a ghost built in code: the shot clock with its announcement and start-up, volleys, spreads,
// bursts, the pool (taken from, grown, returned to), the enemy's multipliers, the automatic switch-off, the
// animation gate, the arc thrower, and a re-fired projectile that its previous life's return leaves alone.
#include <set>
#include <vector>

#include "BehaviourTestSupport.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/VectorMath.h"
#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/PathBullet.h"
#include "game/framework/SystemManager.h"

namespace nauro::test {
namespace {

using engine::Vector3;

// Records the game time of each event instead of counting frames, so the tests can compare
// moments: announcement to shot, shot to shot, volley to volley. The events belong to the classes
// and not to one shooter, and the handlers ignore their argument, so a test that reads these lists
// must keep to one shooter.
class ShooterNodeTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        engine::Resources::AddRoot(TestContentRoot() + "/Projectiles");
        subs.Add(EnemyBehaviourShooter::EventPrepareShoot, [this](GameObject*) { prepared.push_back(Time::time); });
        subs.Add(EnemyBehaviourShooter::EventShoot, [this](GameObject*) { shots.push_back(Time::time); });
        subs.Add(EnemyBehaviourShooter::EventShootEnded, [this](GameObject*) { ended.push_back(Time::time); });
        subs.Add(Bullet::EventBulletSpawned, [this](Bullet*) { spawned.push_back(Time::time); });
    }
    void TearDown() override {
        // Unsubscribes before the base tears the scene down, so nothing raised while objects go
        // away is written into the lists.
        subs.Clear();
        BehaviourTest::TearDown();
    }

    // A ghost at the origin facing +z with a shooter of fixed interval, switched on at once.
    EnemyBehaviourShooter* MakeShooter(float interval = 2.0f, int poolSize = 4, bool enable = true) {
        // The node is added switched off, so that activating the ghost builds the pool without
        // starting the shot clock.
        ghost = MakeGhost("Shooter");
        EnemyBehaviourShooter* s = AddNode<EnemyBehaviourShooter>(ghost, "Shoot", false);
        s->enemyBulletName = "Templates/Projectiles/Shot";
        s->bulletPoolSize = poolSize;
        // Equal bounds leave the random draw a single possible value, which makes the shot times
        // predictable.
        s->minShootingInterval = s->maxShootingInterval = interval;
        s->bulletSpeed = 3.0f;
        // Runs after the defaults, so a test can override them, and before activation, so the node
        // wakes with the test's settings.
        configure(s);
        Activate(ghost);
        // Drops whatever activation recorded, so that the list starts empty at the first real
        // shot.
        spawned.clear();
        // Tests pass false to set a multiplier on the ghost before the first shot or to fire by
        // hand without the clock.
        if (enable) s->EnableBehaviour();
        return s;
    }
    // The pool holds waiting and flying projectiles alike; being active is what tells them apart.
    // The result keeps pool order, which the spread test relies on to find the centre shot first.
    std::vector<Bullet*> Flying(const EnemyBehaviourShooter& s) const {
        std::vector<Bullet*> out;
        for (const auto& b : s.BulletPool())
            if (b && b->GetGameObject().IsActiveSelf()) out.push_back(b.Get());
        return out;
    }

    // Must be assigned before MakeShooter, which calls it once; the default changes nothing.
    std::function<void(EnemyBehaviourShooter*)> configure = [](EnemyBehaviourShooter*) {};
    Enemy* ghost = nullptr;
    std::vector<float> prepared, shots, ended, spawned;
    engine::Subscriptions subs;
};

TEST_F(ShooterNodeTest, AShotIsAnnouncedFiredAfterItsStartUpAndRepeatedAtTheIntervalPlusTheStartUp) {
    configure = [](EnemyBehaviourShooter* s) { s->attackStartup = 0.5f; };
    MakeShooter(2.0f);
    // Announcements fall near 0.02, 2.52 and 5.02 s and shots near 0.52 and 3.02 s. The third shot
    // would come near 5.52 s, so stopping at 5.3 s catches it announced but not yet fired.
    StepSeconds(5.3f);
    ASSERT_EQ(prepared.size(), 3u);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NEAR(prepared[0], kFrameStep, 1e-4f) << "the first tick after enabling announces";
    EXPECT_NEAR(shots[0] - prepared[0], 0.5f, 0.02f);
    EXPECT_NEAR(prepared[1] - shots[0], 2.0f, 0.02f);
    EXPECT_NEAR(shots[1] - shots[0], 2.5f, 0.02f);
    // Comparing the float lists exactly is sound here, because events raised in one tick read the
    // same Time::time.
    EXPECT_EQ(ended, shots) << "a single volley ends in the tick that fired it";
    EXPECT_EQ(spawned, shots) << "one projectile per shot";
}

TEST_F(ShooterNodeTest, AProjectileFliesAlongTheMuzzleAtTheShootersSpeed) {
    GameObject* muzzle = nullptr;
    configure = [&](EnemyBehaviourShooter* s) {
        muzzle = GameObject::Create("Muzzle", &s->GetTransform());
        muzzle->GetTransform().SetLocalPosition(Vector3(0, 1, 0.5f));
        // The muzzle faces +x while the ghost faces +z, so the flight shows which of the two sets
        // the direction.
        muzzle->GetTransform().SetRotation(engine::LookRotation(Vector3(1, 0, 0)));
        s->shootingFromTransform = &muzzle->GetTransform();
    };
    // Ten seconds between shots keeps a second projectile out of the measured flight.
    EnemyBehaviourShooter* s = MakeShooter(10.0f);
    StepFrames(2); // announced, then fired
    const std::vector<Bullet*> flying = Flying(*s);
    ASSERT_EQ(flying.size(), 1u);
    // Measured from where the projectile is now and not from the muzzle, so any movement in the
    // firing frame does not count.
    const Vector3 start = flying[0]->GetTransform().GetPosition();
    StepSeconds(1.0f);
    const Vector3 moved = flying[0]->GetTransform().GetPosition() - start;
    // Speed 3 for one second is 3 units; a frame covers 0.05, so the tolerance allows for two
    // frames.
    EXPECT_NEAR(moved.x, 3.0f, 0.1f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
    EXPECT_NEAR(start.y, 1.0f, 0.06f);
}

TEST_F(ShooterNodeTest, TheSpeedMultiplierShortensEveryIntervalDrawnAfterAShotButNotTheFirst) {
    configure = [](EnemyBehaviourShooter* s) {
        s->minShootingInterval = 10.0f;
        s->maxShootingInterval = 15.0f;
    };
    // The interval of 0 passed here is overwritten by configure. The shooter stays switched off,
    // so the clock adds no shots to those fired by hand.
    EnemyBehaviourShooter* s = MakeShooter(0.0f, 1, false);
    ghost->EnemySpeedMultiplier(2.0f);
    for (int i = 0; i < 5; ++i) {
        s->AnimationEventShoot(); // ignored: shots come from the clock
        // The flag is raised for one call at a time, so each pass makes one ignored call and one
        // that fires. Five passes give five shots; ten would mean that the flag was not respected.
        s->shootByAnimationEvent = true;
        s->AnimationEventShoot();
        s->shootByAnimationEvent = false;
        // Each shot draws a new interval: 10 to 15 s divided by the multiplier 2 gives 5 to 7.5 s.
        EXPECT_GE(s->ShootingInterval(), 5.0f);
        EXPECT_LE(s->ShootingInterval(), 7.5f);
    }
    EXPECT_EQ(shots.size(), 5u);
}

TEST_F(ShooterNodeTest, TheFirstIntervalIsDrawnUndivided) {
    ghost = MakeGhost("Shooter");
    EnemyBehaviourShooter* s = AddNode<EnemyBehaviourShooter>(ghost, "Shoot", false);
    s->minShootingInterval = 10.0f;
    s->maxShootingInterval = 15.0f;
    // Set before activation, where the first interval is drawn, so the draw could have used it.
    // The divided range, 5 to 7.5, does not overlap 10 to 15, so a single draw settles the
    // question.
    ghost->EnemySpeedMultiplier(2.0f);
    Activate(ghost);
    EXPECT_GE(s->ShootingInterval(), 10.0f);
    EXPECT_LE(s->ShootingInterval(), 15.0f);
}

struct MultiplierCase {
    float multiplier;
    int damage; // of a shot whose template deals 2
};

class ShooterMultiplierTest : public ShooterNodeTest, public ::testing::WithParamInterface<MultiplierCase> {};

// The template's damage times the multiplier, to the nearest whole number: a fractional multiplier is not cut to
// a whole multiplier first (1.5 would deal x1 and 0.5 nothing).
TEST_P(ShooterMultiplierTest, TheAttackMultiplierScalesEachShotsDamage) {
    // Left switched off until the multiplier is set, so that the first shot already carries it.
    EnemyBehaviourShooter* s = MakeShooter(10.0f, 1, false);
    ghost->EnemyAttackMultiplier(GetParam().multiplier);
    s->EnableBehaviour();
    StepFrames(2);
    const std::vector<Bullet*> flying = Flying(*s);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->damage, GetParam().damage);
    // Switching the projectile off must restore its damage. Otherwise a re-used one would be
    // scaled from its last result, at 1.5 from 3 instead of 2.
    flying[0]->GetGameObject().SetActive(false);
    EXPECT_EQ(flying[0]->damage, 2) << "back to the template's damage in the pool";
}

// With a template damage of 2 the products are 2, 3, 1, 4 and 0.4; the last is the case that
// rounds down to no damage.
INSTANTIATE_TEST_SUITE_P(Multipliers, ShooterMultiplierTest,
                         ::testing::Values(MultiplierCase{1.0f, 2}, MultiplierCase{1.5f, 3}, MultiplierCase{0.5f, 1},
                                           MultiplierCase{2.0f, 4}, MultiplierCase{0.2f, 0}));

TEST_F(ShooterNodeTest, ShotsComeFromThePoolGoBackAfterTheDelayAndAnExhaustedPoolGrows) {
    configure = [](EnemyBehaviourShooter* s) { s->returnToPoolDelay = 0.5f; };
    EnemyBehaviourShooter* s = MakeShooter(0.4f, 2);
    // The pool is filled by activation, before any shot is fired.
    ASSERT_EQ(s->BulletPool().size(), 2u);
    for (const auto& b : s->BulletPool())
        EXPECT_EQ(b->GetTransform().GetParent()->GetGameObject().name, "ShooterBehaviour_BulletPool");
    StepSeconds(0.1f);
    Bullet* first = Flying(*s).at(0);
    // By 0.9 s the shots near 0.03, 0.43 and 0.83 s have been fired and none has ended its flight,
    // so the third finds both pooled projectiles in use.
    StepSeconds(0.8f); // a second shot at 0.4 s, a third at 0.8 s: the pool grows by one
    EXPECT_EQ(s->BulletPool().size(), 3u);
    EXPECT_EQ(Flying(*s).size(), 3u);

    // Its flight ends; half a second later it is back at the shooter.
    first->bulletLifetime = 0.0f;
    StepFrames(1);
    EXPECT_FALSE(first->GetGameObject().IsActiveSelf());
    const Vector3 endedAt = first->GetTransform().GetPosition();
    EXPECT_GT(glm::length(endedAt), 1.0f);
    // A paused second is twice the return delay, so a return timed by real time would show up
    // here.
    Time::timeScale = 0.0f;
    StepSeconds(1.0f);
    EXPECT_EQ(first->GetTransform().GetPosition(), endedAt) << "the return delay is game time";
    Time::timeScale = 1.0f;
    s->DisableBehaviour(); // no more shots; but that also drops pending returns
    // IsRunning is set just around the call that ends the flight, with no frame stepped in
    // between, so the shot clock gets no tick in which to fire.
    s->IsRunning = true;
    first->GetGameObject().SetActive(true);
    first->DestroyBullet();
    s->IsRunning = false;
    // 0.45 s is just short of the 0.5 s delay and the next 0.1 s passes it, which brackets the
    // moment of the return.
    StepSeconds(0.45f);
    EXPECT_GT(glm::length(first->GetTransform().GetPosition()), 1.0f);
    StepSeconds(0.1f);
    EXPECT_LT(glm::length(first->GetTransform().GetPosition()), 1e-4f) << "returned to the shooter";
}

// The pool-return of a projectile's last life is still pending when the projectile is fired again: it must not
// pull the new flight back to the shooter.
TEST_F(ShooterNodeTest, ARefiredProjectileIsNotPulledOutOfItsNewFlightByItsLastLifesReturn) {
    configure = [](EnemyBehaviourShooter* s) { s->returnToPoolDelay = 1.0f; };
    EnemyBehaviourShooter* s = MakeShooter(1.5f, 1);
    int destroyedEvents = 0;
    Bullet* shot = s->BulletPool().at(0).Get();
    // Counts the ends of flights on this one projectile, so that the final check can tell two
    // natural ends from an extra or a missing one.
    shot->EventBulletDestroyed.Add([&](Bullet*) { ++destroyedEvents; });
    StepFrames(1);
    shot->bulletLifetime = 1.0f; // first flight ends at 1 s; its return comes due at 2 s
    ASSERT_TRUE(StepUntil([&] { return shots.size() == 2; }, 2.0f));
    // Still one projectile: the second shot re-used the first instead of growing the pool. Without
    // that there would be no old return to clash with the new flight.
    ASSERT_EQ(s->BulletPool().size(), 1u);
    ASSERT_TRUE(shot->GetGameObject().IsActiveSelf()) << "fired again at 1.5 s";
    // Long enough that the second flight cannot end by itself before the checks below.
    shot->bulletLifetime = 2.0f;
    StepSeconds(0.7f); // past 2 s
    EXPECT_TRUE(shot->GetGameObject().IsActiveSelf()) << "still in its second flight";
    // After 0.7 s at speed 3 the projectile is about 2.1 units out. One pulled back at 2 s could
    // have covered no more than about 0.6 since.
    EXPECT_GT(glm::length(shot->GetTransform().GetPosition()), 1.5f);
    ASSERT_TRUE(StepUntil([&] { return !shot->GetGameObject().IsActiveSelf(); }, 2.0f));
    EXPECT_EQ(destroyedEvents, 2) << "the second flight ended by itself";
}

TEST_F(ShooterNodeTest, TheAutomaticSwitchOffRunsOnlyOnTicksThatFire) {
    configure = [](EnemyBehaviourShooter* s) { s->AutoDisableTime = 1.0f; };
    EnemyBehaviourShooter* s = MakeShooter(3.0f);
    StepSeconds(0.1f);
    ASSERT_EQ(shots.size(), 1u);
    // At 2.1 s the time limit of 1 s is well past, while the next shot is not due until about 3 s.
    StepSeconds(2.0f);
    EXPECT_TRUE(s->IsRunning) << "past its time, but no tick has fired since";
    StepSeconds(1.0f);
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_FALSE(s->IsRunning) << "switched off by the tick that fired";
    // Four more seconds span the moment near 6 s when a shooter still running would have fired a
    // third time.
    StepSeconds(4.0f);
    EXPECT_EQ(shots.size(), 2u);
}

TEST_F(ShooterNodeTest, ASpreadFiresACentreAndARingAndFixedDirectionsMultiplyIt) {
    configure = [](EnemyBehaviourShooter* s) {
        // A fractional count rounds up to three projectiles, yet the fraction still shapes the
        // ring: the spacing is 360 / (2.5 - 1) = 240 degrees.
        s->spreadBulletCount = 2.5f;
        s->spreadAngle = 30.0f;
    };
    EnemyBehaviourShooter* s = MakeShooter(10.0f, 20);
    StepFrames(2);
    std::vector<Vector3> dirs;
    for (Bullet* b : Flying(*s))
        dirs.push_back(b->GetTransform().GetForward());
    ASSERT_EQ(dirs.size(), 3u);
    // The centre shot is taken from the pool first, so it comes first in pool order.
    EXPECT_NEAR(glm::dot(dirs[0], Vector3(0, 0, 1)), 1.0f, 1e-4f);
    // The ring: 30 degrees off the forward axis, at 0 and 240 degrees about it.
    for (size_t i = 1; i < 3; ++i)
        EXPECT_NEAR(glm::dot(dirs[i], Vector3(0, 0, 1)), std::cos(glm::radians(30.0f)), 1e-4f);
    // Dropping z projects both ring directions onto the plane across the forward axis. There atan2
    // of the cross and dot products gives the signed angle between them, and the sign depends on
    // which comes first.
    const float ringAngle = glm::degrees(std::atan2(
        glm::dot(glm::cross(Vector3(dirs[1].x, dirs[1].y, 0), Vector3(dirs[2].x, dirs[2].y, 0)), Vector3(0, 0, 1)),
        glm::dot(Vector3(dirs[1].x, dirs[1].y, 0), Vector3(dirs[2].x, dirs[2].y, 0))));
    EXPECT_NEAR(std::abs(ringAngle), 120.0f, 0.1f) << "240 degrees apart one way is 120 the other";

    // Three fixed directions and a spread of five: fifteen projectiles, all different.
    prepared.clear();
    s->spreadBulletCount = 5.0f;
    s->shootingDirections = {-20.0f, 0.0f, 20.0f};
    // Ignored, because the animation flag is still down; the volley that counts is the one fired
    // after the flag is raised.
    s->AnimationEventShoot();
    s->shootByAnimationEvent = true;
    // Clears the first three projectiles away, so that the next list holds the new volley alone.
    for (Bullet* b : Flying(*s))
        b->GetGameObject().SetActive(false);
    s->AnimationEventShoot();
    std::vector<Vector3> volley;
    for (Bullet* b : Flying(*s))
        volley.push_back(b->GetTransform().GetForward());
    ASSERT_EQ(volley.size(), 15u);
    // Compares each pair once, 105 in all. A dot product under 0.9999 means the directions differ
    // by more than about 0.8 degrees.
    for (size_t i = 0; i < volley.size(); ++i)
        for (size_t j = i + 1; j < volley.size(); ++j)
            EXPECT_LT(glm::dot(volley[i], volley[j]), 0.9999f) << i << " and " << j;
}

TEST_F(ShooterNodeTest, ABurstFiresItsVolleysAtTheIntervalAndAShotDuringItFiresNothing) {
    configure = [](EnemyBehaviourShooter* s) {
        s->bulletBurst = 2.5f;
        s->burstInterval = 0.25f;
    };
    EnemyBehaviourShooter* s = MakeShooter(10.0f, 10);
    // The first volley is out and the second is about 0.13 s away, so the next call lands inside
    // the burst.
    StepSeconds(0.1f);
    s->shootByAnimationEvent = true;
    s->AnimationEventShoot(); // the burst still runs: announced, nothing fired
    StepSeconds(1.0f);
    // The shot event counts calls and not projectiles: one from the clock and one from the ignored
    // call.
    ASSERT_EQ(shots.size(), 2u);
    ASSERT_EQ(spawned.size(), 3u) << "2.5 volleys are three";
    // The wait counts the volley's own frame: 15 frame times reach 0.25 s on the 14th frame after it.
    const float gap = 14.0f * kFrameStep;
    EXPECT_NEAR(spawned[1] - spawned[0], gap, 1e-3f);
    EXPECT_NEAR(spawned[2] - spawned[0], 2.0f * gap, 1e-3f);
    ASSERT_EQ(ended.size(), 1u) << "the ignored shot ends nothing";
    // The last volley is followed by a wait as well, so the end comes three gaps after the first
    // volley, about 0.7 s, and not two.
    EXPECT_NEAR(ended[0] - spawned[0], 3.0f * gap, 1e-3f);

    // A new shot after the burst starts a new one; a pause holds it.
    s->AnimationEventShoot();
    Time::timeScale = 0.0f;
    StepSeconds(1.0f);
    EXPECT_EQ(spawned.size(), 4u);
    Time::timeScale = 1.0f;
    StepSeconds(1.0f);
    EXPECT_EQ(spawned.size(), 6u);
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(ShooterNodeTest, DisablingStopsARunningBurstAndEndsIt) {
    configure = [](EnemyBehaviourShooter* s) { s->bulletBurst = 4.0f; };
    EnemyBehaviourShooter* s = MakeShooter(10.0f, 10);
    StepSeconds(0.3f);
    // The end is announced inside this call, since no frame is stepped before the check.
    s->DisableBehaviour();
    EXPECT_EQ(ended.size(), 1u);
    const size_t fired = spawned.size();
    StepSeconds(1.0f);
    EXPECT_EQ(spawned.size(), fired);
    // By now no burst is running, so this second announcement comes from the forced stop itself.
    s->ForceDisableBehaviour();
    EXPECT_EQ(ended.size(), 2u) << "a forced stop always announces the end";
}

TEST_F(ShooterNodeTest, AnAnimationGatedShooterWaitsForAnyAnimatorToEnterItsState) {
    configure = [](EnemyBehaviourShooter* s) {
        s->waitForAnimationStart = true;
        s->attackAnimationStateName = "Attack";
    };
    MakeShooter(1.0f);
    // Three intervals' worth of time shows that the clock alone does not open the gate.
    StepSeconds(3.0f);
    EXPECT_TRUE(prepared.empty());
    engine::AnimatorState other, attack;
    other.name = "Idle";
    attack.name = "Attack";
    engine::AnimatorStateInfo info;
    info.state = &other;
    // Raised without an animator, so the shooter can go by the state's name alone. A state with
    // another name leaves the gate shut.
    AnimatorStateMachineBehaviourEvents::EventOnStateEnter.Raise(nullptr, info, 0);
    StepSeconds(0.5f);
    EXPECT_TRUE(prepared.empty());
    info.state = &attack;
    AnimatorStateMachineBehaviourEvents::EventOnStateEnter.Raise(nullptr, info, 0);
    // One frame for the announcement and one for the shot, as with an ungated shooter.
    StepFrames(2);
    EXPECT_EQ(prepared.size(), 1u);
    EXPECT_EQ(shots.size(), 1u);
}

// A projectile fired as a child of the muzzle is released after the delay of game time: it takes the speed drawn
// for it, leaves the muzzle and faces along it; a pause holds the release back.
TEST_F(ShooterNodeTest, AProjectileHeldOnTheMuzzleIsReleasedAfterTheDelayInGameTime) {
    GameObject::Create("SystemManager")->AddComponent<SystemManager>();
    GameObject* muzzle = nullptr;
    configure = [&](EnemyBehaviourShooter* s) {
        muzzle = GameObject::Create("Muzzle", &s->GetTransform());
        muzzle->GetTransform().SetLocalPosition(Vector3(0, 1, 0));
        s->shootingFromTransform = &muzzle->GetTransform();
        s->spawnAsChildOfTransform = true;
        s->removeFromParentAfterDelay = true;
        s->bulletSpeedDelay = 0.5f;
    };
    EnemyBehaviourShooter* s = MakeShooter(10.0f, 1);
    StepFrames(2);
    Bullet* shot = s->BulletPool().at(0).Get();
    ASSERT_TRUE(shot->GetGameObject().IsActiveSelf());
    EXPECT_EQ(shot->GetTransform().GetParent(), &muzzle->GetTransform());
    Time::timeScale = 0.0f;
    // Paused for twice the release delay, so a release timed by real time would already have
    // happened.
    StepSeconds(1.0f);
    EXPECT_EQ(shot->GetTransform().GetParent(), &muzzle->GetTransform()) << "held while paused";
    Time::timeScale = 1.0f;
    // Together with the frames before the pause this passes the 0.5 s delay by about a tenth of a
    // second.
    StepSeconds(0.6f);
    EXPECT_EQ(shot->GetTransform().GetParent(), nullptr) << "released";
    EXPECT_EQ(shot->bulletSpeed, 3.0f);
    EXPECT_NEAR(glm::dot(shot->GetTransform().GetForward(), muzzle->GetTransform().GetForward()), 1.0f, 1e-4f);
}

TEST_F(ShooterNodeTest, ResetSendsEveryPooledProjectileBackToTheShooter) {
    EnemyBehaviourShooter* s = MakeShooter(10.0f, 2);
    // One projectile is now about 3 units away and the other still waits in the pool, so the
    // checks cover both cases.
    StepSeconds(1.0f);
    ASSERT_EQ(Flying(*s).size(), 1u);
    // Reset acts at once: no frame is stepped afterwards, so the return delay plays no part.
    s->Reset();
    EXPECT_TRUE(Flying(*s).empty());
    for (const auto& b : s->BulletPool())
        EXPECT_LT(glm::length(b->GetTransform().GetPosition()), 1e-4f);
}

TEST_F(ShooterNodeTest, ThePathShooterThrowsOneArcToItsDestinationPerEnableAndSwitchesOff) {
    // Built by hand, because MakeShooter and its configure hook serve the other shooter type.
    ghost = MakeGhost("Thrower");
    auto* thrower = AddNode<EnemyBehaviourPathShooter>(ghost, "Throw", false);
    thrower->enemyBulletName = "Templates/Projectiles/Arc";
    thrower->bulletPoolSize = 1;
    thrower->bulletAnimationTime = 1.0f;
    thrower->followNearestPlayerHeight = true;
    thrower->minAnimHeight = 0.5f;
    thrower->offsetHeight = 1.0f;
    GameObject* target = GameObject::Create("Target");
    target->GetTransform().SetPosition(Vector3(0, 0, 4));
    thrower->animDestinationTransform = &target->GetTransform();
    // The player's height of 1.5 plus the offset of 1 gives an arc 2.5 high, well above the
    // minimum of 0.5. The player stands at z 5 and the target at z 4, so the landing point shows
    // which of them is aimed at.
    MakePlayer(Vector3(0, 1.5f, 5));
    Activate(ghost);
    int thrown = 0;
    subs.Add(EnemyBehaviourPathShooter::EventShoot, [&](GameObject*) { ++thrown; });
    thrower->EnableBehaviour();
    // The throw and the switch-off both happen inside EnableBehaviour; no frame has been stepped
    // yet.
    EXPECT_FALSE(thrower->IsRunning);
    EXPECT_EQ(thrown, 1);
    PathBullet* arc = thrower->BulletPool().at(0).Get();
    ASSERT_TRUE(arc->GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(arc->animHeight, 2.5f) << "the player's height plus the offset";
    float highest = 0.0f;
    // The condition doubles as a sampler: it notes the height on each check until the arc goes
    // inactive. The top may fall between two samples, hence the tolerance below.
    ASSERT_TRUE(StepUntil(
        [&] {
            highest = std::max(highest, arc->GetTransform().GetPosition().y);
            return !arc->GetGameObject().IsActiveSelf();
        },
        2.0f));
    EXPECT_NEAR(highest, 2.5f, 0.05f);
    EXPECT_NEAR(arc->GetTransform().GetPosition().z, 4.0f, 0.1f) << "landed on the target";
    // The pool holds a single arc, so its size would become two if the landed one were not free
    // again.
    thrower->EnableBehaviour();
    EXPECT_EQ(thrower->BulletPool().size(), 1u) << "the landed arc is taken again";
}

} // namespace
} // namespace nauro::test
