#pragma once
// The autopilot's tower skill: it taps each dial of the containment tower until the dial's LED row lights,
// then walks up in front of the tower, presses the top button and, when the message asks for it, swipes down to
// take the pack. It reads only what shows (where the dials and the button stand, which LEDs are lit, the bottom
// message) and acts through the phone's pose, taps and swipes.
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace app {

class AutopilotTower {
public:
    AutopilotTower();
    ~AutopilotTower();
    AutopilotTower(const AutopilotTower&) = delete;
    AutopilotTower& operator=(const AutopilotTower&) = delete;

    // One frame of play while a puzzle part runs; false when no tower stands in the scene. `eye` and `look` are
    // the phone's pose, which the skill may move.
    bool Play(engine::Vector3& eye, engine::Quaternion& look);

    // Frames a dial takes to turn (1 s) and a little more.
    static constexpr int kTurnFrames = 75;
    // Metres in front of the tower where the player stands to press the button.
    static constexpr float kFrontDistance = 0.9f;

private:
    enum class Step { Dials, Approach, Button, Swipe, Done };

    Step _step = Step::Dials;
    int _waitFrames = 0;
    std::string _message; // the bottom-of-screen line as it shows
    engine::Subscriptions _subs;
};

} // namespace app
