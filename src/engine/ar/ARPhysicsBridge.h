#pragma once
// The plane objects' colliders, so ray casts on the "ARPlane" layer hit detected planes.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ar {

// Adds the collider a new plane object is hit through, unless it has one.
void AddPlaneCollider(GameObject& plane);
// Gives the plane's collider the polygon `boundary` (local XZ).
void UpdatePlaneCollider(GameObject& plane, const std::vector<Vector2>& boundary);

} // namespace engine::ar
