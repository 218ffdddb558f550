/*
 * Wraps the camera and mesh renderer calls of the AR layer, so that its other code can work with a
 * CameraView and a plane size.
 */
#include "engine/ar/ARRenderBridge.h"

#include "engine/render/Renderer.h"

namespace engine::ar {

Camera* FindCameraIn(GameObject& root) { return root.GetComponentInChildren<Camera>(true); }

void ReadLens(const Camera& camera, CameraView& view) {
    view.verticalFov = camera.fieldOfView;
    view.aspect = camera.GetAspect();
    view.nearClip = camera.nearClipPlane;
}

void AddPlaneRenderer(GameObject& plane) {
    if (!plane.GetComponent<MeshRenderer>()) plane.AddComponent<MeshRenderer>();
}

void UpdatePlaneRenderer(GameObject& plane, Vector2 size) {
    if (auto* renderer = plane.GetComponent<MeshRenderer>()) {
        renderer->boundsCenter = Vector3(0.0f);
        // A plane is flat in its local XZ, so the bounds have no height and the size's y goes to
        // z.
        renderer->boundsSize = Vector3(size.x, 0.0f, size.y);
    }
}

} // namespace engine::ar
