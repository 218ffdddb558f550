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
    _displaced = Vector3(0.0f);
    _stepFramesLeft = 0;
}

bool AutopilotDodge::Step(Vector3& eye) {
    // Where the player stood before stepping aside (wherever the rest of the fight has taken him since).
    const Vector3 home = eye - _displaced;
    const float dt = engine::Time::deltaTime;
    for (Seen& s : _seen)
        s.current = false;

    // The shots in view: each one's motion since the last frame tells where it is going.
    bool threat = false, incoming = false;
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
        if (t <= 0.0f) continue;
        incoming = true;
        if (t > kReactSeconds) continue;
        const Vector3 closest = at + velocity * t;
        if (glm::length(eye - closest) > kDangerRadius) continue;
        threat = true;
        // Across the shot's line, away from where it will pass; a shot dead on is left towards the fighting spot.
        Vector3 side = engine::Normalized(glm::cross(Flat(velocity), Vector3(0.0f, 1.0f, 0.0f)));
        const Vector3 off = Flat(eye - closest);
        if (glm::length(off) > 0.05f) {
            if (glm::dot(side, off) < 0.0f) side = -side;
        } else if (glm::length(Flat(home - eye)) > 0.05f) {
            if (glm::dot(side, Flat(home - eye)) < 0.0f) side = -side;
        } else if ((_sidesteps % 2) == 1) {
            side = -side;
        }
        away = side;
    }
    std::erase_if(_seen, [](const Seen& s) { return !s.current; });

    if (threat && _stepFramesLeft == 0) {
        _stepTo = eye + away * kStepDistance;
        _stepFramesLeft = kStepFrames;
        ++_sidesteps;
    }
    if (_stepFramesLeft > 0) {
        const Vector3 move = (_stepTo - eye) / static_cast<float>(_stepFramesLeft);
        eye += move;
        _displaced += move;
        --_stepFramesLeft;
        return true;
    }
    // Back to the fighting spot only while no shot is on its way.
    if (incoming || glm::length(_displaced) < 1e-3f) return false;
    const Vector3 move = engine::ClampMagnitude(-_displaced, kReturnPerFrame);
    eye += move;
    _displaced += move;
    return true;
}

} // namespace app
