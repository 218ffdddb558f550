/*
 * Keeps emitters as bookkeeping: Play, Stop and Pause switch the state, Update advances the cycle
 * clock and turns rates into a particle count, and FixedUpdate casts one ray for the stream and
 * reports what it hits. Neither update does anything until Play has set _playing, whether called
 * directly or from Awake. _time, _emitDebt and _lastPosition carry over between frames; Stop
 * clears the first two.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("rateOverDistance", &ParticleSystem::rateOverDistance)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSizeMultiplier", &ParticleSystem::startSizeMultiplier)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("collisionEnabled", &ParticleSystem::collisionEnabled)
        .Field("sendCollisionMessages", &ParticleSystem::sendCollisionMessages)
        .Field("collidesWith", &ParticleSystem::collidesWith);
    t.Method("Play", &ParticleSystem::PlayByName).Method("Stop", &ParticleSystem::StopByName);
}

template <class F>
void ParticleSystem::ForEachInChildren(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
        f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInChildren(withChildren, [](ParticleSystem& ps) {
        // Taking the position here keeps movement made while stopped or paused from counting as
        // emission. A system already playing keeps its mark, so a repeated Play loses no distance.
        if (!ps._playing) ps._lastPosition = ps.GetTransform().GetPosition();
        ps._playing = true;
        ps._paused = false;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEachInChildren(withChildren, [](ParticleSystem& ps) {
        ps._playing = false;
        ps._paused = false;
        ps._time = 0.0f;
        ps._emitDebt = 0.0f;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachInChildren(withChildren, [](ParticleSystem& ps) {
        // A stopped system must not become paused. Unlike Stop, this keeps _time and _emitDebt, so
        // Play carries on mid-cycle.
        if (!ps._playing) return;
        ps._playing = false;
        ps._paused = true;
    });
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    if (!_playing) return;
    const float dt = Time::deltaTime;
    _time += dt;
    // A duration of zero or less never ends the cycle, which also keeps zero out of fmod. With a
    // duration of 5, a looping _time of 5.2 wraps to 0.2, so the overshoot is kept.
    if (_time >= duration && duration > 0.0f) {
        if (!loop) {
            Stop(false);
            return;
        }
        _time = std::fmod(_time, duration);
    }
    const Vector3 position = GetTransform().GetPosition();
    if (emissionEnabled) {
        // Fractions are carried over: at 10 per second and a dt of 0.016, each frame adds 0.16, so
        // the seventh reaches 1.12, sends one particle and keeps 0.12.
        _emitDebt += rateOverTime * dt + rateOverDistance * glm::length(position - _lastPosition);
        const float whole = std::floor(_emitDebt);
        _emitted += static_cast<int>(whole);
        _emitDebt -= whole;
    }
    // Moved on even with emission off, so enabling it later does not count the distance travelled
    // meanwhile.
    _lastPosition = position;
}

void ParticleSystem::FixedUpdate() {
    if (!IsEmitting() || !collisionEnabled || !sendCollisionMessages) return;
    const Transform& t = GetTransform();
    RaycastHit hit;
    if (!Physics::Raycast(Ray(t.GetPosition(), t.GetForward()), hit, startSpeed * startLifetime, collidesWith,
                          QueryTriggerInteraction::Ignore))
        return;
    const Ref<GameObject> self(&GetGameObject());
    const Ref<GameObject> other(hit.GetGameObject());
    // Both sides hear it, each about the other; callbacks may end either, so both are checked as it goes.
    for (int side = 0; side < 2; ++side) {
        GameObject* receiver = (side == 0 ? other : self).Get();
        GameObject* about = (side == 0 ? self : other).Get();
        if (!receiver || !about || !receiver->IsActiveInHierarchy()) continue;
        // Copied first, since a callback may add or remove components and upset a loop over the
        // live list.
        std::vector<Ref<Component>> targets;
        for (const auto& c : receiver->Components())
            targets.emplace_back(c.get());
        for (const Ref<Component>& c : targets)
            if (c && self && other) c->OnParticleCollision(*(side == 0 ? self : other).Get());
    }
}

} // namespace engine
