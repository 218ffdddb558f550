#pragma once
// A projectile thrown along an arc to a point: it reaches the end after `animTime` seconds of game time, `animHeight`
// above the straight line at half way.
#include "game/enemies/PhysicalBullet.h"

class PathBullet : public PhysicalBullet {
    NAURO_TYPE(PathBullet, PhysicalBullet)
public:
    // Seconds for the whole arc, and the arc's peak above the line between its ends; set by the shooter per shot.
    float animTime = 0.0f;
    float animHeight = 0.0f;

    static void Describe(TypeBuilder<PathBullet>& t);

    // The arc's point at parameter t (0 at start, 1 at end).
    static Vector3 GetParabolaPoint(const Vector3& start, const Vector3& end, float height, float t);

protected:
    void OnEnable() override;
    void Update() override;

    // Moves along the arc or straight ahead; the flight's end is left to the caller.
    void FlightStep(float dt);

    float _currentAnimTime = 0.0f;
};
