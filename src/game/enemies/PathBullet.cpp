/*
 * Flies a projectile by game time: OnEnable stamps the start, FlightStep turns the time since then
 * into a 0 to 1 value along the arc, and Update destroys the bullet once that value reaches 1.
 */
#include "game/enemies/PathBullet.h"

#include <cmath>

#include "engine/math/VectorMath.h"

void PathBullet::Describe(TypeBuilder<PathBullet>& t) {
    t.Field("animTime", &PathBullet::animTime).Field("animHeight", &PathBullet::animHeight);
}

Vector3 PathBullet::GetParabolaPoint(const Vector3& start, const Vector3& end, float height, float t) {
    const Vector3 d = end - start;
    // b runs from -1 to 1, so the lift is 0 at both ends and full at half way: t = 0.25 gives b =
    // -0.5 and 0.75 of the height.
    const float b = 2.0f * t - 1.0f;
    const float h = (1.0f - b * b) * height;
    if (std::abs(start.y - end.y) < 0.1f) {
        Vector3 p = start + d * t;
        p.y += h;
        return p;
    }
    const Vector3 level(d.x, 0.0f, d.z);
    const Vector3 right = glm::cross(d, level);
    Vector3 up = glm::cross(right, d);
    // On a slope the lift is square to the path, in its vertical plane. The double cross product
    // points down on a climb, (48, -36, 0) for d = (3, 4, 0), hence the flip.
    if (start.y < end.y) up = -up;
    return start + d * t + h * engine::Normalized(up);
}

void PathBullet::OnEnable() {
    PhysicalBullet::OnEnable();
    _currentAnimTime = Time::time;
    _lerpValue = 0.0f;
}

void PathBullet::FlightStep(float dt) {
    if (_followPath) {
        GetTransform().SetPosition(GetParabolaPoint(_initPos, PathEnd(), animHeight, _lerpValue));
        // Worked out after the move, so the first step sits at the start; an animTime of 0 ends
        // the flight on that step.
        _lerpValue = animTime > 0.0f ? (Time::time - _currentAnimTime) / animTime : 1.0f;
        ScaleAlongPath();
    } else {
        StraightStep(dt);
    }
    LockHorizontal();
}

void PathBullet::Update() {
    if (_destroyingBullet) return;
    FlightStep(Time::deltaTime);
    if (_lerpValue >= 1.0f) DestroyBullet();
}
