/*
 * Drives the debug options from two sides, as text assignments given to the console and as direct
 * calls on the options object, and checks where each one lands: in the stored preferences, in the
 * player data or on objects in the scene. Every test starts with in-memory preferences and freshly
 * registered options, and builds by hand the players, enemies, cameras and panels it needs.
 * Options that find no such object must report a fixed fallback value or change nothing. The
 * console listing is tested in development builds only; a release build is expected to have no
 * option container at all.
 */
#include <gtest/gtest.h>

#include "device/console/DebugConsole.h"
#include "device/prefs/Prefs.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "game/debug/DebugOptions.h"
#include "game/debug/DebugScreenTouch.h"
#include "game/debug/Debug_Main.h"
#include "game/enemies/Enemy.h"
#include "game/episodes/EpisodeManager.h"
#include "game/player/Player.h"
#include "game/puzzles/Puzzle.h"
#include "support/EngineTest.h"

namespace {

using device::DebugConsole;
using device::Prefs;

// Sets up the preferences and the options around each test and offers builders for the scene
// objects that the options look for.
class DebugOptionsTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Comes before Register so that the options work on the in-memory store from the start and
        // never touch preferences kept on the machine.
        Prefs::UseInMemory();
        DebugOptions::Register();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the options go before the engine state beneath
        // them is taken down.
        DebugOptions::Unregister();
        EngineTest::TearDown();
    }
    static DebugOptions& Options() { return DebugOptions::Current(); }
    // Matches category and name exactly and returns null when nothing fits. It goes through the
    // container, which is null in a release build, so only development tests can use it.
    static const device::DebugOption* Option(const std::string& category, const std::string& name) {
        for (const auto& o : DebugOptions::Container()->Options())
            if (o.category == category && o.name == name) return &o;
        return nullptr;
    }
    Player* MakePlayer(const Vector3& at) {
        auto* go = GameObject::Create("Player");
        go->GetTransform().SetPosition(at);
        GameObject::Create("PlayerCollider", &go->GetTransform())->AddComponent<engine::SphereCollider>();
        return go->AddComponent<Player>();
    }
    // The object stays inactive while its parts are added and is switched on last, so the enemy
    // becomes active with its glow and light children already in place.
    Enemy* MakeEnemy(const Vector3& at) {
        auto* go = GameObject::Create("Ghost");
        go->SetActive(false);
        go->GetTransform().SetPosition(at);
        auto* enemy = go->AddComponent<Enemy>();
        auto* glowObject = GameObject::Create("Highlight", &go->GetTransform());
        // A recognisable value: the measurement test expects to read this 0.35 back through
        // OuterglowDownsampling.
        glowObject->AddComponent<engine::OutlineGlowEffect>()->strength = 0.35f;
        GameObject::Create("Light", &go->GetTransform())->AddComponent<engine::Light>();
        go->SetActive(true);
        return enemy;
    }
    // Carries the three image effects that the camera options switch. The bloom downsample of 3 is
    // the number that BloomDownsampleCount is later expected to return.
    engine::Camera* MakeCamera() {
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        auto* camera = go->AddComponent<engine::Camera>();
        go->AddComponent<engine::BloomEffect>()->downsample = 3;
        go->AddComponent<engine::FxaaEffect>();
        go->AddComponent<engine::ColorMaskEffect>();
        return camera;
    }
};

#if NAURO_DEVELOPMENT_BUILD
// Each row is applied as console text and then read back past the options, from the store or the
// player data, so a wrong key cannot hide behind a matching getter and setter.
TEST_F(DebugOptionsTest, EveryStoredOptionReadsAndWritesItsKeyThroughTheConsole) {
    // The stored value is read through a function because it must be fetched after the assignment,
    // and as a double so that int, float and bool options fit in one table.
    struct Case {
        std::string assignment;
        std::string key;
        double expected;
        std::function<double()> stored;
    };
    // Both helpers return a reader for one key. The fallback of -7 is a value no row expects, so
    // an unwritten key cannot pass for a stored one.
    const auto f = [](const char* key) { return [key] { return static_cast<double>(Prefs::GetFloat(key, -7.0f)); }; };
    const auto i = [](const char* key) { return [key] { return static_cast<double>(Prefs::GetInt(key, -7)); }; };
    // Some rows name the category before the slash and others only the option, so both ways of
    // addressing an option are covered.
    const Case cases[] = {
        {"App/ToggleDebugCanvas=off", "Debug_ShowDebugConsole", 1, i("Debug_ShowDebugConsole")},
        {"App/DebugInfoType=2", "Debug_DebugInfoType", 2, i("Debug_DebugInfoType")},
        {"App/TargetFramerate=45", "TargetFramerate", 45, i("TargetFramerate")},
        {"App/ShowDebugTouch=off", "ShowDebugTouch", 0, i("ShowDebugTouch")},
        {"Weapons - QuorilGun/Damage=13", "QuorilGun_Damage", 13, i("QuorilGun_Damage")},
        {"TimeToOverheat=2.5", "QuorilGun_TimeToOverheat", 2.5, f("QuorilGun_TimeToOverheat")},
        {"HeatDecreaseRate=0.75", "QuorilGun_HeatDecreaseRate", 0.75, f("QuorilGun_HeatDecreaseRate")},
        {"OverHeatCooldown=1.25", "QuorilGun_OverHeatCooldown", 1.25, f("QuorilGun_OverHeatCooldown")},
        {"ChargeTimeToShootBeam=0.5", "QuorilGun_ChargeTimeToShootBeam", 0.5, f("QuorilGun_ChargeTimeToShootBeam")},
        {"PushBackForce=0.25", "QuorilGun_PushBackForce", 0.25, f("QuorilGun_PushBackForce")},
        {"ShakeFrequency=12", "QuorilGun_ShakeFrequency", 12, f("QuorilGun_ShakeFrequency")},
        {"MaxAngularShake=1.5", "QuorilGun_MaxAngularShake", 1.5, f("QuorilGun_MaxAngularShake")},
        {"MaxTranslationShake=0.125", "QuorilGun_MaxTranslationShake", 0.125, f("QuorilGun_MaxTranslationShake")},
        {"Levels/PlayerEpisodeProgress=4", "PlayerEpisodeProgress", 4,
         [] { return static_cast<double>(PlayerData::PlayerEpisodeProgress()); }},
        {"Gameplay/PlayerInvulnerable=on", "PlayerInvulnerable", 1,
         [] { return PlayerData::PlayerInvulnerable() ? 1.0 : 0.0; }},
        {"MeterIncreaseFillSpeed=3.5", "RankMeter_MeterIncreaseFillSpeed", 3.5, f("RankMeter_MeterIncreaseFillSpeed")},
        {"MeterDecreaseFillSpeed=0.5", "RankMeter_MeterDecreaseFillSpeed", 0.5, f("RankMeter_MeterDecreaseFillSpeed")},
        {"ThresholdTimeBeforeResetting=6", "RankMeter_ThresholdTimeBeforeResetting", 6,
         f("RankMeter_ThresholdTimeBeforeResetting")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        // Apply returns an empty text on success and a message otherwise, so a refused assignment
        // shows its reason in the failure output.
        EXPECT_EQ(DebugConsole::Apply(c.assignment), "");
        // This scene has no debug panel, so the row checks that nothing was stored and skips the
        // comparison; its expected value is not used.
        if (c.key == "Debug_ShowDebugConsole") {
            EXPECT_FALSE(Prefs::HasKey(c.key)) << "without a debug panel the canvas switch changes nothing";
            continue;
        }
        EXPECT_TRUE(Prefs::HasKey(c.key));
        // The fractions in the table, such as 0.125 and 2.5, are exact in binary, so a float
        // widened to double still equals the literal. A value like 0.1 would fail here.
        EXPECT_DOUBLE_EQ(c.stored(), c.expected);
    }
    // Reads come back from the store.
    const std::string print = DebugConsole::Print();
    // Looks for fragments only, so other options may be added to the listing. Two of them also pin
    // how a range without limits and the step are printed.
    for (const char* shown : {"TargetFramerate = 45", "Damage = 13", "PushBackForce = 0.25 (-inf..inf, step 0.01)",
                              "MaxTranslationShake = 0.125 (-inf..inf, step 0.001)", "PlayerEpisodeProgress = 4",
                              "PlayerInvulnerable = on", "ThresholdTimeBeforeResetting = 6"})
        EXPECT_NE(print.find(shown), std::string::npos) << shown << "\n" << print;

    // A text option may contain a space; it is stored as it is and shown in quotes.
    EXPECT_EQ(DebugConsole::Apply("Levels/CurrentEpisodePlaying=Episode 5"), "");
    EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "Episode 5");
    EXPECT_NE(DebugConsole::Print().find("CurrentEpisodePlaying = \"Episode 5\""), std::string::npos);
}

// The listing order is part of what is tested, and so is the refusal of values that can only be
// measured.
TEST_F(DebugOptionsTest, TheConsoleListsTheCategoriesInOrderAndRefusesToWriteMeasurements) {
    std::vector<std::string> categories;
    for (const auto& o : DebugOptions::Container()->Options())
        if (categories.empty() || categories.back() != o.category) categories.push_back(o.category);
    EXPECT_EQ(categories, (std::vector<std::string>{"App", "AR", "Weapons", "Weapons - QuorilGun", "Levels", "Gameplay",
                                                    "Gameplay - Rank Meter", "Optimization Debug"}));
    EXPECT_EQ(Option("Weapons - QuorilGun", "PushBackForce")->step, 0.01);
    // The refusal names the option without its category. A read-only option answers with this
    // message instead of the empty text that stands for success.
    EXPECT_EQ(DebugConsole::Apply("AR/PlayerHeight=2"), "debug option \"PlayerHeight\" is read only");
    EXPECT_EQ(DebugConsole::Apply("App/Version=9"), "debug option \"Version\" is read only");
    EXPECT_NE(DebugConsole::Print().find("Version = \"" + Application::version + "\" (read only)"), std::string::npos);
}
#else
// Without a development build, Register must leave no container behind.
TEST_F(DebugOptionsTest, AReleaseBuildHasNoBindings) { EXPECT_EQ(DebugOptions::Container(), nullptr); }
#endif

// Starts with an empty scene, where each measurement has to give its fallback, and then adds
// objects and reads again through the same options object.
TEST_F(DebugOptionsTest, MeasurementsReadTheSceneOrTheMissingValues) {
    // Heights, distances and the scanning area use -1000 because 0 and small negative numbers are
    // real results, like the puzzle height of -0.25 below. The two effect settings use -1.
    EXPECT_EQ(Options().PlayerHeight(), -1000.0f);
    EXPECT_EQ(Options().EnemyHeight(), -1000.0f);
    EXPECT_EQ(Options().PuzzleHeight(), -1000.0f);
    EXPECT_EQ(Options().TrapHeight(), -1000.0f);
    EXPECT_EQ(Options().DistanceToEnemy(), -1000.0f);
    EXPECT_EQ(Options().GroundPlaneHeight(), -1000.0f);
    EXPECT_EQ(Options().CurrentScanningArea(), -1000.0f);
    EXPECT_EQ(Options().OuterglowDownsampling(), -1.0f);
    EXPECT_EQ(Options().BloomDownsampleCount(), -1);
    EXPECT_FALSE(Options().RenderColorMask());
    EXPECT_EQ(Options().PlayerWeapon(), WeaponSelector::E_WEAPON_EQUIPPED::NONE);

    Player* player = MakePlayer(Vector3(0.0f, 1.5f, 0.0f));
    // At the same height as the player and 4 m ahead, so the distance is exactly 4.
    MakeEnemy(Vector3(0.0f, 1.5f, 4.0f));
    auto* puzzle = GameObject::Create("Puzzle")->AddComponent<Puzzle>();
    puzzle->GetTransform().SetPosition(Vector3(1.0f, -0.25f, 2.0f));
    EXPECT_EQ(Options().PlayerHeight(), 1.5f);
    EXPECT_EQ(Options().EnemyHeight(), 1.5f);
    EXPECT_FLOAT_EQ(Options().DistanceToEnemy(), 4.0f);
    EXPECT_EQ(Options().PuzzleHeight(), -0.25f);
    EXPECT_FLOAT_EQ(Options().OuterglowDownsampling(), 0.35f);

    // A destroyed object is found again.
    engine::DestroyImmediate(&player->GetGameObject());
    EXPECT_EQ(Options().PlayerHeight(), -1000.0f);
    MakePlayer(Vector3(0.0f, 0.75f, 0.0f));
    EXPECT_EQ(Options().PlayerHeight(), 0.75f);
}

TEST_F(DebugOptionsTest, GameplaySwitchesReachTheirSceneObjects) {
    Player* player = MakePlayer(Vector3(0.0f));
    // The switch has two effects, the stored setting and the player already in the scene, and both
    // are checked.
    Options().PlayerInvulnerable(true);
    EXPECT_TRUE(PlayerData::PlayerInvulnerable());
    EXPECT_TRUE(player->IsInvulnerable());
    Options().PlayerInvulnerable(false);
    EXPECT_FALSE(player->IsInvulnerable());

    Enemy* enemy = MakeEnemy(Vector3(0.0f, 0.0f, 3.0f));
    auto* puzzleObject = GameObject::Create("Puzzle");
    puzzleObject->AddComponent<Puzzle>();
    // The light sits on a child of the puzzle, so the switch has to search below the object and
    // not just on it.
    auto* puzzleLight = GameObject::Create("Sun", &puzzleObject->GetTransform())->AddComponent<engine::Light>();
    Options().EnemyAndPuzzleLights(false);
    EXPECT_FALSE(enemy->GetComponentInChildren<engine::Light>(true)->IsEnabled());
    EXPECT_FALSE(puzzleLight->IsEnabled());
    // The getter has to follow the switch in both directions, for the enemy and the puzzle
    // together.
    EXPECT_FALSE(Options().EnemyAndPuzzleLights());
    Options().EnemyAndPuzzleLights(true);
    EXPECT_TRUE(puzzleLight->IsEnabled());
    EXPECT_TRUE(Options().EnemyAndPuzzleLights());

    Options().EnemyHighlight(false);
    EXPECT_FALSE(Options().EnemyHighlight());
    // Despite its name the option writes the strength of the enemy's outline glow, the same field
    // the measurement test reads.
    Options().OuterglowDownsampling(0.8f);
    EXPECT_FLOAT_EQ(enemy->GetComponentInChildren<engine::OutlineGlowEffect>(true)->strength, 0.8f);

    int solved = 0;
    // The event is static and the handler holds a reference to a local variable, so it must be
    // removed before the test ends; a later raise would otherwise write to a variable that is
    // gone.
    const auto token = Puzzle::EventPuzzleSolved.Add([&] { ++solved; });
    Options().SkipCurrentPuzzle();
    Puzzle::EventPuzzleSolved.Remove(token);
    // Exactly one event is expected from one skip, although the puzzle in this scene was never
    // played.
    EXPECT_EQ(solved, 1);
}

TEST_F(DebugOptionsTest, ImageEffectSwitchesOnTheMainCamera) {
    engine::Camera* camera = MakeCamera();
    // A newly added effect counts as on, which makes the switch to off below a real change.
    EXPECT_TRUE(Options().CameraBloom());
    Options().CameraBloom(false);
    Options().FXAA(false);
    Options().RenderColorMask(false);
    EXPECT_FALSE(camera->GetComponent<engine::BloomEffect>()->IsEnabled());
    EXPECT_FALSE(camera->GetComponent<engine::FxaaEffect>()->IsEnabled());
    EXPECT_FALSE(Options().RenderColorMask());
    // Bloom was switched off above, and its downsample count can still be read and written.
    EXPECT_EQ(Options().BloomDownsampleCount(), 3);
    Options().BloomDownsampleCount(1);
    EXPECT_EQ(camera->GetComponent<engine::BloomEffect>()->downsample, 1);
}

// Covers both cases of the canvas switch: without a panel it stores nothing, with one it stores
// the setting and shows or hides the canvas.
TEST_F(DebugOptionsTest, TheOverlaySwitchesNeedTheirOverlays) {
    Options().ToggleDebugCanvas(false);
    EXPECT_FALSE(Prefs::HasKey("Debug_ShowDebugConsole")) << "no panel: nothing stored";

    auto* panelObject = GameObject::Create("Debug");
    // The canvas is a child of the panel object, so hiding it leaves the panel itself active to
    // switch it on again.
    auto* canvasObject = GameObject::Create("Canvas", &panelObject->GetTransform());
    auto* panel = panelObject->AddComponent<Debug_Main>();
    panel->debugCanvas = canvasObject->AddComponent<engine::ui::Canvas>();
    Options().ToggleDebugCanvas(false);
    EXPECT_FALSE(PlayerData::Debug_ShowDebugConsole());
    EXPECT_FALSE(canvasObject->IsActiveSelf());
    Options().ToggleDebugCanvas(true);
    EXPECT_TRUE(canvasObject->IsActiveSelf());

    auto* touch = GameObject::Create("Touch")->AddComponent<DebugScreenTouch>();
    Options().ShowDebugTouch(false);
    // The touch overlay is hidden by switching off its own object, unlike the panel, where only
    // the canvas goes.
    EXPECT_FALSE(touch->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(PlayerData::ShowDebugTouch());
}

// Follows one jump through to the reloaded scene and then checks just the stored episode for the
// other jumps.
TEST_F(DebugOptionsTest, EpisodeJumpsStoreTheEpisodeAndReloadTheScene) {
    Resources::SetRoot(nauro::test::TestContentRoot() + "/Framework");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    // This object is not part of the scene file, so its disappearance is the proof of a reload.
    // The scene name cannot show it, as it is Start before and after.
    GameObject::Create("MadeAtRunTime");
    // The scene's episode manager, left inactive so that it plays nothing.
    auto* managerObject = GameObject::Create("EpisodeManager");
    managerObject->SetActive(false);
    // Instance is assigned by hand so that the jump finds this manager although its object is
    // inactive.
    EpisodeManager::Instance = managerObject->AddComponent<EpisodeManager>();
    // Must be false beforehand, or the check after the jump would prove nothing.
    ASSERT_FALSE(EpisodeManager::Instance->SceneChanging());
    ASSERT_EQ(DebugConsole::Apply("SetEpisode3Fight"), "");
    EXPECT_TRUE(EpisodeManager::Instance->SceneChanging()) << "the manager lets the scene go without a fuss";
    EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "Episode Monster Orbisk");
    EXPECT_TRUE(log.Contains("Setting episode to: Episode Monster Orbisk"));
    // The jump only requests the load; the scene is replaced during the following frames, so they
    // are stepped before looking at its objects.
    StepFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_EQ(GameObject::Find("MadeAtRunTime"), nullptr) << "the scene was loaded again";
    EXPECT_NE(GameObject::Find("StartObject"), nullptr);

    // The Full jumps store the numbered episode, while the Fight and Puzzle jumps store separate
    // episodes with names of their own, so the names cannot be derived from the numbers.
    const std::pair<const char*, const char*> jumps[] = {
        {"SetEpisode0TestFight", "Episode 0 (Battle Testing)"},
        {"SetEpisode0TestShooterFight", "Episode 0 (Battle Testing - Agressive)"},
        {"SetEpisode1Full", "Episode 1"},
        {"SetEpisode2Full", "Episode 2"},
        {"SetEpisode3Full", "Episode 3"},
        {"SetEpisode4Full", "Episode 4"},
        {"SetEpisode5Full", "Episode 5"},
        {"SetEpisode6Full", "Episode 6"},
        {"SetEpisode7Full", "Episode 7"},
        {"SetEpisode1Fight", "Episode Monster Radio"},
        {"SetEpisode2Fight", "Episode Monster Gulpor"},
        {"SetEpisode4Fight", "Episode Monster Sentinel"},
        {"SetEpisode5Fight", "Episode Monster Mini-Glorbs"},
        {"SetEpisode6Fight", "Episode Monster Miner"},
        {"SetEpisode7Fight", "Episode Monster Gnarlhound"},
        {"SetEpisodeChessPuzzle", "Episode Puzzle Chess"},
        {"SetEpisodeZenerCardsPuzzle", "Episode Puzzle Zener Cards"},
        {"SetEpisodeStatuePuzzle", "Episode Puzzle Statue"},
    };
    // No frame is stepped between these jumps, so the loop checks the stored name without waiting
    // for a reload each time.
    for (const auto& [action, episode] : jumps) {
        EXPECT_EQ(DebugConsole::Apply(action), "") << action;
        EXPECT_EQ(PlayerData::CurrentEpisodeFile(), episode) << action;
    }
}

// With no manager in the scene the option logs a message and does not load the menu.
TEST_F(DebugOptionsTest, OpenMenuSceneWithoutAnEpisodeManagerSaysSo) {
    Options().OpenMenuScene();
    EXPECT_TRUE(log.Contains("Can't find 'EpisodeManager' on scene. Not loading 'Menu' scene."));
}

} // namespace
