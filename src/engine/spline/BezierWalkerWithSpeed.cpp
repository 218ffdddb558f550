/*
 * Moves an object along a spline each frame and handles arrival at either end. The signed step
 * goes to MoveAlongSpline, which advances the shared _normalizedT and may leave it outside 0 to 1.
 * Position and heading are taken from that value, and only then does the travel mode stop, wrap or
 * bounce it, so the correction shows from the next step.
 */
#include "engine/spline/BezierWalkerWithSpeed.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace engine {

void BezierWalkerWithSpeed::Describe(TypeBuilder<BezierWalkerWithSpeed>& t) {
    t.Field("spline", &BezierWalkerWithSpeed::spline)
        .Field("travelMode", &BezierWalkerWithSpeed::travelMode)
        .Field("speed", &BezierWalkerWithSpeed::speed)
        .Field("endTolerance", &BezierWalkerWithSpeed::endTolerance)
        .Field("rotationLerpModifier", &BezierWalkerWithSpeed::rotationLerpModifier)
        .Field("lookForward", &BezierWalkerWithSpeed::lookForward)
        .Field("onPathCompleted", &BezierWalkerWithSpeed::onPathCompleted);
}

void BezierWalkerWithSpeed::Update() { Execute(Time::deltaTime); }

void BezierWalkerWithSpeed::Execute(float deltaTime) {
    BezierSpline* path = spline.Get();
    if (!path) return;
    Transform& self = GetTransform();
    const Vector3 point = path->MoveAlongSpline(_normalizedT, (_isGoingForward ? speed : -speed) * deltaTime);
    self.SetPosition(point);

    // Two reversals cancel out: a negative speed with _isGoingForward false still heads for 1.
    const bool towardsEnd = _isGoingForward == (speed > 0.0f);
    if (lookForward) {
        Vector3 heading = path->GetTangent(_normalizedT);
        // Tangents point towards increasing position, so travel towards 0 faces the opposite way.
        if (!towardsEnd) heading = -heading;
        if (glm::length(heading) > 1e-6f) {
            // Capped at 1 below: at 10 per second a 0.2 s frame gives 2, which would turn past the
            // heading.
            const float blend = rotationLerpModifier * deltaTime;
            self.SetRotation(Slerp(self.GetRotation(), LookRotation(heading), blend > 1.0f ? 1.0f : blend));
        }
    }

    if (towardsEnd) {
        if (_normalizedT >= 1.0f - endTolerance) {
            if (!_completedAtEnd) {
                _completedAtEnd = true;
                // Runs before the correction below, so a callback can still read an overshoot such
                // as 1.02.
                onPathCompleted.Invoke();
            }
            if (travelMode == TravelMode::Once) {
                _normalizedT = 1.0f;
            } else if (travelMode == TravelMode::Loop) {
                // Subtracting keeps the overshoot: 1.02 resumes at 0.02.
                _normalizedT -= 1.0f;
            } else {
                _normalizedT = 2.0f - _normalizedT;
                _isGoingForward = !_isGoingForward;
            }
        } else {
            // Rearms the event once a step towards this end lands outside the tolerance.
            _completedAtEnd = false;
        }
    } else {
        if (_normalizedT <= endTolerance) {
            if (!_completedAtStart) {
                _completedAtStart = true;
                onPathCompleted.Invoke();
            }
            if (travelMode == TravelMode::Once) {
                _normalizedT = 0.0f;
            } else if (travelMode == TravelMode::Loop) {
                _normalizedT += 1.0f;
            } else {
                // Mirrors the overshoot about 0: -0.02 becomes 0.02, now heading for the end.
                _normalizedT = -_normalizedT;
                _isGoingForward = !_isGoingForward;
            }
        } else {
            _completedAtStart = false;
        }
    }
}

} // namespace engine
