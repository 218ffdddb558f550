/*
 * Gives UI code one way to convert between screen and world, with or without a camera.
 */
#include "engine/ui/UiCamera.h"

#include "engine/render/Camera.h"

namespace engine::ui::detail {

bool ScreenRay(const Camera* camera, const Vector2& screenPoint, Vector3& origin, Vector3& direction) {
    if (!camera) {
        // The pixel itself is the world point: (200, 100) gives a ray from (200, 100, 0) straight
        // along z.
        origin = Vector3(screenPoint, 0.0f);
        direction = Vector3(0.0f, 0.0f, 1.0f);
        return true;
    }
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint, 0.0f));
    origin = ray.origin;
    direction = ray.direction;
    return true;
}

Vector2 WorldToScreen(const Camera* camera, const Vector3& worldPoint) {
    return camera ? Vector2(camera->WorldToScreenPoint(worldPoint)) : Vector2(worldPoint);
}

const Camera* MainCamera() { return Camera::Main(); }

} // namespace engine::ui::detail
