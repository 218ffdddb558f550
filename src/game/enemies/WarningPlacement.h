#pragma once
// Where an enemy warning stands on the screen: the camera's screen point of the anchor plus its offset (forward
// and right along the anchor, up along the world). Parked at (-9999, -9999, 0) while the enemy or that point is
// behind the camera, where the projection would come out mirrored onto the screen.
#include "engine/render/Camera.h"
#include "game/Prelude.h"

inline Vector3 WarningScreenPoint(const engine::Camera& camera, const Transform& anchor, const Vector3& offset,
                                  const Vector3& enemyPosition) {
    const Vector3 point = anchor.GetPosition() + anchor.GetForward() * offset.z + Vector3(0.0f, offset.y, 0.0f) +
                          anchor.GetRight() * offset.x;
    const Transform& eye = camera.GetTransform();
    const auto inFront = [&](const Vector3& p) { return glm::dot(p - eye.GetPosition(), eye.GetForward()) > 0.0f; };
    if (!inFront(enemyPosition) || !inFront(point)) return Vector3(-9999.0f, -9999.0f, 0.0f);
    return camera.WorldToScreenPoint(point);
}
