// The player's health and lives: refusal windows, damage, healing, death, restart, lasso, slime and movement.
#include <limits>

#include "device/android/Android.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "game/effects/GlitchCameraEffect.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/enemies/Enemy.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/MessageSystem.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"
#include "game/saves/PlayerData.h"
#include "support/EngineTest.h"

namespace nauro::test {
namespace {

// Sets up short, distinct windows: 1 s after a hit, 2 s after the slime clears and 3 s after a
// battle starts, with 3 lives. A test that wants other values changes config before it makes the
// player.
class PlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Android::Reset();
        config = std::make_unique<GameConfig>();
        config->PlayerHealth = 3;
        config->PlayerDamageCooldown = 1.0f;
        config->PlayerSlimeClearedCooldown = 2.0f;
        config->PlayerInvulnerableTimeOnBattleStart = 3.0f;
        // Instance receives a bare pointer while the fixture keeps the ownership, so config has to
        // live as long as the scene does.
        GameConfig::Instance(config.get());
        // Game time starts beyond every window, as it does once a scene has been running.
        StepSeconds(3.5f);
    }
    // The base tear-down goes first, since objects of the scene may still read the config while
    // they are destroyed.
    void TearDown() override {
        EngineTest::TearDown();
        config.reset();
    }

    // Builds the tagged main camera first, then a player whose collider sits on a child object.
    // Each call overwrites glitch and collider, so they refer to the player made last.
    Player* MakePlayer() {
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<engine::DigitalGlitchEffect>()->SetEnabled(false);
        glitch = cam->AddComponent<GlitchCameraEffect>();
        auto* go = GameObject::Create("Player");
        go->tag = "Player";
        auto* body = GameObject::Create("PlayerCollider", &go->GetTransform());
        body->tag = "Player";
        collider = body->AddComponent<engine::SphereCollider>();
        collider->radius = 0.25f;
        auto* player = go->AddComponent<Player>();
        StepFrames(1); // Start
        return player;
    }

    // Every player event as text, in raise order; health is read when each is raised.
    struct PlayerEvents {
        // The handlers capture this object and the player, so it must not be copied or moved, and
        // the player has to outlive the last event.
        explicit PlayerEvents(Player* p) : player(p) {
            // A touch hit of 1 at 3 lives is stored as "Damaged:1:touch:hp=3"; the touch part is
            // left out for other hits.
            subs.Add(Player::EventPlayerDamaged, [this](int d, bool touch) {
                calls.push_back("Damaged:" + std::to_string(d) + (touch ? ":touch" : "") +
                                ":hp=" + std::to_string(player->Health()));
            });
            subs.Add(Player::EventPlayerHealed, [this](int a) { calls.push_back("Healed:" + std::to_string(a)); });
            subs.Add(Player::EventPlayerKilled,
                     [this] { calls.push_back("Killed:hp=" + std::to_string(player->Health())); });
        }
        Player* player;
        std::vector<std::string> calls;
        // Members are destroyed in reverse order, so the subscriptions go before the vector their
        // handlers write to.
        engine::Subscriptions subs;
    };

    std::unique_ptr<GameConfig> config;
    engine::SphereCollider* collider = nullptr;
    GlitchCameraEffect* glitch = nullptr;
};

TEST_F(PlayerTest, LivesComeFromTheTuningPlusTheBatteries) {
    PlayerData::BatteryCollectedEpisode4(true);
    Player* player = MakePlayer();
    // 3 from the config plus 1 for the battery stored before the player was made.
    EXPECT_EQ(player->Health(), 4);
    PlayerData::BatteryCollectedEpisode6(true);
    // A battery collected while the player exists counts at once, with no frame in between.
    EXPECT_EQ(player->Health(), 5);
}

TEST_F(PlayerTest, AnAcceptedHitIsAnnouncedBeforeHealthDrops) {
    Player* player = MakePlayer();
    PlayerEvents events(player);
    player->Damage(1, true);
    // The handler still reads 3 although the hit takes 1; the health is 2 only after Damage
    // returns.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"Damaged:1:touch:hp=3"}));
    EXPECT_EQ(player->Health(), 2);
    EXPECT_TRUE(log.Contains("]: Player.Damaged!: 1 HP left: 2 isTouchDamage: <color=red>true</color>"));
    EXPECT_TRUE(glitch->IsGlitching());
    EXPECT_EQ(device::Android::Record().haptics.size(), 1u);
    // The stamp holds the moment of the hit, not the end of the window; the cool-down's length is
    // added when a later hit is tested.
    EXPECT_FLOAT_EQ(player->DamageCooldownStamp(), Time::time);
}

// Each row opens one or more windows on a fresh player and then tries a hit. No time passes
// between the two, so the time left in the message is the full length of the window. The second
// row opens all three windows, and only the damage cool-down may be reported.
TEST_F(PlayerTest, RefusalWindowsAreTestedInOrder) {
    struct Row {
        const char* label;
        // Lambdas without captures convert to this plain pointer, so a row gets the player and the
        // collider as arguments.
        void (*open)(Player&, engine::SphereCollider&);
        const char* logged; // null: nothing logged
    };
    const Row rows[] = {
        {"collider off", [](Player& p, engine::SphereCollider&) { p.SetPlayerInvulnerable(true); }, nullptr},
        {"damage cool-down first, even with slime and battle start",
         [](Player& p, engine::SphereCollider&) {
             p.Damage(1, false);
             p.HandleSlimeActivated(true);
             p.HandleEventStartedEpisodePart(0, EpisodePart::PartType::Battle);
         },
         "Tried to Damage Player, but Damage Cooldown time is still active. Ignoring ... Time left: 1"},
        {"slime on the screen keeps the window open",
         [](Player& p, engine::SphereCollider&) { p.HandleSlimeActivated(true); },
         "Tried to Damage Player, but Slime Cooldown time is still active. Ignoring ... Time left: 3.4028235E+38"},
        {"battle start",
         [](Player& p, engine::SphereCollider&) { p.HandleEventStartedEpisodePart(2, EpisodePart::PartType::Battle); },
         "Tried to Damage Player on Battle Start, but PlayerInvulnerableTimeOnBattleStart time is still active. "
         "Ignoring ... Time left: 3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Player* player = MakePlayer();
        row.open(*player, *collider);
        // Read after the window is opened, because the cool-down row opens it with a real hit that
        // takes the health from 3 to 2.
        const int health = player->Health();
        PlayerEvents events(player);
        // Clears what opening the window logged, so the checks below see only the refused hit.
        log.Clear();
        player->Damage(1, false);
        EXPECT_EQ(player->Health(), health);
        EXPECT_TRUE(events.calls.empty());
        if (row.logged)
            EXPECT_TRUE(log.Contains(row.logged));
        else
            EXPECT_TRUE(log.Entries().empty());
        // Destroyed at once, not at the end of the frame, so the next row's player and camera
        // don't meet the old ones.
        engine::DestroyImmediate(&player->GetGameObject());
        engine::DestroyImmediate(GameObject::Find("Main Camera"));
    }
}

TEST_F(PlayerTest, WhenTheSlimeClearsOnlyTheSlimeWindowCounts) {
    Player* player = MakePlayer();
    player->Damage(1, false);
    player->HandleSlimeActivated(true);
    // The 1 s cool-down is long over by now, so the refusal that follows comes from the slime
    // still on the screen.
    StepSeconds(5.0f);
    player->Damage(1, false);
    EXPECT_EQ(player->Health(), 2);
    // From here the window has an end, 2 s away: the hit at 1.9 s is refused and the one at 2.1 s
    // gets through.
    player->HandleSlimeActivated(false);
    StepSeconds(1.9f);
    player->Damage(1, false);
    EXPECT_EQ(player->Health(), 2);
    StepSeconds(0.2f);
    player->Damage(1, false);
    EXPECT_EQ(player->Health(), 1);
}

// With a damage cool-down longer than the slime window, only the slime window's end lets the next hit in.
TEST_F(PlayerTest, ClearingTheSlimeEndsALongerDamageCooldown) {
    config->PlayerDamageCooldown = 4.0f;
    config->PlayerSlimeClearedCooldown = 1.0f;
    // Made after the config changes, so the player runs with them from its first frame.
    Player* player = MakePlayer();
    StepSeconds(4.1f); // past the cool-down counted from the player's start
    player->Damage(1, false);
    ASSERT_EQ(player->Health(), 2);
    player->HandleSlimeActivated(true);
    StepSeconds(0.5f);
    player->HandleSlimeActivated(false);
    // Now 1.4 s after the first hit. The slime cleared at 0.5 s and its window lasts 1 s, so it
    // closes at 1.5 s.
    StepSeconds(0.9f);
    player->Damage(1, false);
    EXPECT_EQ(player->Health(), 2) << "the slime-cleared window is still open";
    StepSeconds(0.2f); // 1.6 s after the first hit: the 4 s cool-down would still hold it off
    player->Damage(1, false);
    EXPECT_EQ(player->Health(), 1);
}

TEST_F(PlayerTest, EveryBattleStartOpensTheWindowAnew) {
    Player* player = MakePlayer();
    // Raised through the static event, which shows that the player has subscribed and not just
    // that its handler works.
    EpisodeManager::EventStartedEpisodePart.Raise(0, EpisodePart::PartType::Battle);
    EXPECT_TRUE(log.Contains("Battle Started! Setting Player invulnerable for: 3 secs ..."));
    // Just past the 3 s window, so the next hit is accepted and takes the health to 2.
    StepSeconds(3.1f);
    player->Damage(1, false);
    EXPECT_EQ(player->Health(), 2);
    // Lets the 1 s cool-down of that hit run out, so only the second battle start can refuse the
    // next one.
    StepSeconds(1.1f);
    EpisodeManager::EventStartedEpisodePart.Raise(0, EpisodePart::PartType::Battle);
    player->Damage(1, false);
    EXPECT_EQ(player->Health(), 2);
    EpisodeManager::EventStartedEpisodePart.Raise(1, EpisodePart::PartType::Puzzle);
    // No time has passed since the second battle start, so the stamp must still read the current
    // time.
    EXPECT_FLOAT_EQ(player->BattleStartedStamp(), Time::time);
}

TEST_F(PlayerTest, DeathComesOnceAndListenersReadTheHealthBeforeTheHit) {
    Player* player = MakePlayer();
    // Leaves 1 life; the wait after it clears the cool-down, so the fatal hit is not refused.
    player->Damage(2, false);
    StepSeconds(1.1f);
    std::vector<std::string> messages;
    engine::Subscriptions subs;
    subs.Add(MessageSystem::EventSetScreenBottomMessage, [&](std::string m) { messages.push_back(m); });
    PlayerEvents events(player);
    player->Damage(3, false);
    // The damage handler reads 1, the health before the hit; the kill handler reads 1 - 3 = -2.
    // Health is not held at zero here.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"Damaged:3:hp=1", "Killed:hp=-2"}));
    EXPECT_EQ(player->Health(), -2);
    EXPECT_EQ(messages, (std::vector<std::string>{"GAME OVER"}));
    EXPECT_TRUE(player->IsInvulnerable());
    EXPECT_FALSE(player->IsDead());
    // Past the cool-down, so only the invulnerability that came with the death can refuse this
    // hit.
    StepSeconds(1.1f);
    player->Damage(1, false);
    EXPECT_EQ(events.calls.size(), 2u);
}

TEST_F(PlayerTest, HealIsBoundedButAnnouncesTheAmountAskedFor) {
    Player* player = MakePlayer();
    PlayerEvents events(player);
    player->Heal(5);
    // 3 + 5 is held at the maximum of 3.
    EXPECT_EQ(player->Health(), 3);
    player->Heal(-10);
    // 3 - 10 is held at 0. The event list below has no kill in it: healing by a negative amount
    // doesn't count as a death.
    EXPECT_EQ(player->Health(), 0);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"Healed:5", "Healed:-10"}));
    EXPECT_TRUE(log.Contains("Player.Heal!: -10 . HP left: 0"));
}

TEST_F(PlayerTest, TryAgainRestoresLivesAndTheStoredInvulnerability) {
    Player* player = MakePlayer();
    // Takes all 3 lives at once, and the death leaves the player invulnerable.
    player->Damage(3, false);
    ASSERT_TRUE(player->IsInvulnerable());
    EpisodeManager::EventEpisodeRestarted.Raise();
    EXPECT_EQ(player->Health(), 3);
    // Invulnerability returns to its stored value, not simply to off; nothing is stored yet, so
    // here it ends.
    EXPECT_FALSE(player->IsInvulnerable());

    PlayerData::PlayerInvulnerable(true);
    // The same restart now finds a stored true and turns invulnerability on.
    EpisodeManager::EventEpisodeRestarted.Raise();
    EXPECT_TRUE(player->IsInvulnerable());
}

TEST_F(PlayerTest, StoredInvulnerabilityHoldsFromTheStartUntilALassoEnds) {
    PlayerData::PlayerInvulnerable(true);
    Player* player = MakePlayer();
    EXPECT_TRUE(player->IsInvulnerable());
    QuorilGun::EventEnemyLassoed.Raise(true);
    EXPECT_TRUE(player->IsInvulnerable());
    // The end of a lasso switches invulnerability off even though the stored value is still true.
    QuorilGun::EventEnemyLassoed.Raise(false);
    EXPECT_FALSE(player->IsInvulnerable());
}

TEST_F(PlayerTest, SlimeAndNewLivesArriveByTheirEvents) {
    Player* player = MakePlayer();
    Slime2DScreenEffect::EventSlimeActivated.Raise(true);
    // The largest float means the window has no end until the slime is cleared.
    EXPECT_EQ(player->SlimeCooldownStamp(), std::numeric_limits<float>::max());
    PlayerData::EventNewMaxLifeAdded.Raise();
    // The event itself adds one life, 3 to 4; no battery has been stored.
    EXPECT_EQ(player->Health(), 4);
    // Deactivation drops the slime window and the subscriptions, so the next life event leaves the
    // health at 4.
    player->GetGameObject().SetActive(false);
    EXPECT_EQ(player->SlimeCooldownStamp(), 0.0f);
    PlayerData::EventNewMaxLifeAdded.Raise();
    EXPECT_EQ(player->Health(), 4);
}

TEST_F(PlayerTest, MovementIsReportedOnlyWhileSomeoneListens) {
    Player* player = MakePlayer();
    // Moved with nobody listening, so these three frames must not advance the position that
    // distances are measured from.
    player->GetTransform().SetPosition(Vector3(1, 0, 0));
    StepFrames(3);
    std::vector<float> moves;
    engine::Subscriptions subs;
    subs.Add(Player::EventPlayerMoved, [&](float d) { moves.push_back(d); });
    player->GetTransform().SetPosition(Vector3(3, 0, 0));
    StepFrames(2);
    // One report per frame, including the second, in which the player stood still. Had the earlier
    // move to x = 1 been taken in, the first would be 2 and not 3.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_FLOAT_EQ(moves[0], 3.0f); // the whole way since creation
    EXPECT_FLOAT_EQ(moves[1], 0.0f);
}

TEST_F(PlayerTest, TheScareObjectIsPlacedInFrontOfTheCamera) {
    // Called for the main camera it creates, which the scare object is attached to.
    Player* player = MakePlayer();
    auto* go = GameObject::Create("Ghost");
    go->SetActive(false);
    auto* enemy = go->AddComponent<Enemy>();
    auto* scare = GameObject::Create("Scare", &go->GetTransform());
    enemy->scareObject = scare;
    enemy->scareObjectLocalCameraPosition = Vector3(0, -0.2f, 0.5f);
    enemy->scareObjectLocalCameraEulerAngles = Vector3(0, 180, 0);
    enemy->scareObjectLocalCameraScale = 0.3f;
    // The enemy places its scare object during activation, so all of the scare fields have to be
    // set before this line.
    go->SetActive(true);
    Transform& t = scare->GetTransform();
    // The object began as a child of the ghost and has been moved under the camera.
    EXPECT_EQ(t.GetParent(), &GameObject::Find("Main Camera")->GetTransform());
    EXPECT_EQ(t.GetLocalPosition(), Vector3(0, -0.2f, 0.5f));
    // Compared with a tolerance, since angles read back from a rotation are subject to rounding.
    EXPECT_NEAR(t.GetLocalEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(t.GetLocalScale(), Vector3(0.3f));

    auto* other = GameObject::Create("Plain");
    other->SetActive(false);
    other->AddComponent<Enemy>();
    // An enemy without a scare object must get through activation with a warning only.
    other->SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Plain has no scare object."));
    (void)player;
}

// The enemy's touch attack through physics triggers: one hit per period while in contact.
class TouchDamageTest : public PlayerTest {
protected:
    static constexpr float kStep = 0.02f; // one fixed step per frame
    // Makes a trigger enemy 10 units away, well clear of anything at the origin, so a test chooses
    // the moment of contact by moving it.
    Enemy* MakeToucher() {
        auto* go = GameObject::Create("Toucher");
        go->SetActive(false);
        go->tag = Enemy::ENEMY_TAG;
        go->AddComponent<engine::SphereCollider>()->isTrigger = true;
        auto* enemy = go->AddComponent<Enemy>();
        enemy->initHealth = 5;
        enemy->damageFrequencyOnTouchPlayer = 1.5f;
        go->GetTransform().SetPosition(Vector3(10, 0, 0));
        go->SetActive(true);
        return enemy;
    }
};

TEST_F(TouchDamageTest, ContactHitsAtOnceThenOncePerPeriod) {
    // Without the player's own cool-down, the enemy's period is the only limit on how often hits
    // land.
    config->PlayerDamageCooldown = 0.0f;
    Player* player = MakePlayer();
    // Trigger contacts need a rigid body on one of the two sides; a kinematic one isn't pushed
    // about by the physics.
    player->GetGameObject()
        .GetComponentInChildren<engine::SphereCollider>()
        ->GetGameObject()
        .AddComponent<engine::Rigidbody>()
        ->isKinematic = true;
    Enemy* enemy = MakeToucher();
    // 100 steps of 0.02 s are 2 s, more than the 1.5 s period.
    StepFrames(100, kStep); // past the first period since the enemy was made
    PlayerEvents events(player);
    enemy->GetTransform().SetPosition(Vector3(0.0f));
    // Two steps give the physics time to notice the overlap after the move.
    StepFrames(2, kStep);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"Damaged:1:touch:hp=3"}));
    StepFrames(76, kStep); // 1.52 s
    EXPECT_EQ(events.calls.size(), 2u);
    enemy->GetTransform().SetPosition(Vector3(10, 0, 0));
    // 2 s apart, longer than a period, must bring no further hit.
    StepFrames(100, kStep);
    EXPECT_EQ(events.calls.size(), 2u);
    EXPECT_TRUE(log.Contains("Enemy: 'Toucher' giving Touch Damage to Player!"));

    // A contact that starts within a period of the last hit deals nothing, however long it lasts.
    enemy->GetTransform().SetPosition(Vector3(0.0f));
    StepFrames(2, kStep);
    // Counted after this contact's own hit, which starts a new period. Leaving and coming back
    // take only a few steps, so the next contact begins well inside that period.
    const size_t before = events.calls.size();
    enemy->GetTransform().SetPosition(Vector3(10, 0, 0));
    StepFrames(2, kStep);
    enemy->GetTransform().SetPosition(Vector3(0.0f));
    StepFrames(150, kStep); // 3 s, twice the period
    EXPECT_EQ(events.calls.size(), before);
}

// At 60 Hz a period rarely lands exactly on a frame: each wait of one period must still count as a full period,
// whatever the period and however far into the run (the one-second row crosses 64 s, where a float clock coarsens).
TEST_F(TouchDamageTest, LongContactAtSixtyHertzHitsEveryPeriod) {
    struct Row {
        float period;
        // 3590 frames are about 59.83 s. At 1 s that holds 59 whole periods, so 60 hits; at 0.7 s
        // it holds 85, so 86 hits. If each wait took one frame too many, 61 instead of 60, the
        // first row would give only 59.
        size_t hits; // in 3590 frames of contact: one at contact, then one per whole period
    };
    for (const Row row : {Row{1.0f, 60u}, Row{0.7f, 86u}}) {
        SCOPED_TRACE(row.period);
        config->PlayerDamageCooldown = 0.0f;
        // Enough lives for all 86 hits; a death would make the player invulnerable and stop the
        // count.
        config->PlayerHealth = 200;
        Player* player = MakePlayer();
        collider->GetGameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
        Enemy* enemy = MakeToucher();
        enemy->damageFrequencyOnTouchPlayer = row.period;
        // 50 s without contact, which puts the contact late in the run, across the 64 s mark in
        // the first row.
        StepFrames(50 * 60);
        PlayerEvents events(player);
        enemy->GetTransform().SetPosition(Vector3(0.0f));
        StepFrames(3590);
        EXPECT_EQ(events.calls.size(), row.hits);
        // Both are removed at once, so the old enemy can't add hits to the next row's count.
        engine::DestroyImmediate(&enemy->GetGameObject());
        engine::DestroyImmediate(&player->GetGameObject());
    }
}

TEST_F(TouchDamageTest, APlayerTaggedColliderWithoutAPlayerIsAnError) {
    Enemy* enemy = MakeToucher();
    auto* fake = GameObject::Create("Fake");
    fake->tag = "Player";
    // The object stays at the origin, where the enemy is moved later. Its tag passes for a
    // player's, but it has no Player component.
    fake->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    fake->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // Lets both objects settle while apart, so the contact begins with the move below.
    StepFrames(2, kStep);
    enemy->GetTransform().SetPosition(Vector3(0.0f));
    StepFrames(2, kStep);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Something's wrong! Obj: Fake has the 'Player' tag, but doesn't have the Player script!"));
}

} // namespace
} // namespace nauro::test
