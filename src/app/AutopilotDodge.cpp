#include "app/AutopilotDodge.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Renderer.h"
#include "game/enemies/Bullet.h"

namespace app {
namespace {

using engine::Vector3;

constexpr float kReturnPerFrame = 0.015f; // a slow drift back to the fighting spot

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

} // namespace

void AutopilotDodge::Reset() {
    _seen.clear();
    _homeSet = false;
    _stepFramesLeft = 0;
}

bool AutopilotDodge::Step(Vector3& eye) {
    if (!_homeSet) {
        _home = eye;
        _homeSet = true;
    }
    const float dt = engine::Time::deltaTime;
    for (Seen& s : _seen)
        s.current = false;

    // The shots in view: each one's motion since the last frame tells where it is going.
    bool threat = false;
    Vector3 away{0.0f};
    for (const Bullet* shot : engine::FindObjectsOfType<Bullet>()) {
        const engine::GameObject& go = shot->GetGameObject();
        const engine::Renderer* look = go.GetComponent<engine::Renderer>();
        if (!look || !look->IsEnabled()) continue;
        const int id = go.GetInstanceID();
        const Vector3 at = go.GetTransform().GetPosition();
        auto seen = std::find_if(_seen.begin(), _seen.end(), [id](const Seen& s) { return s.id == id; });
        if (seen == _seen.end()) {
            _seen.push_back(Seen{id, at, true});
            continue;
        }
        const Vector3 velocity = dt > 0.0f ? (at - seen->position) / dt : Vector3(0.0f);
        seen->position = at;
        seen->current = true;
        const float speed2 = glm::dot(velocity, velocity);
        if (speed2 < 0.25f || speed2 > 400.0f) continue; // still, or a jump back to its shooter
        const float t = glm::dot(eye - at, velocity) / speed2;
        if (t <= 0.0f || t > kReactSeconds) continue;
        const Vector3 closest = at + velocity * t;
        if (glm::length(eye - closest) > kDangerRadius) continue;
        threat = true;
        // Across the shot's line, to the side that leads back towards the fighting spot.
        Vector3 side = engine::Normalized(glm::cross(Flat(velocity), Vector3(0.0f, 1.0f, 0.0f)));
        if (glm::dot(side, Flat(_home - eye)) < 0.0f) side = -side;
        if (glm::length(Flat(_home - eye)) < 0.05f && (_sidesteps % 2) == 1) side = -side;
        away = side;
    }
    std::erase_if(_seen, [](const Seen& s) { return !s.current; });

    if (threat && _stepFramesLeft == 0) {
        _stepTo = eye + away * kStepDistance;
        _stepFramesLeft = kStepFrames;
        ++_sidesteps;
    }
    if (_stepFramesLeft > 0) {
        eye += (_stepTo - eye) / static_cast<float>(_stepFramesLeft);
        --_stepFramesLeft;
        return true;
    }
    const Vector3 back = _home - eye;
    if (glm::length(back) < 1e-3f) return false;
    eye += engine::ClampMagnitude(back, kReturnPerFrame);
    return true;
}

} // namespace app
