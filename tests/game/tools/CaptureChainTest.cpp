// The battle chain across the tools: stagger, lasso, the swing aside and the trap, throw, hold, pull-in, kill,
// the return to the pool and the end of the battle; and the trap's recall by a downward swipe.
#include <functional>
#include <string>
#include <vector>

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/media/AudioCaller.h"
#include "game/saves/PlayerData.h"
#include "game/tools/ToolsTest.h"

namespace {

using namespace nauro::test;
using engine::Vector3;
using E = WeaponSelector::E_WEAPON_EQUIPPED;

class CaptureChain : public ToolsTest {
protected:
    Enemy* SpawnGhost() {
        managerObject = engine::GameObject::Create("EnemyManager");
        manager = managerObject->AddComponent<EnemyManager>();
        manager->returnToPoolDelay = 1.0f;
        return manager->SpawnEnemy("GhostWisp", nullptr, Vector3(0, 0.3f, 3), engine::QuaternionIdentity);
    }

    // The rack, a ghost three metres ahead, the beam held on it until it is staggered and lassoed.
    Enemy* LassoGhost(float timeToOverheat = 60.0f, bool preventLasso = false) {
        PlayerData::QuorilGun_Damage(1000);                   // one hit staggers the capturable ghost
        PlayerData::QuorilGun_TimeToOverheat(timeToOverheat); // by default no overheat breaks the hold
        BuildRig();
        gunEar = gun->GetGameObject().AddComponent<SoundEar>();
        Enemy* enemy = SpawnGhost();
        EXPECT_NE(enemy, nullptr);
        if (!enemy) return nullptr;
        enemy->SetPreventLasso(preventLasso);
        if (preventLasso) {
            EquipGun();
            engine::Input::Scripted().Tap(engine::Vector2(540, 960), 100000);
            StepFrames(1);
            InputManager::EventPress.Raise(PressData(0, engine::Vector2(540, 960)));
            EXPECT_TRUE(StepUntil([&] { return enemy->IsStaggered(); }, 2.0f));
            return enemy;
        }
        EquipGun();
        engine::Input::Scripted().Tap(engine::Vector2(540, 960), 100000);
        StepFrames(1);
        InputManager::EventPress.Raise(PressData(0, engine::Vector2(540, 960)));
        EXPECT_TRUE(StepUntil([&] { return enemy->IsStaggered(); }, 2.0f));
        EXPECT_TRUE(StepUntil([&] { return gun->CurrentLassoedEnemy() == enemy; }, 2.0f));
        return enemy;
    }
    // Throws the trap once it is out and settled, and waits for it to land.
    bool PlaceTrap() {
        if (!StepUntil([&] { return trap->GetGameObject().IsActiveInHierarchy(); }, 1.5f)) return false;
        StepSeconds(0.6f);
        Swipe(EDIRECTION::UP);
        return StepUntil([&] { return trap->TrapPlaced(); }, 3.0f);
    }
    // The player steers the held ghost over the placed trap, every frame from now on.
    void SteerOverTrap() {
        const Vector3 trapPos = trap->GetTransform().GetPosition();
        beforeFrame = [this, trapPos](int64_t) {
            Transform* ref = gun->quorilBeamEnemyLassoedRef.Get();
            const Vector3 p = ref->GetPosition();
            ref->SetPosition(Vector3(trapPos.x, p.y, trapPos.z));
        };
    }

    engine::GameObject* managerObject = nullptr;
    EnemyManager* manager = nullptr;
    SoundEar* gunEar = nullptr;
};

TEST_F(CaptureChain, StaggerLassoThrowHoldPullKillPoolAndBattleEnd) {
    PlayerData::QuorilGun_Damage(1000);       // one hit staggers the capturable ghost
    PlayerData::QuorilGun_TimeToOverheat(60); // no overheat breaks the hold here
    BuildRig();
    Enemy* enemy = SpawnGhost();
    ASSERT_NE(enemy, nullptr);
    std::vector<std::string> chain;
    std::vector<engine::EventToken> tokens;
    const auto lassoToken =
        QuorilGun::EventEnemyLassoed.Add([&](bool on) { chain.push_back(on ? "Lassoed" : "Released"); });
    const auto beingToken = Trap::EventGhostBeingTrapped.Add([&](Enemy*) { chain.push_back("BeingTrapped"); });
    const auto trappedToken = Trap::EventGhostTrapped.Add([&](Enemy*) { chain.push_back("Trapped"); });
    const auto placedToken = Trap::EventTrapPlaced.Add([&] { chain.push_back("Placed"); });
    const auto returnedToken = Trap::EventTrapReturned.Add([&] { chain.push_back("Returned"); });
    const auto allToken = EnemyManager::EventAllEnemiesKilled.Add([&] { chain.push_back("AllEnemiesKilled"); });

    EquipGun();
    engine::Input::Scripted().Tap(engine::Vector2(540, 960), 400);
    StepFrames(1);
    InputManager::EventPress.Raise(PressData(0, engine::Vector2(540, 960)));
    ASSERT_TRUE(StepUntil([&] { return enemy->IsStaggered(); }, 2.0f));
    ASSERT_TRUE(StepUntil([&] { return gun->CurrentLassoedEnemy() == enemy; }, 2.0f));
    EXPECT_EQ(selector->WeaponEquipped(), E::TRAP_ALONGSIDE_QUORIL_GUN);
    EXPECT_TRUE(selector->QuorilIsRotatedToSide());
    // The trap comes out when the 1 s swing aside ends, and takes swipes after its 0.5 s slide-in.
    ASSERT_TRUE(StepUntil([&] { return trap->GetGameObject().IsActiveInHierarchy(); }, 1.5f));
    StepSeconds(0.6f);
    Swipe(EDIRECTION::UP, false); // still moving: ignored
    StepFrames(2);
    EXPECT_FALSE(trap->TrapThrown());
    Swipe(EDIRECTION::UP);
    ASSERT_TRUE(StepUntil([&] { return trap->TrapPlaced(); }, 3.0f));
    Swipe(EDIRECTION::UP); // placed: a second throw does nothing
    StepFrames(2);
    EXPECT_TRUE(trap->TrapPlaced());
    // The player steers the held ghost over the trap.
    const Vector3 trapPos = trap->GetTransform().GetPosition();
    beforeFrame = [&](int64_t) {
        Transform* ref = gun->quorilBeamEnemyLassoedRef.Get();
        const Vector3 p = ref->GetPosition();
        ref->SetPosition(Vector3(trapPos.x, p.y, trapPos.z));
    };
    ASSERT_TRUE(StepUntil([&] { return trap->IsCapturing(); }, 4.0f));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "TrapGhost Started!: "));
    // 3 s of hold, then the pull; the heat is frozen from then on.
    ASSERT_TRUE(StepUntil([&] { return trap->AnimatingEnemyTrapped(); }, 3.5f));
    const float heat = gun->Heat();
    ASSERT_TRUE(StepUntil([&] { return enemy->IsDead(); }, 4.0f));
    EXPECT_EQ(gun->Heat(), heat);
    EXPECT_TRUE(trap->GhostTrapped());
    EXPECT_TRUE(gun->GhostTrappedComplete());
    EXPECT_FALSE(gun->CanShoot());
    // The trap stays out (capturing) and flies back 2 s later; the ghost goes back to the pool and the battle ends.
    EXPECT_EQ(selector->WeaponEquipped(), E::TRAP_ALONGSIDE_QUORIL_GUN);
    beforeFrame = nullptr;
    ASSERT_TRUE(StepUntil([&] { return !trap->IsCapturing(); }, 4.0f));
    ASSERT_TRUE(StepUntil([&] { return manager->SpawnedEnemyCount() == 0; }, 3.0f));
    const std::vector<std::string> expected = {"Lassoed",  "Placed",           "BeingTrapped", "Trapped",
                                               "Released", "AllEnemiesKilled", "Returned"};
    std::vector<std::string> got;
    for (const std::string& s : chain)
        if (s != "AllEnemiesKilled" || got.empty() || got.back() != "AllEnemiesKilled") got.push_back(s);
    EXPECT_EQ(got, expected);

    QuorilGun::EventEnemyLassoed.Remove(lassoToken);
    Trap::EventGhostBeingTrapped.Remove(beingToken);
    Trap::EventGhostTrapped.Remove(trappedToken);
    Trap::EventTrapPlaced.Remove(placedToken);
    Trap::EventTrapReturned.Remove(returnedToken);
    EnemyManager::EventAllEnemiesKilled.Remove(allToken);
}

// The ghost destroyed while the trap pulls it in or absorbs it (an episode restart destroys every enemy): the
// capture ends without a trapped event, the trap comes back empty and the beam's heat runs again.
class CaptureLostTest : public CaptureChain, public testing::WithParamInterface<float> {};

TEST_P(CaptureLostTest, GhostDestroyedAfterThePullStartsEndsTheCaptureCleanly) {
    Enemy* enemy = LassoGhost();
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(PlaceTrap());
    SteerOverTrap();
    ASSERT_TRUE(StepUntil([&] { return trap->AnimatingEnemyTrapped(); }, 4.5f));
    StepSeconds(GetParam());
    ASSERT_TRUE(trap->IsCapturing());
    ASSERT_FALSE(trap->GhostTrapped());
    ASSERT_TRUE(gun->GhostBeingTrapped());
    int trapped = 0, returned = 0;
    engine::Subscriptions subs;
    subs.Add(Trap::EventGhostTrapped, [&](Enemy*) { ++trapped; });
    subs.Add(Trap::EventTrapReturned, [&] { ++returned; });
    beforeFrame = nullptr;
    manager->DestroyAllEnemies();
    ASSERT_TRUE(StepUntil([&] { return !trap->IsCapturing(); }, 3.0f));
    EXPECT_EQ(trapped, 0);
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(trap->GhostTrapped());
    EXPECT_FALSE(trap->TrapPlaced());
    EXPECT_FALSE(trap->AnimatingEnemyTrapped());
    EXPECT_TRUE(trap->CanPlaceTrap());
    EXPECT_FALSE(gun->GhostBeingTrapped());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "The ghost over the trap is gone before its capture ended: the trap comes back empty."));
}

// The pull lasts 0.5 s; the absorb then waits for the capture animation's end.
INSTANTIATE_TEST_SUITE_P(DuringPullAndAbsorb, CaptureLostTest, testing::Values(0.0f, 0.7f),
                         [](const testing::TestParamInfo<float>& info) {
                             return info.param == 0.0f ? std::string("Pull") : std::string("Absorb");
                         });

// Hiding the tools while a ghost is held releases it; the hide still wins over the release's own re-equip.
TEST_F(CaptureChain, HidingTheWeaponWhileAGhostIsHeldKeepsItHidden) {
    Enemy* enemy = LassoGhost();
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(PlaceTrap());
    int released = 0;
    engine::Subscriptions subs;
    subs.Add(QuorilGun::EventEnemyLassoed, [&](bool on) { released += on ? 0 : 1; });
    selector->SetWeaponEquipped(E::NONE);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(selector->WeaponEquipped(), E::NONE);
    EXPECT_FALSE(gun->GetGameObject().IsActiveSelf());
    StepSeconds(2.0f);
    EXPECT_EQ(selector->WeaponEquipped(), E::NONE);
    EXPECT_FALSE(gun->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(trap->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(selector->QuorilIsRotatedToSide());
    EXPECT_EQ(gun->CurrentLassoedEnemy(), nullptr);
}

// What breaks the lasso: an overheat, the ghost no longer staggered, the ghost gone. Each releases the hold, swings
// the weapon back and recalls the trap.
TEST_F(CaptureChain, TheLassoBreaksOnOverheatUnstaggerAndAGhostGone) {
    struct Row {
        const char* what;
        float timeToOverheat;
        std::function<void(Enemy&)> breakIt; // null: the hold's own heat overheats the weapon
        bool lassoBrokenSound;
    };
    const Row rows[] = {
        {"overheat", 2.5f, nullptr, true},
        {"no longer staggered", 60.0f, [](Enemy& e) { e.SoftReset(); }, false},
        {"the ghost gone", 60.0f, [](Enemy& e) { engine::DestroyImmediate(&e.GetGameObject()); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (&row != &rows[0]) {
            TearDown();
            SetUp();
        }
        Enemy* enemy = LassoGhost(row.timeToOverheat);
        ASSERT_NE(enemy, nullptr);
        ASSERT_EQ(gun->CurrentLassoedEnemy(), enemy);
        StepFrames(2);
        int released = 0;
        engine::Subscriptions subs;
        subs.Add(QuorilGun::EventEnemyLassoed, [&](bool on) { released += on ? 0 : 1; });
        if (row.breakIt) {
            // The finger lifts first, so the beam does not stagger and lasso the ghost again.
            engine::Input::Scripted().Clear();
            StepFrames(2);
            row.breakIt(*enemy);
        }
        ASSERT_TRUE(StepUntil([&] { return released > 0; }, 4.0f));
        StepFrames(2);
        EXPECT_EQ(gun->CurrentLassoedEnemy(), nullptr);
        EXPECT_EQ(released, 1);
        EXPECT_TRUE(log.Contains("QuorilGunLassoRoutine() Stopped! Enemy NOT Staggered anymore!"));
        EXPECT_EQ(gunEar->Heard("BeamLassoBroken"), row.lassoBrokenSound);
        EXPECT_TRUE(gunEar->Heard("BeamLassoBeamLoop"));
        StepSeconds(1.5f);
        EXPECT_EQ(selector->WeaponEquipped(), E::QUORIL_GUN);
        EXPECT_FALSE(selector->QuorilIsRotatedToSide());
        EXPECT_FALSE(gun->GhostBeingTrapped());
    }
}

TEST_F(CaptureChain, AGhostThatPreventsTheLassoStaysFreeWhenStaggered) {
    Enemy* enemy = LassoGhost(60.0f, true);
    ASSERT_NE(enemy, nullptr);
    StepSeconds(1.0f);
    EXPECT_TRUE(enemy->IsStaggered());
    EXPECT_EQ(gun->CurrentLassoedEnemy(), nullptr);
    EXPECT_EQ(selector->WeaponEquipped(), E::QUORIL_GUN);
    EXPECT_FALSE(gunEar->Heard("BeamLassoBeamLoop"));
}

// A hold over the trap broken before its 3 s starts again from zero when the ghost comes back over it; the trap
// plays its sounds along the way.
TEST_F(CaptureChain, ABrokenTrapHoldRestartsFromZeroAndTheTrapIsHeard) {
    Enemy* enemy = LassoGhost();
    ASSERT_NE(enemy, nullptr);
    SoundEar* trapEar = nullptr;
    ASSERT_TRUE(StepUntil([&] { return trap->GetGameObject().IsActiveInHierarchy(); }, 1.5f));
    trapEar = trap->GetGameObject().AddComponent<SoundEar>();
    StepSeconds(0.6f);
    Swipe(EDIRECTION::UP);
    ASSERT_TRUE(StepUntil([&] { return trap->TrapPlaced(); }, 3.0f));
    SteerOverTrap();
    ASSERT_TRUE(StepUntil([&] { return trap->IsCapturing(); }, 4.0f));
    StepSeconds(2.5f);
    ASSERT_FALSE(trap->AnimatingEnemyTrapped());
    // Steered off: the weak point leaves the trap and the hold stops.
    const Vector3 away = trap->GetTransform().GetPosition() + Vector3(2.0f, 0.0f, 0.0f);
    beforeFrame = [this, away](int64_t) {
        Transform* ref = gun->quorilBeamEnemyLassoedRef.Get();
        ref->SetPosition(Vector3(away.x, ref->GetPosition().y, away.z));
    };
    ASSERT_TRUE(StepUntil([&] { return !trap->IsCapturing(); }, 2.0f));
    EXPECT_FALSE(trap->AnimatingEnemyTrapped());
    EXPECT_EQ(gun->CurrentLassoedEnemy(), enemy);
    log.Clear();
    // Back over it: a new count of 3 s from zero.
    SteerOverTrap();
    ASSERT_TRUE(StepUntil([&] { return trap->IsCapturing(); }, 4.0f));
    EXPECT_TRUE(log.Contains("TrapGhost Started!: "));
    StepSeconds(2.7f);
    EXPECT_FALSE(trap->AnimatingEnemyTrapped()) << "the first hold's time does not count";
    ASSERT_TRUE(StepUntil([&] { return trap->AnimatingEnemyTrapped(); }, 1.0f));
    ASSERT_TRUE(StepUntil([&] { return enemy->IsDead(); }, 4.0f));
    beforeFrame = nullptr;
    ASSERT_TRUE(StepUntil([&] { return !trap->IsCapturing(); }, 4.0f));
    for (const char* clip : {"TrapOpenLid", "TrapSucking", "TrapReturned"})
        EXPECT_TRUE(trapEar->Heard(clip)) << clip;
    // Every sound the trap plays by position is the one its name says.
    const char* const byPosition[] = {"TrapEquipped",      "TrapLandedOnFloor",     "TrapReturned", "TrapOpenLid",
                                      "TrapTrappingGhost", "TrapTrappedGhostSmoke", "TrapSucking"};
    ASSERT_TRUE(trap->audioCaller);
    ASSERT_EQ(trap->audioCaller->audioLinkers.size(), std::size(byPosition));
    for (size_t i = 0; i < std::size(byPosition); ++i)
        EXPECT_EQ(trap->audioCaller->audioLinkers[i]->clip->name, byPosition[i]);
}

TEST_F(CaptureChain, DownwardSwipeRecallsAPlacedTrapAndAThrowAtNothingComesBack) {
    BuildRig();
    selector->SetWeaponEquipped(E::TRAP_ALONGSIDE_QUORIL_GUN);
    ASSERT_TRUE(StepUntil([&] { return trap->GetGameObject().IsActiveInHierarchy(); }, 1.5f));
    StepSeconds(0.6f);
    Swipe(EDIRECTION::DOWN); // not placed: nothing to recall
    Swipe(EDIRECTION::LEFT);
    StepFrames(2);
    EXPECT_FALSE(trap->IsReturning());
    Swipe(EDIRECTION::UP);
    ASSERT_TRUE(StepUntil([&] { return trap->TrapPlaced(); }, 3.0f));
    Swipe(EDIRECTION::DOWN, false); // not on release
    StepFrames(1);
    EXPECT_FALSE(trap->IsReturning());
    Swipe(EDIRECTION::DOWN);
    EXPECT_TRUE(trap->IsReturning());
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Start Returning Trap!"));
    ASSERT_TRUE(StepUntil([&] { return !trap->IsReturning(); }, 2.0f));
    EXPECT_FALSE(trap->TrapPlaced());
    EXPECT_TRUE(trap->CanPlaceTrap());
    EXPECT_TRUE(trap->GetGameObject().IsActiveInHierarchy()); // the trap set is still equipped

    // Thrown where there is no floor: after its flight limit it comes back to the hand.
    engine::GameObject::Find("Floor")->SetActive(false);
    Swipe(EDIRECTION::UP);
    ASSERT_TRUE(StepUntil([&] { return trap->IsReturning(); }, Trap::_MAX_FLIGHT_TIME + 0.5f));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Trap found no floor to land on! Returning it to the hand."));
    ASSERT_TRUE(StepUntil([&] { return !trap->IsReturning(); }, 2.0f));
    EXPECT_FALSE(trap->TrapThrown());
    EXPECT_TRUE(trap->CanPlaceTrap());
}

} // namespace
