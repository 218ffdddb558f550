/*
 * Checks the records that carry gestures and the processor that turns mouse and keys into them.
 * The record tests build each record by hand and compare its distances, speeds and world values
 * with worked numbers. World values need a main camera, which has to exist before the record is
 * made. The InputPC tests switch the hub off, step frames and call ProcessInput themselves, and
 * the gestures reach the same lists that the fixture fills for touches.
 */
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "engine/render/Camera.h"
#include "game/input/InputPC.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

class InputRecordsTest : public nauro::test::EngineTest {
protected:
    // An orthographic main camera at (1, 2, -10): 10 world units over the screen's 1920 pixels.
    Camera& MakeCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->GetTransform().SetPosition({1, 2, -10});
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        // This is half the height of the view: 5 units above the centre and 5 below make the 10.
        camera->orthographicSize = 5.0f;
        return *camera;
    }
};

TEST_F(InputRecordsTest, ScreenValuesAndTheirDerivedFields) {
    // (30, 40) is 50 px long, and 50 px in 0.5 s is a speed of 100. The last argument tells a
    // release from a turn made while moving.
    const SwipeData moving(EDIRECTION::UP, {0, 0}, {30, 40}, {30, 40}, 0.5f, false);
    EXPECT_TRUE(moving.OnMoving());
    EXPECT_FALSE(moving.OnRelease());
    EXPECT_FLOAT_EQ(moving.Speed(), 100.0f);
    const SwipeData lifted(EDIRECTION::UP, {0, 0}, {30, 40}, {30, 40}, 0.5f, true);
    EXPECT_FALSE(lifted.OnMoving());

    const MoveData move(3, {10, 10}, {13, 14}, 7.0f);
    EXPECT_EQ(move.Distance(), Vector2(3, 4));
    EXPECT_FLOAT_EQ(move.Speed(), 5.0f / 7.0f);

    // The points are grouped by time and not by finger: first both previous ones, then both
    // current ones. Speed is the current distance over the time, 500 / 0.25 = 2000, and not the
    // change in distance. The initial distance of 123 is passed through as given.
    const PinchData pinch(0, 1, {0, 0}, {10, 0}, {100, 100}, {400, 500}, 0.25f, 123.0f);
    EXPECT_EQ(pinch.CurrentDistance(), Vector2(300, 400));
    EXPECT_EQ(pinch.PreviousDistance(), Vector2(10, 0));
    EXPECT_FLOAT_EQ(pinch.CurrentAbsDistance(), 500.0f);
    EXPECT_FLOAT_EQ(pinch.InitAbsDistance(), 123.0f);
    EXPECT_FLOAT_EQ(pinch.Speed(), 2000.0f);

    const ReleaseData release(2, {1, 2}, {3, 4}, true);
    EXPECT_EQ(release.PreviousPos(), Vector2(1, 2));
    EXPECT_EQ(release.CurrentPos(), Vector2(3, 4));
    EXPECT_TRUE(release.Swipped());
    // No camera: world values read as zero.
    EXPECT_EQ(release.CurrentWorldPos(), Vector2(0.0f));
}

TEST_F(InputRecordsTest, WorldValuesComeFromTheMainCameraWhenTheRecordIsMade) {
    MakeCamera();
    const float unitsPerPixel = 10.0f / 1920.0f;
    // This is the middle of a 1080 by 1920 screen, so it falls on the camera's own x and y.
    const PressData centre(0, {540, 960});
    EXPECT_NEAR(centre.CurrentWorldPos().x, 1.0f, 1e-4f);
    EXPECT_NEAR(centre.CurrentWorldPos().y, 2.0f, 1e-4f);
    const PressData corner(0, {1080, 1920});
    EXPECT_NEAR(corner.CurrentWorldPos().x, 1.0f + 540 * unitsPerPixel, 1e-4f);
    EXPECT_NEAR(corner.CurrentWorldPos().y, 2.0f + 5.0f, 1e-4f);

    // A screen difference becomes a world difference, wherever the camera stands.
    const SwipeData swipe(EDIRECTION::RIGHT, {540, 960}, {1080, 960}, {540, 0}, 0.5f, true);
    EXPECT_NEAR(swipe.DistanceWorld().x, 540 * unitsPerPixel, 1e-4f);
    EXPECT_NEAR(swipe.DistanceWorld().y, 0.0f, 1e-4f);
    EXPECT_NEAR(swipe.EndPosWorld().x, 1.0f + 540 * unitsPerPixel, 1e-4f);
    // 540 px are 2.8125 units, and in half a second that is 5.625 units a second.
    EXPECT_NEAR(swipe.SpeedWorld(), 540 * unitsPerPixel / 0.5f, 1e-3f);
}

class InputPCTest : public nauro::test::InputHubTest {
protected:
    // The frame is stepped first, so that ProcessInput reads the input of that frame, once for
    // each.
    void Process(int frames) {
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            pc.ProcessInput();
        }
    }
    InputPC pc;
};

TEST_F(InputPCTest, ArrowKeysSwipeAndTheMouseDragsAsFinger9999) {
    hub->InputEnabler(false); // only the mouse processor reads input here
    // The arrow key gives a lone swipe of length 1 from the origin, without press or release. The
    // drag of four 25 px steps gives the full set.
    Script().PressKey(KeyCode::UpArrow).Wait().Swipe({100, 100}, {200, 100}, 4);
    Process(Script().PendingFrames() + 1);
    EXPECT_EQ(swipes, (Strings{"UP lift 0,0>0,1", "RIGHT lift 100,100>200,100"}));
    EXPECT_EQ(presses, (Strings{"P9999 100,100"}));
    EXPECT_EQ(releases, (Strings{"R9999 200,100>200,100 swiped"}));
    EXPECT_EQ(moves.size(), 4u);
    EXPECT_TRUE(pinches.empty());
}

TEST_F(InputPCTest, PressingThePinchKeyWhileDraggingPinchesAroundWhereTheButtonWentDown) {
    hub->InputEnabler(false);
    Script().TouchFrame({{0, TouchStepKind::Down, {300, 300}}}).Wait();
    // The key must stay down through all four moves below, or some of them would arrive as moves
    // and not as pinches.
    Script().PressKey(KeyCode::F5, 8);
    for (float x : {310.0f, 320.0f, 330.0f, 340.0f})
        Script().TouchFrame({{0, TouchStepKind::Move, {x, 300}}});
    Script().TouchFrame({{0, TouchStepKind::Up, {340, 300}}});
    Process(Script().PendingFrames() + 1);
    ASSERT_EQ(pinches.size(), 4u);
    EXPECT_EQ(pinches[0].FingerID0(), 9999);
    EXPECT_EQ(pinches[0].FingerID1(), 9998);
    // The first step from 300 to 310 sets the initial distance. Finger 9999 then rests where the
    // button went down, while 9998 follows the mouse.
    EXPECT_FLOAT_EQ(pinches[0].InitAbsDistance(), 10.0f);
    EXPECT_EQ(pinches[3].CurrentPos0(), Vector2(300, 300));
    EXPECT_EQ(pinches[3].PreviousPos1(), Vector2(330, 300));
    EXPECT_EQ(pinches[3].CurrentPos1(), Vector2(340, 300));
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(releases.size(), 1u);
}

} // namespace
