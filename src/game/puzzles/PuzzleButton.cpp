#include "game/puzzles/PuzzleButton.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

bool PuzzleButton::HitsThisCollider(const Vector2& screenPoint) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(Vector3(screenPoint, 0.0f)), hit)) return false;
    return hit.GetGameObject() == &GetGameObject();
}

void PuzzleButton::Update() {
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (touch.phase == engine::TouchPhase::Began && _pressedFinger < 0) {
            if (HitsThisCollider(touch.position)) _pressedFinger = touch.fingerId;
        } else if (touch.fingerId == _pressedFinger &&
                   (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)) {
            _pressedFinger = -1;
            if (touch.phase == engine::TouchPhase::Ended && HitsThisCollider(touch.position)) onClick.Invoke();
        }
    }
}
