/*
 * Adds a mesh collider only where no collider exists, and reshapes only a mesh collider; other
 * kinds stay unchanged.
 */
#include "engine/ar/ARPhysicsBridge.h"

#include "engine/physics/MeshCollider.h"

namespace engine::ar {

void AddPlaneCollider(GameObject& plane) {
    if (!plane.GetComponent<Collider>()) plane.AddComponent<MeshCollider>();
}

void UpdatePlaneCollider(GameObject& plane, const std::vector<Vector2>& boundary) {
    if (auto* mesh = plane.GetComponent<MeshCollider>()) mesh->SetPolygon(boundary);
}

} // namespace engine::ar
