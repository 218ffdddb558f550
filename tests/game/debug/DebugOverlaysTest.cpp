/*
 * Checks the developer aids in small scenes built in code: the info panel, the touch marker, the
 * version label, the fast-forward key and the two loggers. A test sets the static settings first,
 * adds the components, steps whole frames and then reads back public state or the captured log.
 * Order matters, because settings are picked up when a component starts, and scripted touches and
 * keys only take effect as frames are stepped. The fixture holds the panel-building helpers and
 * puts back the statics that would otherwise reach the next test.
 */
#include <gtest/gtest.h>

#include "device/prefs/Prefs.h"
#include "engine/physics/PrimitiveColliders.h"
#include "game/ar/ARObjectSpawner.h"
#include "game/debug/DebugScreenTouch.h"
#include "game/debug/Debug_Main.h"
#include "game/debug/DeveloperTools.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/puzzles/Puzzle.h"
#include "support/EngineTest.h"

namespace {

using engine::ui::Text;
using E = PlayerData::E_DEBUG_INFO;

// Holds the scene builders for the panel and the enemy. Prefs are switched to memory after the
// base set-up, so settings written by one test do not go through the device's store.
class DebugOverlaysTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
    }
    // The build flag and the time scale are statics that outlive a test, so they are put back here
    // even when an expectation failed. A time scale left at 0 would leave the next test paused.
    void TearDown() override {
        Application::isDevelopmentBuild = true;
        Time::timeScale = 1.0f;
        EngineTest::TearDown();
    }

    // The panel with one label object per field, under a canvas.
    Debug_Main* MakePanel() {
        auto* go = GameObject::Create("DebugMain");
        // The object stays inactive while its fields are filled, so that activation at the end
        // finds the canvas and the labels already assigned.
        go->SetActive(false);
        auto* panel = go->AddComponent<Debug_Main>();
        auto* canvas = GameObject::Create("Canvas", &go->GetTransform());
        panel->debugCanvas = canvas->AddComponent<engine::ui::Canvas>();
        // Labels hands out pointers to the panel's own fields, so writing through the pointer
        // wires the panel itself.
        for (auto& [name, field] : Labels(*panel))
            *field = GameObject::Create(name, &canvas->GetTransform())->AddComponent<Text>();
        go->SetActive(true);
        return panel;
    }
    // The order here is the order in which Shown lists the names, and the expected strings below
    // rely on it. A label missing from this list would be neither created by MakePanel nor seen by
    // Shown.
    static std::vector<std::pair<std::string, Ref<Text>*>> Labels(Debug_Main& p) {
        return {{"scanningArea", &p.scanningArea},
                {"groundPlaneHeight", &p.groundPlaneHeight},
                {"playerHeight", &p.playerHeight},
                {"playerWorldPos", &p.playerWorldPos},
                {"enemyHeight", &p.enemyHeight},
                {"enemyWorldPos", &p.enemyWorldPos},
                {"distanceToEnemy", &p.distanceToEnemy},
                {"puzzleHeight", &p.puzzleHeight},
                {"puzzleWinTrigger", &p.puzzleWinTrigger},
                {"trapHeight", &p.trapHeight},
                {"shadowsPlaneHeight", &p.shadowsPlaneHeight},
                {"arSessionOriginHeight", &p.arSessionOriginHeight},
                {"arSessionNotTrackingReason", &p.arSessionNotTrackingReason}};
    }
    // The labels shown; the win-trigger label is the frame's own business and left out.
    static std::string Shown(Debug_Main& p) {
        // Looks at a label's own active flag and not at its parents, so the result stays
        // meaningful when the canvas above it is hidden.
        std::string shown;
        for (auto& [name, field] : Labels(p))
            if (name != "puzzleWinTrigger" && (*field)->GetGameObject().IsActiveSelf())
                shown += (shown.empty() ? "" : " ") + name;
        return shown;
    }
    // The position is set before activation, so the enemy never wakes at the origin.
    Enemy* MakeEnemy(const Vector3& at) {
        auto* go = GameObject::Create("Ghost");
        go->SetActive(false);
        go->GetTransform().SetPosition(at);
        auto* enemy = go->AddComponent<Enemy>();
        go->SetActive(true);
        return enemy;
    }
};

TEST_F(DebugOverlaysTest, AReleaseBuildKeepsNoneOfThePanelTheMarkerTheLabelOrTheKey) {
    // Must come before the components are added, since they are expected to act on the flag from
    // their creation on.
    Application::isDevelopmentBuild = false;
    auto* panel = GameObject::Create("Panel")->AddComponent<Debug_Main>();
    auto* touch = GameObject::Create("Touch")->AddComponent<DebugScreenTouch>();
    EXPECT_EQ(Debug_Main::Instance.Get(), panel) << "the instances are still set in that frame";
    EXPECT_EQ(DebugScreenTouch::Instance.Get(), touch);
    auto* versionObject = GameObject::Create("Version");
    versionObject->AddComponent<VersionDisplay>();
    GameObject::Create("FastForward")->AddComponent<TimeIsPrecious>();
    // Removal is not immediate: the instances checked above are still there, and only the stepped
    // frames clear them away.
    StepFrames(2);
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
    EXPECT_EQ(GameObject::Find("Touch"), nullptr);
    EXPECT_EQ(versionObject->GetComponent<VersionDisplay>(), nullptr) << "the label removes only itself";
    EXPECT_NE(GameObject::Find("Version"), nullptr);
    EXPECT_EQ(GameObject::Find("FastForward"), nullptr);
}

TEST_F(DebugOverlaysTest, EachInfoTypeShowsItsLabels) {
    Debug_Main* panel = MakePanel();
    // ALL is not the union of the other types: it leaves out playerHeight and enemyHeight, which
    // appear only under TRACKING and ENEMIES.
    const std::pair<E, std::string> cases[] = {
        {E::ALL, "scanningArea groundPlaneHeight playerWorldPos enemyWorldPos distanceToEnemy puzzleHeight trapHeight "
                 "shadowsPlaneHeight arSessionOriginHeight arSessionNotTrackingReason"},
        {E::TRACKING, "playerHeight shadowsPlaneHeight arSessionNotTrackingReason"},
        {E::ENEMIES, "playerWorldPos enemyHeight enemyWorldPos distanceToEnemy"},
        {E::PUZZLES, "playerWorldPos puzzleHeight"},
    };
    // One panel goes through the cases in turn, so a switch must also hide what the previous type
    // showed. No frame is stepped, which keeps the empty scene from hiding the object labels.
    for (const auto& [type, shown] : cases) {
        panel->SetDebugInfoType(type);
        EXPECT_EQ(panel->DebugInfoType(), type);
        EXPECT_EQ(Shown(*panel), shown);
        EXPECT_TRUE(panel->puzzleWinTrigger->GetGameObject().IsActiveSelf()) << "the type leaves it alone";
    }
}

TEST_F(DebugOverlaysTest, TheStoredSettingsApplyAtStartAndTheSceneDecidesTheObjectLabels) {
    // Stored before the panel exists, because the panel reads these settings at its start.
    PlayerData::Debug_ShowDebugConsole(false);
    PlayerData::Debug_DebugInfoType(E::PUZZLES);
    auto* playerObject = GameObject::Create("Player");
    playerObject->GetTransform().SetPosition(Vector3(0.5f, 1.25f, -2.0f));
    GameObject::Create("Body", &playerObject->GetTransform())->AddComponent<engine::SphereCollider>();
    playerObject->AddComponent<Player>();
    Debug_Main* panel = MakePanel();
    StepFrames(1);
    EXPECT_FALSE(panel->debugCanvas->GetGameObject().IsActiveSelf());
    EXPECT_EQ(panel->DebugInfoType(), E::PUZZLES);
    // PUZZLES alone would also show puzzleHeight, but the frame hides it while the scene has no
    // puzzle.
    EXPECT_EQ(Shown(*panel), "playerWorldPos") << "no puzzle, no enemy, no trap";
    EXPECT_FALSE(panel->puzzleWinTrigger->GetGameObject().IsActiveSelf()) << "no statue puzzle";
    EXPECT_EQ(panel->playerWorldPos->GetText(), "PlayerWorldPos: (0.50, 1.25, -2.00)");
    EXPECT_EQ(panel->arSessionNotTrackingReason->GetText(), "NotTrackingReason: <color=green>");
    EXPECT_EQ(panel->scanningArea->GetText(), "ScanningArea: -1000.00/-1000");

    // The enemy differs from the player only in z, so the distance is 1.0 - (-2.0) = 3.
    MakeEnemy(Vector3(0.5f, 1.25f, 1.0f));
    GameObject::Create("Puzzle")->AddComponent<Puzzle>();
    StepFrames(1);
    // Only the position and distance labels come with the enemy; enemyHeight stays hidden under
    // PUZZLES.
    EXPECT_EQ(Shown(*panel), "playerWorldPos enemyWorldPos distanceToEnemy puzzleHeight")
        << "an enemy shows its labels whatever the type";
    EXPECT_EQ(panel->enemyWorldPos->GetText(), "EnemyWorldPos: (0.50, 1.25, 1.00)");
    EXPECT_EQ(panel->distanceToEnemy->GetText(), "DistanceToEnemy: 3");
    EXPECT_EQ(panel->puzzleHeight->GetText(), "PuzzleHeight: 0");

    PlayerData::Debug_DebugInfoType(E::ALL);
    EXPECT_EQ(panel->DebugInfoType(), E::PUZZLES) << "a later change waits for the next start";
}

TEST_F(DebugOverlaysTest, TheTouchMarkerFollowsTheFingerAndFades) {
    auto* go = GameObject::Create("Touch");
    auto* touch = go->AddComponent<DebugScreenTouch>();
    touch->touchImage = GameObject::Create("Marker", &go->GetTransform())->AddComponent<engine::ui::Image>();
    // Starts as translucent red, so the later comparison shows that a touch replaces the whole
    // colour and not just the alpha.
    touch->touchImage->SetColor(Color(1.0f, 0.0f, 0.0f, 0.25f));
    Script().Tap(Vector2(300.0f, 700.0f), 3);
    // Two of the three touched frames, so the finger is still down for the checks that follow.
    StepFrames(2);
    EXPECT_EQ(touch->Alpha(), 1.0f);
    EXPECT_EQ(touch->touchImage->GetTransform().GetPosition(), Vector3(300.0f, 700.0f, 0.0f));
    EXPECT_EQ(touch->touchImage->GetColor(), Color(1.0f));
    StepFrames(2); // lifted
    StepFrames(6);
    // Ten frames have been stepped and the finger was down for three, which leaves seven fading at
    // 5 per second: 1 - 5 * 7 / 60 is about 0.417.
    EXPECT_NEAR(touch->Alpha(), 1.0f - 5.0f * 7.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(touch->touchImage->GetAlpha(), touch->Alpha(), 1e-6f);
    EXPECT_EQ(go->GetTransform().GetParent(), nullptr);
}

TEST_F(DebugOverlaysTest, TheTouchMarkerStaysOffWhenTheSettingSaysSo) {
    PlayerData::ShowDebugTouch(false);
    auto* touch = GameObject::Create("Touch")->AddComponent<DebugScreenTouch>();
    StepFrames(1);
    // The object is switched off and not destroyed, so the pointer can still be read here.
    EXPECT_FALSE(touch->GetGameObject().IsActiveSelf());
}

TEST_F(DebugOverlaysTest, TheVersionLabelIsDrawnInTheCorner) {
    Application::version = "2.7.1";
    auto* label = GameObject::Create("Version")->AddComponent<VersionDisplay>();
    StepFrames(1);
    const VersionDisplay::Label& drawn = label->Drawn();
    EXPECT_EQ(drawn.text, "v2.7.1");
    EXPECT_EQ(drawn.x, 40.0f);
    // The vertical place is counted back from the screen height, so the expectation holds at
    // whatever resolution is set.
    EXPECT_EQ(drawn.y, Screen::height - 100.0f);
    EXPECT_EQ(drawn.width, 100.0f);
    EXPECT_EQ(drawn.height, 20.0f);
    EXPECT_EQ(drawn.fontSize, 40);
    EXPECT_TRUE(drawn.bold);
    // The fixture does not restore the version. A failed EXPECT does not leave the test, so this
    // line still runs.
    Application::version = "0.1";
}

TEST_F(DebugOverlaysTest, HoldingTheKeyFastForwardsAndAPauseStaysAPause) {
    GameObject::Create("FastForward")->AddComponent<TimeIsPrecious>();
    // The key is down for three frames: after two it is still held, and three more take the test
    // past its release.
    Script().PressKey(engine::KeyCode::F8, 3);
    StepFrames(2);
    EXPECT_EQ(Time::timeScale, 8.0f);
    StepFrames(3);
    EXPECT_EQ(Time::timeScale, 1.0f);

    Time::timeScale = 0.0f; // paused before the key goes down
    Script().PressKey(engine::KeyCode::F8, 3);
    StepFrames(2);
    EXPECT_EQ(Time::timeScale, 0.0f);
    StepFrames(3);
    EXPECT_EQ(Time::timeScale, 0.0f) << "releasing the key does not resume a paused game";

    // Pausing in the middle of a hold: the four frames after the pause cover both the rest of the
    // hold and the release. Neither may write 8 or 1 over the 0.
    Time::timeScale = 1.0f;
    Script().PressKey(engine::KeyCode::F8, 4);
    StepFrames(2);
    Time::timeScale = 0.0f; // paused while held
    StepFrames(4);
    EXPECT_EQ(Time::timeScale, 0.0f);
}

TEST_F(DebugOverlaysTest, TheVarLoggerWatchesValuesAndKeepsTheLastFourLines) {
    auto* go = GameObject::Create("VarLogger");
    go->SetActive(false);
    auto* logger = go->AddComponent<VarLogger>();
    logger->realtimeText = GameObject::Create("Realtime")->AddComponent<Text>();
    logger->printText = GameObject::Create("Printed")->AddComponent<Text>();
    // Leftover text from the scene, which activation has to clear.
    logger->printText->SetText("stale");
    go->SetActive(true);
    EXPECT_EQ(VarLogger::Instance(), logger);
    EXPECT_EQ(logger->printText->GetText(), "");

    int frames = 0;
    logger->RegisterVar("hp", [] { return std::string("3"); });
    logger->RegisterVar("frames", [&] { return std::to_string(++frames); });
    logger->RegisterVar("hp", [] { return std::string("second"); });
    // A name may be registered twice; unregistering takes away the earlier entry and leaves the
    // second one watched.
    logger->UnregisterVar("hp");
    StepFrames(1);
    // The getter ran once for the one frame, hence 1. Entries are joined without a separator.
    EXPECT_EQ(logger->realtimeText->GetText(), "frames: 1hp: second");

    for (int i = 1; i <= 6; ++i)
        logger->PrintLine("line " + std::to_string(i));
    // Six lines were printed and the oldest two dropped, while the numbering carries on from the
    // total printed.
    EXPECT_EQ(logger->printText->GetText(), "3. line 3\n4. line 4\n5. line 5\n6. line 6\n");

    logger->PrintLine("a\nb\nc");
    logger->PrintLine("after");
    // The limit counts line feeds, not calls. The first text takes three lines and "after" the
    // fourth, so the older lines are gone.
    EXPECT_EQ(logger->printText->GetText(), "7. a\nb\nc\n8. after\n")
        << "a text with line feeds of its own never stops the printing";
    logger->PrintLine("again");
    // One more line pushes out only "7. a", so an entry can be cut in its middle.
    EXPECT_EQ(logger->printText->GetText(), "b\nc\n8. after\n9. again\n");
}

TEST_F(DebugOverlaysTest, TheLifecycleLoggerNamesEachStep) {
    auto* go = GameObject::Create("Crate");
    go->AddComponent<WhoMessinWithMaObj>();
    // Start is logged only once a frame has run; the other steps come from adding, deactivating
    // and destroying.
    StepFrames(1);
    go->SetActive(false);
    engine::DestroyImmediate(go);
    const char* steps[] = {"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"};
    for (const char* step : steps)
        EXPECT_TRUE(log.Contains(std::string("<color=cyan>GO: Crate") + step + "()! </color>")) << step;
}

TEST_F(DebugOverlaysTest, PlacingStartsBeforeTheFirstFrame) {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<ARObjectSpawner>();
    auto* starter = GameObject::Create("Starter")->AddComponent<DebugStartPlacing>();
    // Assigned after the component was added, so the starter can use the spawner only when the
    // frame is stepped.
    starter->arObjectSpawner = spawner;
    EXPECT_FALSE(spawner->IsPlacing());
    StepFrames(1);
    EXPECT_TRUE(spawner->IsPlacing());
}

} // namespace
