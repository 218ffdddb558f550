#pragma once
// The autopilot's sidestep: it watches the shots it can see fly (where each one stands, frame to frame) and,
// when one is headed for the phone, steps across its line, then drifts back to where it stood to fight.
#include <vector>

#include "engine/math/Types.h"

namespace app {

class AutopilotDodge {
public:
    // Metres of a sidestep and the frames it takes; how close a shot may pass, and how soon it must arrive, to be
    // stepped away from.
    static constexpr float kStepDistance = 0.8f;
    static constexpr int kStepFrames = 12;
    static constexpr float kDangerRadius = 0.6f;
    static constexpr float kReactSeconds = 1.0f;

    // Forgets the shots seen and the sidesteps made (a new battle).
    void Reset();
    // Moves `eye`, the phone's position, for this frame; true when it moved.
    bool Step(engine::Vector3& eye);
    int Sidesteps() const { return _sidesteps; }

private:
    struct Seen {
        int id = 0;
        engine::Vector3 position{0.0f};
        bool current = false;
    };

    std::vector<Seen> _seen;
    // How far the sidesteps have taken the player from where he stood.
    engine::Vector3 _displaced{0.0f};
    engine::Vector3 _stepTo{0.0f};
    int _stepFramesLeft = 0;
    int _sidesteps = 0;
};

} // namespace app
