/*
 * Blurs the camera picture more strongly the closer a collider comes. Awake builds the sphere
 * trigger and the body it needs, and Start has the trigger enabled one frame later. OnTriggerStay
 * then picks the object to follow and fixes the distance at which its blur begins, and Update
 * turns the current distance into blur strength. An exit, or a followed object that is no longer
 * there, switches the blur off.
 */
#include "game/effects/BlurActivator.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/framework/NumberText.h"

void BlurActivator::Describe(engine::TypeBuilder<BlurActivator>& t) {
    t.Field("maxBlurValue", &BlurActivator::maxBlurValue)
        .Field("maxDownsampleValue", &BlurActivator::maxDownsampleValue)
        .Field("distanceToActivate", &BlurActivator::distanceToActivate)
        .Field("triggerRadius", &BlurActivator::triggerRadius)
        .Field("minDistanceToActivate", &BlurActivator::minDistanceToActivate)
        .Field("showLogs", &BlurActivator::showLogs);
    t.Method("SetDistanceValues", &BlurActivator::SetDistanceValues)
        .Method("ResetToInitialValues", &BlurActivator::ResetToInitialValues);
}

void BlurActivator::Awake() {
    engine::SphereCollider* trigger = GetGameObject().AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = triggerRadius;
    // Stays off until EnableTriggerNextFrame has waited a frame, so no contact is reported during
    // setup.
    trigger->SetEnabled(false);
    _colliderTrigger = trigger;
    _blurEffect = GetComponent<engine::BlurEffect>();
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) body = GetGameObject().AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body takes part in trigger contacts but physics does not
    // move the camera. A body already on the object gets the same settings.
    body->isKinematic = true;
    body->useGravity = false;
    const int layer = LayerMask::NameToLayer("ARCamera");
    // A negative index means that no such layer exists; the object then keeps its own.
    if (layer >= 0) GetGameObject().layer = layer;
    // This snapshot is what ResetToInitialValues returns to, so it must be taken before the first
    // SetDistanceValues call. Before Awake the saved values are the 0.5 defaults.
    _initDistanceToActivate = distanceToActivate;
    _initTriggerRadius = triggerRadius;
    _initMinDistanceToActivate = minDistanceToActivate;
}

void BlurActivator::SetDistanceValues(float value) {
    distanceToActivate = value;
    triggerRadius = value;
    minDistanceToActivate = value;
    // The collider holds its own radius, so after Awake a change to `triggerRadius` alone has no
    // effect on the reach.
    if (_colliderTrigger) _colliderTrigger->radius = value;
    Debug::Log("BlurActivator.SetDistanceValues: " + FloatText(value));
}

void BlurActivator::ResetToInitialValues() {
    distanceToActivate = _initDistanceToActivate;
    triggerRadius = _initTriggerRadius;
    minDistanceToActivate = _initMinDistanceToActivate;
    if (_colliderTrigger) _colliderTrigger->radius = triggerRadius;
    Debug::Log("BlurActivator.ResetToInitialValues()");
}

void BlurActivator::Start() { StartRoutine(EnableTriggerNextFrame()); }

Routine BlurActivator::EnableTriggerNextFrame() {
    co_await NextFrame();
    if (_colliderTrigger) _colliderTrigger->SetEnabled(true);
}

void BlurActivator::OnTriggerStay(engine::Collider& other) {
    if (showLogs) Debug::Log("BlurActivator.OnTriggerStay: " + other.GetGameObject().name);
    if (_blurEffect) _blurEffect->SetEnabled(true);
    Transform& candidate = other.GetTransform();
    const Vector3 camera = GetTransform().GetPosition();
    const float distance = glm::length(candidate.GetPosition() - camera);
    const Transform* tracked = _collidedTransform.Get();
    // The first collider is taken as it comes, and another replaces it only when strictly nearer.
    // The followed one is not taken again, which keeps its starting distance fixed; refreshed on
    // every call, the ratio in Update would stay near 1 beyond the minimum distance and the blur
    // would hardly grow.
    if (!tracked || (tracked != &candidate && distance < glm::length(tracked->GetPosition() - camera))) {
        _collidedTransform = &candidate;
        // An object picked up at 0.8 m with a minimum of 0.5 starts unblurred at 0.8. One picked
        // up at 0.3 m is measured against 0.5 and starts partly blurred.
        distanceToActivate = std::max(minDistanceToActivate, distance);
    }
}

// The collider that left is not compared with the followed one: each exit clears the state, and
// the next OnTriggerStay chooses again from what is still inside.
void BlurActivator::OnTriggerExit(engine::Collider&) { DisableBlur(); }

void BlurActivator::DisableBlur() {
    if (_blurEffect) _blurEffect->SetEnabled(false);
    _collidedTransform.Reset();
}

void BlurActivator::Update() {
    const Transform* tracked = _collidedTransform.Get();
    if (!tracked) {
        // Covers a followed object that vanished without an exit call. It also means that a blur
        // switched on elsewhere does not last while nothing is followed.
        if (_blurEffect && _blurEffect->IsEnabled()) DisableBlur();
        return;
    }
    if (!_blurEffect) return;
    const float distance = glm::length(tracked->GetPosition() - GetTransform().GetPosition());
    // 1 at the starting distance and 0 at the camera. A starting distance of zero would divide by
    // zero, so it counts as full blur.
    const float f = distanceToActivate > 0.0f ? std::clamp(distance / distanceToActivate, 0.0f, 1.0f) : 0.0f;
    // With the defaults, 0.25 m of 0.5 m gives f = 0.5, hence 5 iterations and a downsample of 2.
    // At f = 1 one iteration and no downsampling remain.
    _blurEffect->iterations = std::max(1, static_cast<int>(std::ceil((1.0f - f) * static_cast<float>(maxBlurValue))));
    _blurEffect->downsample =
        std::clamp(static_cast<int>(std::ceil((1.0f - f) * static_cast<float>(maxDownsampleValue))), 0, 10);
}
