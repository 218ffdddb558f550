#include "engine/ar/ARRenderBridge.h"

namespace engine::ar {

// The render module has no camera yet: a child named "AR Camera" (or the first child) stands in, with the
// default lens.
Component* FindCameraIn(GameObject& root) {
    for (Transform* child : root.GetTransform().Children())
        if (child->GetGameObject().name == "AR Camera") return child;
    return nullptr;
}

void ReadLens(Component&, CameraView&) {}

void AddPlaneRenderer(GameObject&) {}

} // namespace engine::ar
