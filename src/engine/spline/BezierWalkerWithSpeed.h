#pragma once
// Walks its object along a spline at a speed in world units per second. The per-frame step is Execute; a game
// class can replace the frame driving (override Update) and call Execute itself.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/spline/BezierSpline.h"

namespace engine {

enum class TravelMode { Once = 0, Loop = 1, PingPong = 2 };

class BezierWalkerWithSpeed : public Component {
    NAURO_TYPE(BezierWalkerWithSpeed, Component)
public:
    Ref<BezierSpline> spline;
    TravelMode travelMode = TravelMode::Once;
    float speed = 5.0f; // world units per second along the curve
    // Normalised distance from either end within which the walk counts as arrived.
    float endTolerance = 0.0f;
    // How fast the heading blends towards the curve's direction, per second.
    float rotationLerpModifier = 10.0f;
    bool lookForward = true;
    // Fires once each time an end is reached (once per pass when looping).
    CallbackList onPathCompleted;
    static void Describe(TypeBuilder<BezierWalkerWithSpeed>& t);

    float NormalizedT() const { return _normalizedT; }
    void SetNormalizedT(float t) { _normalizedT = t; }
    bool MovingForward() const { return _isGoingForward; }
    void SetMovingForward(bool forward) { _isGoingForward = forward; }

    // One step of `deltaTime` seconds.
    virtual void Execute(float deltaTime);

protected:
    void Update() override;

    float _normalizedT = 0.0f;
    bool _isGoingForward = true;
    bool _completedAtEnd = false;
    bool _completedAtStart = false;
};

} // namespace engine
