/*
 * Plays scripted touches, keys, clicks and device poses through the engine and checks what Input
 * reports frame by frame. A test queues steps on the shared ScriptedInput and then steps frames;
 * the script advances as frames run, so the assertions after a StepFrames describe exactly that
 * frame. Frame counts therefore matter: a tap, key or click held for n frames is released on frame
 * n + 1.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class InputTest : public nauro::test::EngineTest {
protected:
    ScriptedInput& Script() { return Input::Scripted(); }

    // One line per frame: touches (id, phase, position, delta) and the mouse button 0 state.
    std::string Record(int frames) {
        // Plain text lets two runs be compared with one string equality. A frame without touches
        // still gets its mouse digits, such as m000 when button 0 is idle.
        std::ostringstream out;
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            for (const Touch& t : Input::Touches())
                out << t.fingerId << ":" << static_cast<int>(t.phase) << "@" << t.position.x << "," << t.position.y
                    << "d" << t.deltaPosition.x << "," << t.deltaPosition.y << " ";
            out << "m" << Input::GetMouseButton(0) << Input::GetMouseButtonDown(0) << Input::GetMouseButtonUp(0)
                << "\n";
        }
        return out.str();
    }
};

TEST_F(InputTest, TapBeginsThenEndsAndDrivesMouseButtonZero) {
    // Held for two frames: down on frame 1, resting on frame 2, lifted on frame 3, gone on frame
    // 4.
    Script().Tap({540, 960}, 2);
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(540, 960));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(540, 960));

    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    StepFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Script().IsIdle());
}

TEST_F(InputTest, SwipeMovesEvenlyWithDeltas) {
    // Five frames in all: down at y 100, three moves of (400 - 100) / 3 = 100 each, and the lift
    // at 400.
    Script().Swipe({100, 100}, {100, 400}, 3);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    for (int i = 1; i <= 3; ++i) {
        StepFrames(1);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(t.position.y, 100.0f + 100.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(t.deltaPosition.y, 100.0f);
        EXPECT_NEAR(t.deltaTime, nauro::test::kFrameStep, 1e-6f);
    }
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 400));
}

TEST_F(InputTest, SameScriptGivesSameTouchesFrameByFrame) {
    auto play = [this] {
        Script().Tap({10, 20}).Stroke({{0, 0}, {80, 0}, {80, 120}}, 4).Pinch({500, 500}, 100, 300, 3);
        // PendingFrames is read once, before any frame runs; the extra frame records the state
        // after the script has played out.
        return Record(Script().PendingFrames() + 1);
    };
    const std::string first = play();
    // The engine is dropped and set up again so that nothing from the first play carries over into
    // the second.
    engine.reset();
    SetUp();
    EXPECT_EQ(play(), first);
    // Each segment of the stroke takes four moves, so the 120-unit rise goes 30 per frame and its
    // last move reaches 80,120 with delta 0,30.
    EXPECT_NE(first.find("0:1@80,120d0,30"), std::string::npos) << first; // the turn upwards is a move
}

TEST_F(InputTest, PinchHoldsTwoFingersAndOnlyTheFirstDrivesTheMouse) {
    // Frame 1 shows the starting gap of 100, two moves widen it to 300, and both fingers lift on
    // frame 4.
    Script().Pinch({540, 960}, 100, 300, 2);
    StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x - Input::GetTouch(0).position.x, 100.0f);
    StepFrames(2);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x - Input::GetTouch(0).position.x, 300.0f);
    EXPECT_EQ(Input::MousePosition(), Input::GetTouch(0).position);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(7).fingerId, 0); // out of range: a default touch
}

TEST_F(InputTest, KeysAndMouseClicksGoDownHoldAndUp) {
    // The key is held for two frames and goes up on frame 3. Click's last argument is the button,
    // not a duration: button 1 goes down on frame 1 and up on frame 2.
    Script().PressKey(KeyCode::Escape, 2).Click({30, 40}, 1);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::F5));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(30, 40));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButton(5)); // no such button
}

TEST_F(InputTest, TracksPlaySideBySideAndWaitLinesThemUp) {
    // Wait first lines the tracks up with the longest one, the tap (down on frames 1 to 3, up on
    // 4), then adds an empty frame. F5 therefore goes down on frame 6, not right after F8.
    Script().Tap({1, 1}, 3).PressKey(KeyCode::F8).Wait(1).PressKey(KeyCode::F5);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F8)); // keys start with the tap, not after it
    StepFrames(4);                               // tap ends on frame 4, then one empty frame
    EXPECT_FALSE(Input::GetKey(KeyCode::F5));
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F5));
}

TEST_F(InputTest, CameraMovesReportTheDevicePoseEvenly) {
    EXPECT_FALSE(Input::GetDevicePose().has_value()); // no source: no pose
    // The starting pose takes frame 1 and the four moves take frames 2 to 5. Frame 3 is halfway: x
    // = 2 * 2/4 = 1 and yaw = 90 * 2/4 = 45.
    Script().SetCameraPose({0, 1.5f, 0}, QuaternionIdentity).MoveCamera({2, 1.5f, 0}, Euler(0, 90, 0), 4);
    StepFrames(1);
    ASSERT_TRUE(Input::GetDevicePose().has_value());
    EXPECT_EQ(Input::GetDevicePose()->position, Vector3(0, 1.5f, 0));
    StepFrames(2);
    EXPECT_NEAR(Input::GetDevicePose()->position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(QuaternionAngle(Input::GetDevicePose()->rotation, Euler(0, 45, 0)), 0.0f, 0.05f);
    StepFrames(5);
    EXPECT_NEAR(Input::GetDevicePose()->position.x, 2.0f, 1e-5f); // holds after the move
}

TEST_F(InputTest, GyroscopeAttitudeReadsOnlyWhileEnabled) {
    const Quaternion turned = Euler(10, 20, 30);
    Script().SetAttitude(turned).Wait(1);
    StepFrames(1);
    EXPECT_EQ(Input::Gyro().Attitude(), QuaternionIdentity);
    Input::Gyro().enabled = true;
    Input::GetCompass().enabled = false;
    StepFrames(1);
    EXPECT_NEAR(QuaternionAngle(Input::Gyro().Attitude(), turned), 0.0f, 1e-3f);
}

TEST_F(InputTest, ClearLiftsWhatIsStillDown) {
    Script().Tap({5, 5}, 10).PressKey(KeyCode::UpArrow, 10);
    StepFrames(2);
    // Both holds still had frames to go. Clear drops them but spends the next frame on the
    // releases, so whoever tracks the touch or key sees it end; the tap queued afterwards begins
    // one frame later.
    Script().Clear();
    Script().Tap({9, 9});
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::UpArrow));
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(9, 9));
}

TEST_F(InputTest, MovingAFingerThatIsNotDownIsAWarning) {
    // A move needs a finger that is already down; this one creates no touch and leaves a warning
    // naming the finger.
    Script().TouchFrame({{3, TouchStepKind::Move, {1, 1}}});
    StepFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "finger 3 moves without being down"));
}

} // namespace
