/*
 * Converts between the session's space and the scene for the simulated world. A device pose comes
 * in through ApplyDevicePose and is written to the camera in world space; ReadCameraView goes the
 * other way, so plane detection works in session space wherever the origin stands.
 */
#include "engine/ar/ARSessionOrigin.h"

#include "engine/ar/ARRenderBridge.h"
#include "engine/core/Debug.h"

namespace engine::ar {

Camera* ARSessionOrigin::GetCamera() {
    // The found camera is kept, and the search runs again once that reference is empty.
    if (!camera) camera = FindCameraIn(GetGameObject());
    return camera.Get();
}

Transform& ARSessionOrigin::GetTrackablesParent() {
    // The holder is made again if it has been destroyed, so the returned reference is valid at the
    // time of the call.
    if (!_trackables) {
        GameObject* holder = GameObject::Create("Trackables", &GetTransform());
        _trackables = &holder->GetTransform();
    }
    return *_trackables;
}

void ARSessionOrigin::ApplyDevicePose(const DevicePose& pose) {
    Camera* cam = GetCamera();
    if (!cam) return;
    const Transform& origin = GetTransform();
    cam->GetTransform().SetPositionAndRotation(origin.TransformPoint(pose.position),
                                               origin.GetRotation() * pose.rotation);
}

bool ARSessionOrigin::ReadCameraView(CameraView& out) {
    Camera* cam = GetCamera();
    if (!cam) {
        if (!_warnedNoCamera) {
            // This runs for each frame of detection, so the warning is given once per origin.
            _warnedNoCamera = true;
            Debug::LogWarning("ARSessionOrigin \"" + GetGameObject().name +
                              "\" has no camera, so no planes can be seen; set its \"camera\" or give it a child "
                              "with a Camera.");
        }
        return false;
    }
    const Transform& origin = GetTransform();
    const Transform& t = cam->GetTransform();
    out.position = origin.InverseTransformPoint(t.GetPosition());
    // Undoes the product in ApplyDevicePose: inverse(origin) * (origin * pose) leaves the pose's
    // rotation.
    out.rotation = Inverse(origin.GetRotation()) * t.GetRotation();
    ReadLens(*cam, out);
    return true;
}

void ARSessionOrigin::OnEnable() { SimulatedWorld::Current().Register(this); }

void ARSessionOrigin::OnDisable() {
    if (auto* world = Engine::Current().FindSystem<SimulatedWorld>()) world->Unregister(this);
}

} // namespace engine::ar
