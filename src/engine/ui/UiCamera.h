#pragma once
// The UI's view of cameras: screen rays and projections. A null camera is the screen itself (overlay
// canvases, whose world units are pixels).
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

namespace engine::ui::detail {

// The world ray through a screen point (pixels, origin bottom-left); false when there is no such ray.
bool ScreenRay(const Camera* camera, const Vector2& screenPoint, Vector3& origin, Vector3& direction);
Vector2 WorldToScreen(const Camera* camera, const Vector3& worldPoint);
// The scene's main camera, or null.
const Camera* MainCamera();

} // namespace engine::ui::detail
