#pragma once
// The AR session: while it is enabled the simulated world tracks, moves the camera and finds planes. Its state
// and not-tracking reason are the current engine's (one session runs at a time).
#include "engine/ar/ARTypes.h"
#include "engine/ar/SimulatedRoom.h"
#include "engine/core/GameObject.h"

namespace engine::ar {

class ARSession : public Component {
    NAURO_TYPE(ARSession, Component)
public:
    // The room the simulated world stands for, given to it when the session starts and it has none yet.
    SimulatedRoom* simulatedRoom = nullptr;

    static void Describe(TypeBuilder<ARSession>& t) {
        t.Field("simulatedRoom", &ARSession::simulatedRoom);
        t.Method("Reset", &ARSession::Reset);
    }

    static ARSessionState GetState();
    // None while tracking (and while no session runs).
    static NotTrackingReason GetNotTrackingReason();
    static TrackingState GetTrackingState();

    // Restarts tracking: every plane is removed at the next update and the room must be scanned again.
    void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine::ar
