/*
 * Feeds touches and keys to an InputManager and checks the gestures it publishes. Scripted input
 * covers the ordinary sequences, while a raw source supplies frames whose touch phases must be
 * given exactly. The fixture turns presses, releases and swipes into short texts, so a whole
 * sequence can be compared at once, and keeps the moves and pinches as records. Positions are in
 * pixels, with y growing towards the top of the screen. The last tests cover the back key and
 * switching input off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "InputTestSupport.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/EventSystem.h"
#include <cmath>

using namespace engine;
using nauro::test::PointText;
using nauro::test::RawTouchSource;
using Strings = std::vector<std::string>;

namespace {

class InputManagerTest : public nauro::test::InputHubTest {};

// Steps passed to one TouchFrame happen in the same frame, which the two-finger cases depend on.
TouchStep Down(int finger, Vector2 p) { return {finger, TouchStepKind::Down, p}; }
TouchStep Move(int finger, Vector2 p) { return {finger, TouchStepKind::Move, p}; }
TouchStep Up(int finger, Vector2 p) { return {finger, TouchStepKind::Up, p}; }

// One row of the gesture table: a script and what it has to publish. A press reads as finger and
// position, a release as previous>current position, and a swipe as direction, lift or turn, and
// start>end. Moves and pinches are only counted.
struct GestureCase {
    const char* name;
    std::function<void(ScriptedInput&)> script;
    Strings presses;
    Strings releases;
    Strings swipes;
    size_t moves;
    size_t pinches;
};

TEST_F(InputManagerTest, TouchSequencesRaiseTheirGestures) {
    const GestureCase cases[] = {
        {"tap",
         [](ScriptedInput& s) {
             s.Tap({100, 100}, 2);
         },
         {"P0 100,100"},
         {"R0 100,100>100,100"},
         {},
         0,
         0},
        {"slow drag of 49 px: under the threshold",
         [](ScriptedInput& s) {
             // 49 steps of one pixel give 49 moves. Their sum stays below 50, so there is no swipe
             // and the release is not marked as swiped.
             s.Swipe({100, 100}, {149, 100}, 49);
         },
         {"P0 100,100"},
         {"R0 149,100>149,100"},
         {},
         49,
         0},
        {"slow drag of 50 px: the threshold counts",
         [](ScriptedInput& s) {
             s.Swipe({100, 100}, {150, 100}, 50);
         },
         {"P0 100,100"},
         {"R0 150,100>150,100 swiped"},
         {"RIGHT lift 100,100>150,100"},
         50,
         0},
        {"slow drag of 300 px over a second",
         [](ScriptedInput& s) {
             // Each frame moves just 5 px, yet this is a swipe: the length is taken from the
             // landing point, and a slow finger does not rule it out.
             s.Swipe({100, 100}, {400, 100}, 60);
         },
         {"P0 100,100"},
         {"R0 400,100>400,100 swiped"},
         {"RIGHT lift 100,100>400,100"},
         60,
         0},
        {"fast swipe right",
         [](ScriptedInput& s) {
             s.Swipe({100, 500}, {400, 500}, 3);
         },
         {"P0 100,500"},
         {"R0 400,500>400,500 swiped"},
         {"RIGHT lift 100,500>400,500"},
         3,
         0},
        {"fast swipe left",
         [](ScriptedInput& s) {
             s.Swipe({400, 500}, {100, 500}, 3);
         },
         {"P0 400,500"},
         {"R0 100,500>100,500 swiped"},
         {"LEFT lift 400,500>100,500"},
         3,
         0},
        {"fast swipe up (towards the top of the screen)",
         [](ScriptedInput& s) {
             s.Swipe({500, 100}, {500, 400}, 3);
         },
         {"P0 500,100"},
         {"R0 500,400>500,400 swiped"},
         {"UP lift 500,100>500,400"},
         3,
         0},
        {"fast swipe down",
         [](ScriptedInput& s) {
             s.Swipe({500, 400}, {500, 100}, 3);
         },
         {"P0 500,400"},
         {"R0 500,100>500,100 swiped"},
         {"DOWN lift 500,400>500,100"},
         3,
         0},
        {"right 80 then up 120: a swipe at the turn and one on release",
         [](ScriptedInput& s) {
             // The finger goes 20 px a frame to the right, then 30 px a frame up. The turn is
             // noticed on the first upward move, so the second stroke starts at 180,130 and not at
             // the corner 180,100. Its swipe covers 90 of the 120 px.
             s.Stroke({{100, 100}, {180, 100}, {180, 220}}, 4);
         },
         {"P0 100,100"},
         {"R0 180,220>180,220 swiped"},
         {"RIGHT turn 100,100>180,100", "UP lift 180,130>180,220"},
         8,
         0},
        {"right 30 then up 120: the short stroke is dropped",
         [](ScriptedInput& s) {
             // The 30 px to the right are under the threshold, so the turn publishes nothing. The
             // new stroke starts after the first upward step of 40 px, at 130,140, and its 80 px
             // are enough for a swipe on release.
             s.Stroke({{100, 100}, {130, 100}, {130, 220}}, 3);
         },
         {"P0 100,100"},
         {"R0 130,220>130,220 swiped"},
         {"UP lift 130,140>130,220"},
         6,
         0},
        {"exact diagonal of (40, 40): a swipe without direction",
         [](ScriptedInput& s) {
             // The straight length counts, not the larger axis: (40, 40) is about 56.6 px long and
             // passes 50. With both axes equal neither direction wins, which gives NONE.
             s.Swipe({100, 100}, {140, 140}, 4);
         },
         {"P0 100,100"},
         {"R0 140,140>140,140 swiped"},
         {"NONE lift 100,100>140,140"},
         4,
         0},
        {"exact diagonal of (30, 30): too short",
         [](ScriptedInput& s) {
             // (30, 30) is about 42.4 px long, which is under 50.
             s.Swipe({100, 100}, {130, 130}, 3);
         },
         {"P0 100,100"},
         {"R0 130,130>130,130"},
         {},
         3,
         0},
        {"two-finger pinch out",
         [](ScriptedInput& s) {
             // The fingers start 100 px to either side of x = 540, at 440 and 640, and end at 340
             // and 740. The releases differ in their previous position: finger 0 has its latest
             // one, while finger 1 still has its landing point 640, because the pinch does not
             // store its new place.
             s.Pinch({540, 960}, 200, 400, 4);
         },
         {"P0 440,960", "P1 640,960"},
         {"R0 340,960>340,960", "R1 640,960>740,960"},
         {},
         0,
         4},
        {"two-finger pinch in",
         [](ScriptedInput& s) {
             s.Pinch({540, 960}, 400, 200, 4);
         },
         {"P0 340,960", "P1 740,960"},
         {"R0 440,960>440,960", "R1 740,960>640,960"},
         {},
         0,
         4},
        {"second finger lifted in the frame the first moves in a pinch: its release still arrives",
         [](ScriptedInput& s) {
             // Finger 1 is still listed in the frame in which it lifts, so finger 0's move makes
             // one pinch. Its release must come out of that same frame, ahead of finger 0's.
             s.TouchFrame({Down(0, {100, 100})})
                 .TouchFrame({Down(1, {300, 100})})
                 .TouchFrame({Move(0, {120, 100}), Up(1, {300, 100})})
                 .TouchFrame({Up(0, {120, 100})});
         },
         {"P0 100,100", "P1 300,100"},
         {"R1 300,100>300,100", "R0 120,100>120,100"},
         {},
         0,
         1},
        {"first finger lifted while the second moves: a move, no pinch",
         [](ScriptedInput& s) {
             // With finger 0 lifting, the 20 px of finger 1 are an ordinary move. A move does
             // store the new position, so this release has 320 on both sides, unlike the one after
             // a pinch.
             s.TouchFrame({Down(0, {100, 100})})
                 .TouchFrame({Down(1, {300, 100})})
                 .TouchFrame({Up(0, {100, 100}), Move(1, {320, 100})})
                 .TouchFrame({Up(1, {320, 100})});
         },
         {"P0 100,100", "P1 300,100"},
         {"R0 100,100>100,100", "R1 320,100>320,100"},
         {},
         1,
         0},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one hub and one set of records, so what the row before left behind has to
        // go first.
        ClearRecords();
        c.script(Script());
        PlayScript();
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(releases, c.releases);
        EXPECT_EQ(swipes, c.swipes);
        EXPECT_EQ(moves.size(), c.moves);
        EXPECT_EQ(pinches.size(), c.pinches);
        // Every finger that went down came up exactly once.
        std::map<char, int> balance;
        // The second character is the finger's number. This holds while the rows use fingers 0 to
        // 9.
        for (const std::string& p : presses)
            ++balance[p[1]];
        for (const std::string& r : releases)
            --balance[r[1]];
        // A lost release leaves a count above zero, and a release without a press one below zero.
        for (const auto& [finger, count] : balance)
            EXPECT_EQ(count, 0) << "finger " << finger;
    }
}

TEST_F(InputManagerTest, APinchCarriesBothFingersAndTheDistanceFromTheSecondLanding) {
    // The landing points are 300 px apart in x and 400 px in y, so 500 px in all. Finger 0 then
    // moves and the true distance falls to about 472 px, but InitAbsDistance has to stay at 500.
    Script().TouchFrame({Down(0, {100, 100})}).TouchFrame({Down(1, {400, 500})}).TouchFrame({Move(0, {150, 100})});
    PlayScript();
    ASSERT_EQ(pinches.size(), 1u);
    const PinchData& p = pinches[0];
    EXPECT_EQ(p.FingerID0(), 0);
    EXPECT_EQ(p.FingerID1(), 1);
    EXPECT_EQ(p.PreviousPos0(), Vector2(100, 100));
    EXPECT_EQ(p.CurrentPos0(), Vector2(150, 100));
    EXPECT_EQ(p.PreviousPos1(), Vector2(400, 500));
    EXPECT_EQ(p.CurrentPos1(), Vector2(400, 500));
    EXPECT_FLOAT_EQ(p.InitAbsDistance(), 500.0f);
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(swipes.empty());
}

TEST_F(InputManagerTest, AZeroMoveEndsTheFrameButLiftedFingersStillRelease) {
    auto raw = std::make_unique<RawTouchSource>();
    // The source itself is moved into Input on the next line; this reference is how the test can
    // still fill its frames.
    RawTouchSource& source = *raw;
    Input::SetSource(std::move(raw));
    auto touch = [](int id, Vector2 p, TouchPhase phase) { return Touch{id, p, Vector2(0.0f), 0.0f, 1, phase}; };
    source.frames = {
        {touch(0, {100, 100}, TouchPhase::Began)},
        {touch(0, {100, 100}, TouchPhase::Stationary), touch(1, {300, 100}, TouchPhase::Began)},
        {touch(0, {100, 100}, TouchPhase::Stationary), touch(1, {300, 100}, TouchPhase::Stationary),
         touch(2, {500, 100}, TouchPhase::Began)},
        // Finger 0 reports a move without moving: fingers 1 and 2 are not processed, but 2 lifts.
        {touch(0, {100, 100}, TouchPhase::Moved), touch(1, {350, 100}, TouchPhase::Moved),
         touch(2, {500, 100}, TouchPhase::Ended)},
        {touch(0, {100, 100}, TouchPhase::Ended), touch(1, {350, 100}, TouchPhase::Ended)},
    };
    // One step more than there are frames, so the last lift is followed by a frame without new
    // input.
    StepFrames(6);
    EXPECT_EQ(presses, (Strings{"P0 100,100", "P1 300,100", "P2 500,100"}));
    EXPECT_TRUE(moves.empty()) << "finger 1's move came after the zero move";
    // Finger 1 still shows 300 as its previous position, since its move to 350 fell in the stopped
    // frame and was not stored. Finger 2 comes first because it lifted a frame before the others.
    EXPECT_EQ(releases, (Strings{"R2 500,100>500,100", "R0 100,100>100,100", "R1 300,100>350,100"}));
}

TEST_F(InputManagerTest, AFingerLandingInAStoppedFrameStillGetsItsPress) {
    auto raw = std::make_unique<RawTouchSource>();
    RawTouchSource& source = *raw;
    Input::SetSource(std::move(raw));
    auto touch = [](int id, Vector2 p, TouchPhase phase) { return Touch{id, p, Vector2(0.0f), 0.0f, 1, phase}; };
    source.frames = {
        {touch(0, {100, 100}, TouchPhase::Began), touch(1, {300, 100}, TouchPhase::Began)},
        // Finger 0's zero move stops the frame, in which finger 1 lifts and finger 2 lands.
        {touch(0, {100, 100}, TouchPhase::Moved), touch(1, {300, 100}, TouchPhase::Ended),
         touch(2, {500, 200}, TouchPhase::Began)},
        {touch(0, {100, 100}, TouchPhase::Stationary), touch(2, {520, 260}, TouchPhase::Moved)},
        {touch(0, {100, 100}, TouchPhase::Ended), touch(2, {520, 260}, TouchPhase::Ended)},
    };
    StepFrames(5);
    // Finger 2's press and the start of its move both have the landing point 500,200, and not
    // 520,260, where it is a frame later. Finger 1's release arrives although its lift fell in the
    // stopped frame.
    EXPECT_EQ(presses, (Strings{"P0 100,100", "P1 300,100", "P2 500,200"}));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].FingerID(), 2);
    EXPECT_EQ(PointText(moves[0].PreviousPos()), "500,200");
    EXPECT_EQ(releases, (Strings{"R1 300,100>300,100", "R0 100,100>100,100", "R2 520,260>520,260"}));
}

TEST_F(InputManagerTest, AMoveRightAfterATurnCarriesZeroTimeAndInfiniteSpeed) {
    Script().Stroke({{100, 100}, {180, 100}, {180, 220}}, 4);
    PlayScript();
    ASSERT_EQ(moves.size(), 8u);
    // Moves 0 to 3 go right, so move 4 is the first one up. The turn restarts the clock in this
    // same frame, and 30 px over zero seconds is an infinite speed, which users of Speed() have to
    // expect.
    const MoveData& turn = moves[4];
    EXPECT_EQ(turn.PreviousPos(), Vector2(180, 100));
    EXPECT_EQ(turn.Distance(), Vector2(0, 30));
    EXPECT_EQ(turn.DeltaTime(), 0.0f);
    EXPECT_TRUE(std::isinf(turn.Speed()));
    EXPECT_GT(moves[3].DeltaTime(), 0.0f);
    ASSERT_EQ(swipeRecords.size(), 2u);
    EXPECT_TRUE(swipeRecords[0].OnMoving());
    EXPECT_EQ(swipeRecords[0].Distance(), Vector2(80, 0));
    // From the landing to the frame the turn was seen in.
    EXPECT_NEAR(swipeRecords[0].DeltaTime(), 5 * nauro::test::kFrameStep, 1e-4f);
    EXPECT_TRUE(swipeRecords[1].OnRelease());
    EXPECT_EQ(swipeRecords[1].Distance(), Vector2(0, 90));
}

TEST_F(InputManagerTest, TheBackKeyReachesOnlyTheNewestHandler) {
    std::vector<std::string> calls;
    // The event is static and outlives the test, while the lambdas refer to the local calls. The
    // tokens are kept so that both handlers can be removed before it ends.
    const EventToken first = InputManager::EventAndroidBack.Add([&] { calls.push_back("first"); });
    const EventToken second = InputManager::EventAndroidBack.Add([&] { calls.push_back("second"); });
    Script().PressKey(KeyCode::Escape);
    PlayScript();
    EXPECT_EQ(calls, (Strings{"second"}));
    // Removing the newest handler hands the key back to the one added before it.
    InputManager::EventAndroidBack.Remove(second);
    Script().PressKey(KeyCode::Escape);
    PlayScript();
    EXPECT_EQ(calls, (Strings{"second", "first"}));
    InputManager::EventAndroidBack.Remove(first);
    Script().PressKey(KeyCode::Escape);
    PlayScript();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(InputManagerTest, DisabledInputRaisesNothingAndHidesTheEventSystem) {
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<ui::EventSystem>();
    // The hub made before the event system found none; a hub made now finds it, and becomes the instance.
    DestroyImmediate(&hub->GetGameObject());
    // The fixture's pointer dangles after the destruction above, so it has to take the new hub.
    hub = GameObject::Create("Input")->AddComponent<InputManager>();
    EXPECT_EQ(InputManager::Instance(), hub);

    Transform* disablerTransform = hub->GetTransform().Find("InputDisabler");
    ASSERT_NE(disablerTransform, nullptr);
    GameObject* disabler = &disablerTransform->GetGameObject();
    EXPECT_EQ(disabler->GetTransform().GetPosition(), Vector3(0, 0, -10));
    // The box exists from the start but stays off while input is enabled.
    auto* box = disabler->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vector2(1000, 1000));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_TRUE(hub->InputEnabled());

    // With an argument InputEnabled sets the state, and without one it reads it.
    hub->InputEnabled(false);
    EXPECT_FALSE(hub->InputEnabled());
    EXPECT_FALSE(events->IsActiveSelf());
    Script().Tap({10, 10});
    PlayScript();
    EXPECT_TRUE(presses.empty());

    hub->InputEnabler(true);
    EXPECT_TRUE(events->IsActiveSelf());
    Script().Tap({10, 10});
    PlayScript();
    // The count is one, so the tap made while input was off was dropped and not kept for later.
    EXPECT_EQ(presses.size(), 1u);
}

} // namespace
