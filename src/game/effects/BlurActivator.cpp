#include "game/effects/BlurActivator.h"

#include "engine/physics/Rigidbody.h"

namespace {
// "0.65", not "0.650000".
std::string Number(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
} // namespace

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
    trigger->SetEnabled(false);
    _colliderTrigger = trigger;
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) body = GetGameObject().AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    const int layer = LayerMask::NameToLayer("ARCamera");
    if (layer >= 0) GetGameObject().layer = layer;
    _initDistanceToActivate = distanceToActivate;
    _initTriggerRadius = triggerRadius;
    _initMinDistanceToActivate = minDistanceToActivate;
}

void BlurActivator::SetDistanceValues(float value) {
    distanceToActivate = value;
    triggerRadius = value;
    minDistanceToActivate = value;
    if (_colliderTrigger) _colliderTrigger->radius = value;
    Debug::Log("BlurActivator.SetDistanceValues: " + Number(value));
}

void BlurActivator::ResetToInitialValues() {
    distanceToActivate = _initDistanceToActivate;
    triggerRadius = _initTriggerRadius;
    minDistanceToActivate = _initMinDistanceToActivate;
    if (_colliderTrigger) _colliderTrigger->radius = triggerRadius;
    Debug::Log("BlurActivator.ResetToInitialValues()");
}
