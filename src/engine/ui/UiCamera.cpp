#include "engine/ui/UiCamera.h"

#include "engine/core/Debug.h"

namespace engine::ui::detail {

bool ScreenRay(const Camera* camera, const Vector2& screenPoint, Vector3& origin, Vector3& direction) {
    if (!camera) {
        origin = Vector3(screenPoint, 0.0f);
        direction = Vector3(0.0f, 0.0f, 1.0f);
        return true;
    }
    Debug::LogError("ERROR: the UI cannot project through a camera yet; world-space canvases take no input.");
    return false;
}

Vector2 WorldToScreen(const Camera* camera, const Vector3& worldPoint) {
    (void)camera;
    return Vector2(worldPoint);
}

const Camera* MainCamera() { return nullptr; }

} // namespace engine::ui::detail
