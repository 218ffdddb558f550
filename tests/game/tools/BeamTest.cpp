// The beam weapon over heat, overheat and cool-down, the damage period per target, blocking, dodging, its
// class-level events in order and the stored tuning overrides.
#include <functional>
#include <string>
#include <vector>

#include "game/effects/Shaker.h"
#include "game/enemies/Enemy.h"
#include "game/saves/PlayerData.h"
#include "game/tools/ToolsTest.h"

namespace {

using namespace nauro::test;
using engine::Vector3;

// Listens to the weapon's class-level events for as long as it lives. State changes are kept by
// name in order; the two gaze events are only counted, since they can come every frame and would
// swamp the list. The handlers hold this object's address, so it must not be copied or moved.
struct Recorder {
    std::vector<std::string> events;
    std::vector<engine::EventToken> tokens;
    int enterGaze = 0, exitGaze = 0;
    Recorder() {
        // The order matters: the destructor removes each token by its index here.
        tokens = {QuorilGun::EventWeaponEquipped.Add([this] { events.push_back("Equipped"); }),
                  QuorilGun::EventWeaponUnequipped.Add([this] { events.push_back("Unequipped"); }),
                  QuorilGun::EventWeaponBlocked.Add([this] { events.push_back("Blocked"); }),
                  QuorilGun::EventWeaponUnblocked.Add([this] { events.push_back("Unblocked"); }),
                  QuorilGun::EventWeaponOverheated.Add([this] { events.push_back("Overheated"); }),
                  QuorilGun::EventWeaponEnemyEnterGaze.Add([this](IDamageable*) { ++enterGaze; }),
                  QuorilGun::EventWeaponEnemyExitGaze.Add([this] { ++exitGaze; })};
    }
    // The events outlive the recorder, so without this the next row would call into a destroyed
    // object.
    ~Recorder() {
        QuorilGun::EventWeaponEquipped.Remove(tokens[0]);
        QuorilGun::EventWeaponUnequipped.Remove(tokens[1]);
        QuorilGun::EventWeaponBlocked.Remove(tokens[2]);
        QuorilGun::EventWeaponUnblocked.Remove(tokens[3]);
        QuorilGun::EventWeaponOverheated.Remove(tokens[4]);
        QuorilGun::EventWeaponEnemyEnterGaze.Remove(tokens[5]);
        QuorilGun::EventWeaponEnemyExitGaze.Remove(tokens[6]);
    }
};

// The class's own 5 s to overheat, whatever the game's rack is tuned to.
class Beam : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        // Set after the base set-up and before a row's own override, so a row that stores another
        // time wins.
        PlayerData::QuorilGun_TimeToOverheat(5.0f);
    }
};

// Runs each row as a small test of its own: overrides, rig, target, recorder, weapon, hold, check.
// Frames are 1/60 s, and firing starts after about half a second of charge, so a hold of 180
// frames gives about 2.5 s of beam.
TEST_F(Beam, Table) {
    struct Row {
        const char* what;
        std::function<void()> before; // stored overrides, set before the weapon's first frame
        // Without a target the check is given a null pointer, so only rows that set this may use
        // it.
        bool withTarget;
        int holdFrames;
        std::function<void(Beam&, CountingTarget*, const Recorder&)> check;
        bool inPuzzlePart = false; // announced before the press
    };
    const Row rows[] = {
        {"a burst below full heat: heat = firing time / 5, and it falls at once on release", [] {}, false, 180,
         [](Beam& t, CountingTarget*, const Recorder&) {
             // Fired from the first frame past 0.5 s of charge: about 2.5 s of beam.
             EXPECT_NEAR(t.gun->Heat(), 2.5f / 5.0f, 0.02f);
             // Full heat falls in 3 s, a third per second, so one second takes 0.5 down to about
             // 0.17.
             t.StepSeconds(1.0f);
             EXPECT_NEAR(t.gun->Heat(), 0.5f - 1.0f / 3.0f, 0.02f);
             EXPECT_FALSE(t.gun->IsOverheated());
         }},
        {"5 s of beam overheats; heat holds 2 s, falls in 3 s, and no shot until it is 0", [] {}, false, 400,
         [](Beam& t, CountingTarget*, const Recorder& r) {
             EXPECT_TRUE(t.gun->IsOverheated());
             EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "Overheated"), 1);
             // The overheat came at about 5.5 s into the hold; the hold lasted 6.67 s.
             EXPECT_NEAR(t.gun->Heat(), 1.0f, 1e-6f);
             // The hold ended at 6.67 s, still within the 2 s wait that began at about 5.5 s.
             EXPECT_FALSE(t.gun->CanShoot());
             t.StepSeconds(1.0f); // past the 2 s wait
             // At 7.67 s the wait has been over for 0.17 s, so heat is about 1 - 0.17 / 3 = 0.94.
             EXPECT_NEAR(t.gun->Heat(), 1.0f - 0.17f / 3.0f, 0.03f);
             // A full second of pressing is longer than the charge, so only the cool-down can be
             // what keeps the weapon from charging.
             t.Hold(60);
             EXPECT_FALSE(t.gun->IsShooting());
             EXPECT_FALSE(t.gun->IsCharging());
             // Brings the time to about 10.7 s, just past the 10.5 s at which 2 s of waiting and 3
             // s of falling end.
             t.StepSeconds(2.0f);
             EXPECT_FALSE(t.gun->IsOverheated());
             EXPECT_EQ(t.gun->Heat(), 0.0f);
             EXPECT_TRUE(t.gun->CanShoot());
         }},
        {"a stored time to overheat of 2 s", [] { PlayerData::QuorilGun_TimeToOverheat(2.0f); }, false, 160,
         [](Beam& t, CountingTarget*, const Recorder&) {
             // 160 frames are 2.67 s, a little more than the 0.5 s charge plus the stored 2 s.
             EXPECT_TRUE(t.gun->IsOverheated());
             EXPECT_EQ(t.gun->damageTimeToOverheat, 2.0f);
         }},
        {"one hit per damage period on a target, with the stored damage", [] { PlayerData::QuorilGun_Damage(3); }, true,
         216,
         [](Beam& t, CountingTarget* target, const Recorder& r) {
             // Beam from about 0.52 s to 3.6 s: hits at its start and every second after.
             ASSERT_EQ(target->hits.size(), 4u);
             for (const auto& [damage, group] : target->hits) {
                 EXPECT_EQ(damage, 3);
                 EXPECT_EQ(group, -1);
             }
             EXPECT_GT(r.enterGaze, 200); // every frame, not edge-triggered
             // The last hit was less than a second ago, so its period is still running.
             EXPECT_GT(t.gun->DamageCooldownLeft(target), 0.0f);
         }},
        {"a press charges and starts the beam with their sounds", [] {}, false, 120,
         [](Beam& t, CountingTarget*, const Recorder&) {
             const SoundEar* ear = t.gun->GetGameObject().GetComponent<SoundEar>();
             // Compares the whole list, so an extra, missing or misplaced sound fails too.
             EXPECT_EQ(ear->heard,
                       (std::vector<std::string>{"BeamEquipped", "BeamBeamCharge", "BeamBeamStart", "BeamBeamLoop"}));
         }},
        {"a Puzzle part blocks: the weapon aims but never charges, and the press is silent", [] {}, true, 120,
         [](Beam& t, CountingTarget* target, const Recorder& r) {
             EXPECT_TRUE(target->hits.empty());
             EXPECT_FALSE(t.gun->IsCharging());
             // The gaze goes on while blocked, which shows that the weapon still aims at the
             // target it may not hit.
             EXPECT_GT(r.enterGaze, 100);
             EXPECT_TRUE(t.gun->IsBlocked());
             const SoundEar* ear = t.gun->GetGameObject().GetComponent<SoundEar>();
             EXPECT_FALSE(ear->Heard("BeamBeamCharge") || ear->Heard("BeamBeamStart") || ear->Heard("BeamBeamLoop"))
                 << "heard something of the beam";
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The first row uses the set-up the test framework has already done, and the framework
        // tears down the last one. The rows between need a fresh state, or heat and stored
        // overrides would carry over.
        if (&row != &rows[0]) {
            TearDown();
            SetUp();
        }
        row.before();
        BuildRig();
        CountingTarget* target = row.withTarget ? MakeTarget(Vector3(0, 1.5f, 3)) : nullptr;
        // Made before the weapon is equipped, so no event is missed, and destroyed at the end of
        // the row, before the next tear-down.
        Recorder recorder;
        // Added before equipping, because the equip sound is the first one a row expects.
        gun->GetGameObject().AddComponent<SoundEar>();
        EquipGun();
        // Comes after equipping, because the weapon adds its handler for episode parts when it is
        // shown.
        if (row.inPuzzlePart) Announce(EpisodePart::PartType::Puzzle);
        Hold(row.holdFrames);
        row.check(*this, target, recorder);
    }
}

TEST_F(Beam, TheModelShakesWithTheHeatWhileFiringAndRestsAfter) {
    BuildRig();
    auto* shaker = dynamic_cast<Shaker*>(gun->weaponShaker.Get());
    ASSERT_NE(shaker, nullptr) << "the rack's weapon model carries the shaker";
    // Taken before any shaking, to check later that the model returns exactly to it.
    const engine::Vector3 rest = shaker->GetTransform().GetLocalPosition();
    EquipGun();
    // The finger stays down for 150 frames: the first check comes after about 120, in mid-fire,
    // and the second about 30 frames after the release.
    engine::Input::Scripted().Tap(engine::Vector2(540, 960), 150);
    StepFrames(1);
    InputManager::EventPress.Raise(PressData(0, engine::Vector2(540, 960)));
    StepFrames(120);
    EXPECT_TRUE(gun->IsShooting());
    EXPECT_NEAR(shaker->intensity, gun->Heat(), 0.01f); // set before this frame's heating
    EXPECT_NE(shaker->CurrentPositionOffset(), engine::Vector3(0.0f));
    StepFrames(60); // released
    // Heat is still left at this point, about 0.4 - 0.5 / 3 = 0.23, so the shaking depends on
    // firing and not on heat alone.
    EXPECT_EQ(shaker->intensity, 0.0f);
    EXPECT_EQ(shaker->CurrentPositionOffset(), engine::Vector3(0.0f));
    EXPECT_EQ(shaker->GetTransform().GetLocalPosition(), rest);
}

TEST_F(Beam, EventsInOrderAcrossShowFireOverheatAndHide) {
    BuildRig();
    Recorder r;
    EquipGun();
    // 400 frames are 6.67 s, enough for the charge and the 5 s to overheat.
    Hold(400);
    selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::NONE);
    const std::vector<std::string> expected = {"Equipped", "Unblocked", "Overheated", "Unequipped"};
    // Compares the whole list, so a repeated event or a stray Blocked fails as well.
    EXPECT_EQ(r.events, expected);
}

TEST_F(Beam, ShownFromTheBattleAnnouncementItselfIsUnblocked) {
    BuildRig();
    // Blocked by a Video part while out, then hidden.
    EquipGun();
    // Leaves the weapon blocked when it is hidden, so the test can tell whether showing it again
    // clears that state.
    Announce(EpisodePart::PartType::Video);
    EXPECT_TRUE(gun->IsBlocked());
    selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::NONE);
    // The player shows the weapon from its own handler of the Battle announcement: the weapon's part handler is
    // added during that raise and does not hear it.
    const auto token = EpisodeManager::EventStartedEpisodePart.Add([this](int, EpisodePart::PartType part) {
        if (part == EpisodePart::PartType::Battle)
            selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::QUORIL_GUN);
    });
    Announce(EpisodePart::PartType::Battle);
    // The handler captures this test, so it must be gone before the test ends.
    EpisodeManager::EventStartedEpisodePart.Remove(token);
    EXPECT_FALSE(gun->IsBlocked());
    StepSeconds(1.1f);
    // One second covers the charge and about half a second of beam, so any heat proves that the
    // weapon really fires again.
    Hold(60);
    EXPECT_GT(gun->Heat(), 0.0f);
}

TEST_F(Beam, DodgeRollAvoidsTheHitAndStartsThePeriod) {
    BuildRig();
    const engine::Template* ghost = engine::Resources::Load<engine::Template>("Templates/Enemies/GhostWisp");
    ASSERT_NE(ghost, nullptr);
    engine::GameObject* go = engine::Instantiate(*ghost, Vector3(0, 0.3f, 3), engine::QuaternionIdentity, nullptr);
    auto* enemy = go->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    // A chance of 1 makes the dodge certain, so the test does not depend on luck.
    enemy->dodgeChance = 1.0f;
    int dodged = 0;
    const auto token = Enemy::EventEnemyDodged.Add([&](Enemy*) { ++dodged; });
    EquipGun();
    // Read before the press, so that any damage from the hold would show as a difference.
    const int health = enemy->Health();
    ASSERT_EQ(gun->CurrentAimedEnemy(), enemy);
    Hold(3);
    Enemy::EventEnemyDodged.Remove(token);
    EXPECT_GE(dodged, 1);
    EXPECT_EQ(enemy->Health(), health);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "<color=orange>Enemy Dodged!</color>"));
    // A dodged hit starts the damage period just like a real one; otherwise the enemy would have
    // to roll again on every frame.
    EXPECT_GT(gun->DamageCooldownLeft(enemy), 0.0f);
}

} // namespace
