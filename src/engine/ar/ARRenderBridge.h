#pragma once
// The few things the AR layer needs from the render module: finding the device camera, reading its lens, and
// giving a plane object its renderer. Kept here so the rest of the layer does not depend on render types.
#include "engine/ar/SimulatedWorld.h"
#include "engine/core/GameObject.h"

namespace engine::ar {

// The first camera on `root` or among its children (inactive ones included), or null.
Component* FindCameraIn(GameObject& root);
// Copies the camera's field of view, aspect and near clip into `view`.
void ReadLens(Component& camera, CameraView& view);
// Adds the renderer a new plane object draws with, unless it has one.
void AddPlaneRenderer(GameObject& plane);

} // namespace engine::ar
