// The tower puzzle from its content template: the dials' start draw and quarter turns, the cells' LED rows,
// the top button locked and unlocked, the volume in front, the laser wall, the swipe, the pack and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/prefs/Prefs.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/framework/MessageSystem.h"
#include "game/input/InputManager.h"
#include "game/media/AudioCaller.h"
#include "game/player/Player.h"
#include "game/player/WeaponSelector.h"
#include "game/puzzles/Puzzle.h"
#include "game/puzzles/tower/LedIndicator.h"
#include "game/puzzles/tower/TowerPuzzle.h"
#include "game/puzzles/tower/TowerPuzzleCell.h"
#include "game/puzzles/tower/TowerPuzzleDial.h"
#include "game/saves/PlayerData.h"
#include "support/EngineTest.h"

namespace {

using PartType = EpisodePart::PartType;
using State = TowerPuzzle::E_PUZZLE_STATE;
using NauroAR::Utilities::LedIndicator;

// Runs the whole tower puzzle from its template against a small stage of camera, player and
// indicators. Tests act through dial taps, the top button, swipes and raised episode events, then
// read the tower's state, the log and two records kept by the fixture: the puzzle events as
// strings and the latest bottom message. The usual path is OpenTower, SolveDials, player in front,
// top button, downward swipe, and each step is refused until the one before it is done. OpenTower
// empties the event list, so later checks see only what the test itself caused.
class TowerPuzzleTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        device::Prefs::UseInMemory();
        GameObject* cam = GameObject::Create("Camera");
        // PlacePlayer moves Camera::Main() together with the player, so a camera with this tag has
        // to exist before the first placing below.
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
        GameObject* playerObject = GameObject::Create("Player");
        player = playerObject->AddComponent<Player>();
        GameObject* body = GameObject::Create("PlayerCollider");
        body->GetTransform().SetParent(&playerObject->GetTransform(), false);
        auto* rb = body->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body goes only where PlacePlayer puts it and does not
        // fall while frames are stepped. Its collider is what the volume in front of the tower can
        // notice.
        rb->isKinematic = true;
        rb->useGravity = false;
        body->AddComponent<engine::SphereCollider>()->radius = 0.25f;
        PlacePlayer(Vector3(0.0f, 1.6f, -0.5f));
        tower = MakeTower();
        subs.Add(Puzzle::EventStartedSubepisode,
                 [this](EpisodeStructure* s) { events.push_back("subepisode " + (s ? s->name : std::string())); });
        subs.Add(Puzzle::EventPuzzleSolved, [this] { events.push_back("solved"); });
        subs.Add(Puzzle::EventPuzzleComplete, [this](int) { events.push_back("complete"); });
        subs.Add(Puzzle::EventPuzzleShowInfoButton, [this] { events.push_back("info"); });
        subs.Add(Puzzle::EventPuzzleTutorialClosed, [this] { events.push_back("tutorialClosed"); });
        // Only the latest text is kept, so an empty string later on means that the message was
        // taken down.
        subs.Add(MessageSystem::EventSetScreenBottomMessage, [this](const std::string& m) { message = m; });
    }
    void TearDown() override {
        // The handlers capture this fixture, while the events are static and outlive it. They have
        // to be removed before the fixture goes, or a later raise would call into a dead object.
        subs.Clear();
        EngineTest::TearDown();
    }

    TowerPuzzle* MakeTower() {
        const auto* tmpl = Resources::Load<Template>("Templates/Puzzles/TowerPuzzle");
        // EXPECT is used because a gtest ASSERT can only stand in a function that returns void.
        EXPECT_NE(tmpl, nullptr);
        GameObject* go = engine::Instantiate(*tmpl, Vector3(0.0f), engine::QuaternionIdentity);
        return go ? go->GetComponent<TowerPuzzle>() : nullptr;
    }
    void PlacePlayer(const Vector3& p) {
        player->GetTransform().SetPosition(p);
        engine::Camera::Main()->GetTransform().SetPosition(p);
    }
    std::vector<TowerPuzzleDial*> Dials() const {
        return tower->GetGameObject().GetComponentsInChildren<TowerPuzzleDial>(true);
    }
    TowerPuzzleCell* Cell(const char* name) const {
        return tower->GetTransform()
            .Find(std::string("Cells/") + name)
            ->GetGameObject()
            .GetComponent<TowerPuzzleCell>();
    }
    // True only when every LED of the row is active, and also for an empty row. A false result
    // therefore means that at least one LED is dark, not that all are.
    static bool Lit(const std::vector<Ref<LedIndicator>>& row) {
        bool all = true;
        for (const auto& led : row)
            all = all && led->GetGameObject().IsActiveSelf();
        return all;
    }
    static float Turn(const TowerPuzzleDial& d) { return d.rotator->GetLocalEulerAngles().z; }
    // Listeners get a pointer to a local, good only while Raise runs. The name is the only field
    // filled in, and the tower tells sub-episodes apart by it.
    void EndSubEpisode(const std::string& name) {
        EpisodeStructure ended;
        ended.name = name;
        EpisodeManager::EventSubEpisodeEnded.Raise(&ended);
    }
    // Activates the tower, steps back, lets its animation start the sub-episode and ends it as the flow would.
    void OpenTower() {
        tower->GetGameObject().SetActive(true);
        StepFrames(2);
        PlacePlayer(Vector3(0.0f, 1.6f, -2.0f));
        // A failed ASSERT here leaves only this helper; the calling test runs on with the tower
        // unopened.
        ASSERT_TRUE(StepUntilEvent("subepisode Tower Intro", 6.0f));
        // Dials answer only once a sub-episode has ended and a Puzzle part is running. The Menu
        // part comes first so that the end of the intro opens the dials and the Puzzle part then
        // lets taps through.
        EpisodeManager::EventStartedEpisodePart.Raise(0, PartType::Menu);
        EndSubEpisode("Tower Intro");
        EpisodeManager::EventStartedEpisodePart.Raise(1, PartType::Puzzle);
        events.clear();
    }
    bool StepUntilEvent(const std::string& e, float seconds) {
        // Time is counted at 60 frames a second, so 6 seconds are 360 steps. The list is searched
        // before each step and once after the last, so an event already recorded costs no frame
        // and one raised in the final frame still counts. An old entry also satisfies the search,
        // so clear the list first when waiting for a repeat.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (std::find(events.begin(), events.end(), e) != events.end()) return true;
            StepFrames(1);
        }
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    void TapUntilRight(TowerPuzzleDial& dial) {
        // One of four quarter positions is right, so three taps are enough from any wrong start
        // and a dial already right is not touched. The 65 frames let each turn finish; a tap
        // during a turn would be refused and wasted.
        for (int i = 0; i < 4 && !dial.IsUnlocked(); ++i) {
            dial.DialButtonPressed();
            StepFrames(65);
        }
        ASSERT_TRUE(dial.IsUnlocked());
    }
    void SolveDials() {
        for (TowerPuzzleDial* dial : Dials())
            TapUntilRight(*dial);
    }

    Player* player = nullptr;
    TowerPuzzle* tower = nullptr;
    engine::Subscriptions subs;
    std::vector<std::string> events;
    std::string message;
};

TEST_F(TowerPuzzleTest, NoDialStartsAtItsAuthoredAngle) {
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        TowerPuzzle* t = MakeTower();
        t->GetGameObject().SetActive(true);
        for (TowerPuzzleDial* dial : t->GetGameObject().GetComponentsInChildren<TowerPuzzleDial>(true)) {
            EXPECT_FALSE(dial->IsUnlocked()) << "seed " << seed << " " << dial->GetGameObject().name;
            const float z = Turn(*dial);
            // The half degree keeps rounding away from the wrap of fmod. An angle of 269.998 gives
            // 270.498, which leaves 0.498 and passes, while without the shift it would leave
            // 89.998 and look far off.
            EXPECT_NEAR(std::fmod(z + 0.5f, 90.0f), 0.5f, 0.01f) << "a quarter turn: " << z;
        }
        // Each seed's tower is removed at once, so that forty of them do not pile up listening to
        // the same static events.
        engine::DestroyImmediate(&t->GetGameObject());
    }
}

TEST_F(TowerPuzzleTest, EachTapTurnsAQuarterAndTheDialIsRightAtExactlyOneOfFour) {
    OpenTower();
    TowerPuzzleDial& dial = *Cell("Cell1")->leftPuzzleDial;
    const float start = Turn(dial);
    int right = 0;
    for (int tap = 1; tap <= 4; ++tap) {
        dial.DialButtonPressed();
        StepFrames(30); // mid-turn: a second tap raises the locked event but does not turn
        dial.DialButtonPressed();
        EXPECT_TRUE(log.Contains("Dial still rotating! Can't rotate again yet."));
        StepFrames(35);
        // fmod keeps the sign of its first argument, so 720 is added to keep the difference
        // positive. From a start of 270 the first tap ends at 0: 0 - 270 + 720 = 450, which leaves
        // 90, as expected for one tap.
        EXPECT_NEAR(std::fmod(Turn(dial) - start + 720.0f, 360.0f), std::fmod(90.0f * tap, 360.0f), 0.01f);
        if (dial.IsUnlocked()) ++right;
    }
    // Counted only at rest, after each full turn. Two hits would mean that the dial accepts a
    // wrong quarter, none that the authored angle is out of reach.
    EXPECT_EQ(right, 1);
    EXPECT_NEAR(std::fmod(Turn(dial) - start + 360.0f, 360.0f), 0.0f, 0.01f); // four taps: where it started
}

// Two conditions have to hold together for a tap to count. Each is first tried without the other,
// then the last tap has both.
TEST_F(TowerPuzzleTest, TapsBeforeTheDialsAreOpenDoNothing) {
    tower->GetGameObject().SetActive(true);
    StepFrames(2);
    TowerPuzzleDial& dial = *Dials().front();
    const float start = Turn(dial);
    EpisodeManager::EventStartedEpisodePart.Raise(1, PartType::Puzzle);
    dial.DialButtonPressed(); // not yet CanInteractWith: the sub-episode has not ended
    EpisodeManager::EventStartedEpisodePart.Raise(0, PartType::Menu);
    EndSubEpisode("Tower Intro"); // the dials open, but a Menu part is running
    dial.DialButtonPressed();
    // Longer than a full turn, so a tap wrongly accepted would have moved the dial by now.
    StepFrames(70);
    EXPECT_FLOAT_EQ(Turn(dial), start);
    EXPECT_FALSE(log.Contains("DialButtonPressed!"));
    EpisodeManager::EventStartedEpisodePart.Raise(1, PartType::Puzzle);
    dial.DialButtonPressed();
    // The text stops at "Cell" without a number, so it matches whichever cell the first dial
    // belongs to.
    EXPECT_TRUE(log.Contains("DialButtonPressed!: " + dial.GetGameObject().name + " Tower cell: Cell"));
}

// Which dials of a cell are right, and which LED rows show.
struct LedCase {
    bool left, right;
};
// The tower fixture is not itself parameterised, so the parameter comes in through the interface
// as a second base.
class TowerLeds : public TowerPuzzleTest, public ::testing::WithParamInterface<LedCase> {};

TEST_P(TowerLeds, FollowTheDials) {
    const LedCase c = GetParam();
    OpenTower();
    TowerPuzzleCell& cell = *Cell("Cell2");
    // Dials always start wrong, so the false cases need no action: leaving the dial alone is
    // enough.
    if (c.left) TapUntilRight(*cell.leftPuzzleDial);
    if (c.right) TapUntilRight(*cell.rightPuzzleDial);
    EXPECT_EQ(Lit(cell.leftLedIndicators), c.left);
    EXPECT_EQ(Lit(cell.rightLedIndicators), c.right);
    EXPECT_EQ(Lit(cell.backLedIndicators), c.left && c.right);
    // Front LEDs carry effects: always shown, green when lit and red when not; 0 follows the right dial.
    auto effectColor = [&](int i) {
        // The front row holds the LED type that has an effect, reached here through references to
        // the base type. This cast would be wrong for an LED without one.
        const auto* led = static_cast<const NauroAR::Utilities::LedIndicatorAndEffect*>(
            cell.frontLedIndicators[static_cast<size_t>(i)].Get());
        EXPECT_TRUE(led->GetGameObject().IsActiveSelf());
        return led->effect->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetColor();
    };
    const Color green(0.0f, 1.0f, 0.0f, 1.0f), red(1.0f, 0.0f, 0.0f, 1.0f);
    // The front pair is crossed against the dials. With left right and right wrong, LED 0 is red
    // and LED 1 is green.
    EXPECT_EQ(effectColor(0), c.right ? green : red);
    EXPECT_EQ(effectColor(1), c.left ? green : red);
    // The dials of Cell1 were never tapped, so a lit back row there would mean that one cell's
    // dials drive another's LEDs.
    EXPECT_FALSE(Lit(Cell("Cell1")->backLedIndicators));
}

INSTANTIATE_TEST_SUITE_P(Cells, TowerLeds,
                         ::testing::Values(LedCase{false, false}, LedCase{true, false}, LedCase{false, true},
                                           LedCase{true, true}));

TEST_F(TowerPuzzleTest, TurningARightDialAwayDimsTheBackRowAndItsFrontLed) {
    OpenTower();
    TowerPuzzleCell& cell = *Cell("Cell1");
    TapUntilRight(*cell.leftPuzzleDial);
    TapUntilRight(*cell.rightPuzzleDial);
    ASSERT_TRUE(Lit(cell.backLedIndicators));
    // Only one quarter position is right, so a single tap is sure to turn the dial away. The tower
    // still has wrong dials elsewhere, which is why the tap is accepted.
    cell.rightPuzzleDial->DialButtonPressed();
    StepFrames(65);
    EXPECT_FALSE(Lit(cell.backLedIndicators));
    EXPECT_FALSE(Lit(cell.rightLedIndicators));
    EXPECT_TRUE(Lit(cell.leftLedIndicators));
}

TEST_F(TowerPuzzleTest, OnlyEveryDialRightUnlocksTheTopButtonAndTheVolumeInFront) {
    OpenTower();
    std::vector<State> states;
    subs.Add(TowerPuzzle::EventPuzzleStateChanged, [&](State s) { states.push_back(s); });
    std::vector<TowerPuzzleDial*> dials = Dials();
    // Stops before the last dial, so that after each of these the puzzle has to be still locked.
    // Writing i + 1 on the left avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < dials.size(); ++i) {
        TapUntilRight(*dials[i]);
        EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_NOT_COMPLETE_YET);
        EXPECT_TRUE(tower->lockIconLocked->IsActiveSelf());
        EXPECT_FALSE(tower->playerInFrontOfTowerPuzzleTrigger->IsEnabled());
    }
    TapUntilRight(*dials.back());
    EXPECT_TRUE(log.Contains("Puzzle Complete! Unlocking top button!"));
    EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_COMPLETED_NEEDS_PLAYER_TO_GET_IN_FRONT_OF_IT);
    // The listeners must have been told the same state that the getter returns.
    EXPECT_EQ(states.back(), State::PUZZLE_COMPLETED_NEEDS_PLAYER_TO_GET_IN_FRONT_OF_IT);
    EXPECT_FALSE(tower->lockIconLocked->IsActiveSelf());
    EXPECT_TRUE(tower->lockIconUnlocked->IsActiveSelf());
    EXPECT_TRUE(tower->playerInFrontOfTowerPuzzleTrigger->IsEnabled());
    EXPECT_TRUE(tower->GetGameObject().GetComponent<engine::Animator>()->GetBool("IsUnlocked"));
    // Every dial right: taps are refused, so a right dial cannot be turned away.
    const float z = Turn(*dials.front());
    dials.front()->DialButtonPressed();
    StepFrames(65);
    EXPECT_FLOAT_EQ(Turn(*dials.front()), z);
}

TEST_F(TowerPuzzleTest, TheLockedButtonBeepsAndBlinksThreeTimesAndAPressRestartsIt) {
    OpenTower();
    int blinks = 0;
    bool was = false;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const bool on = tower->blinkEffect->IsActiveSelf();
            // Counts the change from off to on, so a blink lasting several frames is one. The
            // previous value lives outside the lambda, so a blink running across two watches is
            // not counted twice.
            if (on && !was) ++blinks;
            was = on;
            StepFrames(1);
        }
    };
    tower->ButtonPressed_TopUnlockButton();
    watch(20); // one blink, then the pause before the second
    tower->ButtonPressed_TopUnlockButton();
    watch(90);
    // The first press shows one blink before it is cut off, and the second runs its full three. A
    // press that was ignored would give 3 in all, and one that left the first run going would add
    // that run's remaining blinks.
    EXPECT_EQ(blinks, 1 + 3);
    EXPECT_FALSE(tower->blinkEffect->IsActiveSelf());
    EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_NOT_COMPLETE_YET);
}

TEST_F(TowerPuzzleTest, FromInFrontTheButtonOpensTheWallAndOnlyADownwardSwipeTakesThePack) {
    OpenTower();
    SolveDials();
    // OpenTower left the player 2 m back, outside the volume, so the press is refused and the
    // state stays as it was.
    tower->ButtonPressed_TopUnlockButton(); // not in front yet
    EXPECT_TRUE(log.Contains("Player NOT in front of TowerPuzzle!"));
    EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_COMPLETED_NEEDS_PLAYER_TO_GET_IN_FRONT_OF_IT);
    // Walk into the volume in front of the tower.
    PlacePlayer(Vector3(0.0f, 1.0f, -0.9f));
    // The overlap is found while frames are stepped, not at the moment the player is placed.
    StepFrames(3);
    EXPECT_TRUE(log.Contains("Player in front of Tower Puzzle!"));
    EXPECT_TRUE(tower->PlayerInFrontOfTowerPuzzle());
    tower->ButtonPressed_TopUnlockButton();
    tower->ButtonPressed_TopUnlockButton(); // twice: the message again, still one retrieval
    EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_COMPLETED_UNLOCKED_LASERS_WALL);
    EXPECT_EQ(message, "Swipe down to retrieve the\nQuoril Pack");
    EXPECT_TRUE(tower->IsLasersWallOpen());
    for (EDIRECTION sideways : {EDIRECTION::LEFT, EDIRECTION::RIGHT, EDIRECTION::UP})
        InputManager::EventSwipe.Raise(SwipeData(sideways, {}, {}, {}, 0.1f, true));
    EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_COMPLETED_UNLOCKED_LASERS_WALL);
    InputManager::EventSwipe.Raise(SwipeData(EDIRECTION::DOWN, {}, {}, {}, 0.1f, true));
    EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_COMPLETED_ANIMATING_RETRIEVING_WEAPON);
    EXPECT_EQ(message, "");
    // The retrieval is already running, so this swipe must not begin another; the count of solved
    // events below would show it.
    InputManager::EventSwipe.Raise(SwipeData(EDIRECTION::DOWN, {}, {}, {}, 0.1f, true));
    ASSERT_TRUE(StepUntilEvent("solved", 4.0f));
    // One more second, so that a second solved event arriving late would still be counted.
    StepFrames(60);
    EXPECT_EQ(std::count(events.begin(), events.end(), "solved"), 1);
    // Solved and complete are separate events, and taking the pack raises only the first.
    EXPECT_EQ(std::count(events.begin(), events.end(), "complete"), 0);
    EXPECT_TRUE(PlayerData::QuorilGunUnlocked());
    EXPECT_FALSE(tower->quorilPackFull->IsActiveSelf());
    EXPECT_TRUE(tower->GetGameObject().IsActiveSelf()); // the tower stays until the next battle
}

TEST_F(TowerPuzzleTest, AfterThePackIsTakenTheButtonAndLaterSubEpisodesChangeNothing) {
    OpenTower();
    SolveDials();
    // Set directly, which skips the walk into the volume and its physics steps.
    tower->PlayerInFrontOfTowerPuzzle(true);
    tower->ButtonPressed_TopUnlockButton();
    InputManager::EventSwipe.Raise(SwipeData(EDIRECTION::DOWN, {}, {}, {}, 0.1f, true));
    ASSERT_TRUE(StepUntilEvent("solved", 4.0f));
    events.clear();
    tower->ButtonPressed_TopUnlockButton();
    EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_COMPLETED_ANIMATING_RETRIEVING_WEAPON);
    EXPECT_EQ(message, "");
    // Before the pack is taken, the end of an ordinary sub-episode brings up the info button.
    // Afterwards it has to raise nothing, while the tutorial's end is still reported.
    EndSubEpisode("Some Insert");
    EXPECT_TRUE(events.empty()) << "no info button after the part";
    EndSubEpisode("Tutorial Tower");
    EXPECT_EQ(events, std::vector<std::string>{"tutorialClosed"});
}

TEST_F(TowerPuzzleTest, ADisabledTowerHearsNoSwipe) {
    OpenTower();
    SolveDials();
    tower->PlayerInFrontOfTowerPuzzle(true);
    tower->ButtonPressed_TopUnlockButton();
    // Without a listener at this point the checks below would pass for the wrong reason.
    ASSERT_TRUE(InputManager::EventSwipe.HasListeners());
    tower->GetGameObject().SetActive(false); // e.g. left for the menu while the message shows
    InputManager::EventSwipe.Raise(SwipeData(EDIRECTION::DOWN, {}, {}, {}, 0.1f, true));
    EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_COMPLETED_UNLOCKED_LASERS_WALL);
    // The swipe event is static and outlives the tower, so a handler left behind would be called
    // on a destroyed object by the next raise.
    engine::DestroyImmediate(&tower->GetGameObject());
    InputManager::EventSwipe.Raise(SwipeData(EDIRECTION::DOWN, {}, {}, {}, 0.1f, true)); // nothing left to call
}

TEST_F(TowerPuzzleTest, TheTutorialsEndOnlyReportsItWhileAnotherSubEpisodeOpensTheDials) {
    OpenTower();
    // OpenTower has already opened the dials, so they are closed again to show which sub-episode
    // end opens them.
    tower->CanInteractWith(false);
    EndSubEpisode("Tutorial Tower");
    EXPECT_EQ(events, std::vector<std::string>{"tutorialClosed"});
    EXPECT_FALSE(tower->CanInteractWith());
    EndSubEpisode("Another");
    // The list was not cleared in between, so it holds both events in order. A single "info" also
    // shows that the tutorial's end did not raise one.
    EXPECT_EQ(events, (std::vector<std::string>{"tutorialClosed", "info"}));
    EXPECT_TRUE(tower->CanInteractWith());
    EXPECT_TRUE(tower->laserWallsAudioContainer->IsActiveSelf());
}

TEST_F(TowerPuzzleTest, ThePartWithIndexEightEquipsTheBeamWeaponButASubEpisodesEighthPartDoesNot) {
    GameObject::Create("Rack")->AddComponent<WeaponSelector>();
    OpenTower();
    EpisodeManager* flow = GameObject::Create("Flow")->AddComponent<EpisodeManager>();
    EpisodeStructure insert;
    insert.name = "Insert";
    // Nine parts, so that index 8 is a real part of the sub-episode.
    insert.EpisodeParts.resize(9);
    flow->StartSubEpisode(&insert);
    EpisodeManager::EventStartedEpisodePart.Raise(8, PartType::Video);
    EXPECT_TRUE(log.Contains("TowerPuzzle.HandleNewEpisodePart: 8 part: Video"));
    // The tower heard the part, as the log line above shows, but index 8 counts only in the main
    // episode.
    EXPECT_FALSE(log.Contains("Player Equipping Weapon: QUORIL_GUN"));
    // Eight calls lead from part 0 to part 8 and the ninth leaves the sub-episode. The depth has
    // to be back at 0, as the raise that follows is the same as the one before and differs only in
    // that.
    for (int i = 0; i < 9; ++i)
        flow->NextEpisodePart();
    ASSERT_EQ(flow->SubEpisodeDepth(), 0);
    EpisodeManager::EventStartedEpisodePart.Raise(8, PartType::Video);
    EXPECT_TRUE(log.Contains("Player Equipping Weapon: QUORIL_GUN"));
}

TEST_F(TowerPuzzleTest, TheGreenButtonSoundsOnlyBetweenCompletionAndTheOpenWall) {
    OpenTower();
    // Returns the names of the clips now playing and then stops every source, so each call reports
    // only what began since the last one. Without the stop, an earlier clip could still be running
    // and appear in the next check.
    auto sounding = [this] {
        std::vector<std::string> clips;
        for (const auto& source : tower->audioCaller->AudioSources())
            if (source && source->IsPlaying() && source->GetClip()) clips.push_back(source->GetClip()->name);
        for (const auto& source : tower->audioCaller->AudioSources())
            if (source) source->Stop();
        return clips;
    };
    auto* animator = tower->GetGameObject().GetComponent<engine::Animator>();
    tower->PlayerInFrontOfTowerPuzzle(true); // dials not all right yet
    EXPECT_TRUE(sounding().empty());
    // The animator follows the player's position even while the dials are wrong; only the sound
    // waits for completion.
    EXPECT_TRUE(animator->GetBool("IsPlayerInFront"));
    SolveDials();
    tower->PlayerInFrontOfTowerPuzzle(false);
    EXPECT_EQ(sounding(), std::vector<std::string>{"TowerButtonOff"});
    tower->PlayerInFrontOfTowerPuzzle(true);
    EXPECT_EQ(sounding(), std::vector<std::string>{"TowerButtonOn"});
    tower->ButtonPressed_TopUnlockButton();
    // Stepping away after the wall has opened is silent, yet the animator's flag still has to
    // drop.
    tower->PlayerInFrontOfTowerPuzzle(false); // the wall is open
    EXPECT_TRUE(sounding().empty());
    EXPECT_FALSE(animator->GetBool("IsPlayerInFront"));
}

TEST_F(TowerPuzzleTest, ABattlePartSinksTheTowerAndTurnsItOff) {
    OpenTower();
    // The opening went through in spite of this log line, so not finding the gun does not hold the
    // tower back.
    EXPECT_TRUE(log.Contains("QuorilGun NOT Found!"));
    // No dial has been solved here: a battle puts the tower away whatever its progress, and the
    // state it reaches is a completed one all the same.
    EpisodeManager::EventStartedEpisodePart.Raise(3, PartType::Battle);
    EXPECT_TRUE(log.Contains("TowerPuzzle.HandleNewEpisodePart: 3 part: Battle"));
    // The sinking does not begin at once. Half a second after the part starts the state is still
    // unchanged, and by 70 frames it has switched.
    StepFrames(30);
    EXPECT_NE(tower->PuzzleState(), State::PUZZLE_COMPLETED_ANIMATING_BACK_TO_GROUND);
    StepFrames(40);
    EXPECT_EQ(tower->PuzzleState(), State::PUZZLE_COMPLETED_ANIMATING_BACK_TO_GROUND);
    StepFrames(60 * 3);
    EXPECT_FALSE(tower->GetGameObject().IsActiveSelf());
}

} // namespace
