#pragma once
// The few things the AR layer needs from the render module: finding the device camera, reading its lens, and
// the renderer a plane object draws with.
#include "engine/ar/SimulatedWorld.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine::ar {

// The first camera on `root` or among its children (inactive ones included), or null.
Camera* FindCameraIn(GameObject& root);
// Copies the camera's field of view, aspect and near clip into `view`.
void ReadLens(const Camera& camera, CameraView& view);
// Adds the renderer a new plane object draws with, unless it has one.
void AddPlaneRenderer(GameObject& plane);
// Fits the plane's own renderer to its size (local XZ).
void UpdatePlaneRenderer(GameObject& plane, Vector2 size);

} // namespace engine::ar
