#pragma once
// The AR session's space in the scene: the device camera moves under it as the phone moves, and detected planes
// are placed under its "Trackables" child. Moving the origin moves the whole tracked world with it.
#include "engine/ar/SimulatedWorld.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSource.h"
#include "engine/render/Camera.h"

namespace engine::ar {

class ARSessionOrigin : public Component {
    NAURO_TYPE(ARSessionOrigin, Component)
public:
    // The device camera ("#AR Camera:Camera"); when unset, the first camera among the children.
    Ref<Camera> camera;

    static void Describe(TypeBuilder<ARSessionOrigin>& t) { t.Field("camera", &ARSessionOrigin::camera); }

    Camera* GetCamera();
    // The parent of the plane objects, made on first use.
    Transform& GetTrackablesParent();

    // Puts the camera at `pose`, given in the session's space.
    void ApplyDevicePose(const DevicePose& pose);
    // The camera's pose (in the session's space) and lens; false without a camera.
    bool ReadCameraView(CameraView& out);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Transform> _trackables;
    bool _warnedNoCamera = false;
};

} // namespace engine::ar
