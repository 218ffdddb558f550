/*
 * Turns touches into a tap on one object by remembering the id of the finger that went down on its
 * collider and waiting for that same finger to lift. The id is kept between calls, so press and
 * release may be many frames apart, and other fingers are ignored while one is held.
 */
#include "game/puzzles/ColliderTap.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace {

// Whether the ray from the main camera through the screen point hits `target`'s collider first.
bool HitsCollider(const GameObject& target, const Vector2& screenPoint) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(Vector3(screenPoint, 0.0f)), hit)) return false;
    return hit.GetGameObject() == &target;
}

} // namespace

bool ColliderTap::Update(const GameObject& target) {
    bool tapped = false;
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (touch.phase == engine::TouchPhase::Began && _pressedFinger < 0) {
            if (HitsCollider(target, touch.position)) _pressedFinger = touch.fingerId;
        } else if (touch.fingerId == _pressedFinger &&
                   (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)) {
            // Freed before the hit test, so a cancelled touch or a lift off the collider gives no
            // tap yet lets the next press be tracked.
            _pressedFinger = -1;
            if (touch.phase == engine::TouchPhase::Ended && HitsCollider(target, touch.position)) tapped = true;
        }
    }
    return tapped;
}
