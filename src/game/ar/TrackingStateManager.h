#pragma once
// Once the play-area centre is placed, shows "Look at the ground!" on the bottom message line when AR tracking has
// been lost for a set delay, and hides it when tracking returns.
#include "game/Prelude.h"

class TrackingStateManager : public engine::Component {
    NAURO_TYPE(TrackingStateManager, engine::Component)
public:
    static inline Event<> EventLostTracking;
    static inline Event<> EventResumedTracking;
    static constexpr const char* _LOST_TRACKING_TEXT = "Look at the ground!";

    // Seconds of game time tracking must stay lost before the message shows.
    float trackingLostEventDelay = 0.0f;

    static void Describe(engine::TypeBuilder<TrackingStateManager>& t) {
        t.Field("trackingLostEventDelay", &TrackingStateManager::trackingLostEventDelay);
        t.Method("DelayedSetNotTrackingMessage", &TrackingStateManager::DelayedSetNotTrackingMessage);
    }

    // Handler of the centre placement: from now on tracking is watched.
    void SetCenterPlaced(Vector3 position);
    // Runs by name after the delay: shows the message.
    void DelayedSetNotTrackingMessage();

    bool IsTracking() const { return _isTracking; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool _isCenterPlaced = false;
    bool _isTracking = false;
    bool _onTrackingLostCallDelay = false;
    Subscriptions _subs{this};
};
