/*
 * Reads a plane's centre and normal from its transform at each call, and numbers anchors from the
 * simulated world.
 */
#include "engine/ar/ARPlane.h"

#include "engine/ar/SimulatedWorld.h"

namespace engine::ar {

Vector3 ARPlane::GetCenter() const { return GetTransform().GetPosition(); }

Vector3 ARPlane::GetNormal() const { return GetTransform().GetUp(); }

Plane ARPlane::GetInfinitePlane() const { return Plane(GetNormal(), GetCenter()); }

void ARAnchor::Awake() { _id = SimulatedWorld::Current().NewTrackableId(); }

} // namespace engine::ar
