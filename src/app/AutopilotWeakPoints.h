#pragma once
// The autopilot's eye for weak points: a ghost that carries glowing weak points is worn down through them, the
// nearest one that still glows first; once none is left, or the ghost staggers, the beam goes back to its body
// (the lasso takes only the body).
#include <optional>

#include "engine/math/Types.h"

class Enemy;

namespace app {

class AutopilotWeakPoints {
public:
    // Where to aim on `ghost` instead of its body, seen from `eye`; none when it has no weak point to hit.
    std::optional<engine::Vector3> Target(const Enemy& ghost, const engine::Vector3& eye) const;
};

} // namespace app
