#include "game/effects/Shaker.h"

#include "engine/math/Mathf.h"

namespace {
constexpr float kNoiseSpeed = 25.0f;
}

void Shaker::Describe(TypeBuilder<Shaker>& t) {
    t.Field("intensity", &Shaker::intensity)
        .Field("shakeFrequency", &Shaker::shakeFrequency)
        .Field("maxAngularShake", &Shaker::maxAngularShake)
        .Field("maxTranslationShake", &Shaker::maxTranslationShake);
}

void Shaker::Update() {
    if (intensity <= 0.0f) {
        Apply(Vector3(0.0f), Vector3(0.0f));
        _sinceLastShake = 0.0f;
        return;
    }
    _sinceLastShake += Time::deltaTime;
    // A frequency of 0 or below never gives a next step (and never divides by zero).
    if (shakeFrequency <= 0.0f || _sinceLastShake < 1.0f / shakeFrequency) return;
    _sinceLastShake = 0.0f;
    const float at = Time::time * kNoiseSpeed;
    const auto axis = [at](int channel) { return 2.0f * Mathf::PerlinNoise(static_cast<float>(channel), at) - 1.0f; };
    const float move = maxTranslationShake * intensity, turn = maxAngularShake * intensity;
    Apply(Vector3(axis(0), axis(1), axis(2)) * move, Vector3(axis(3), axis(4), axis(5)) * turn);
}

void Shaker::Apply(const Vector3& position, const Vector3& angles) {
    if (position == _positionOffset && angles == _angleOffset) return;
    Transform& t = GetTransform();
    t.SetLocalPosition(t.GetLocalPosition() - _positionOffset + position);
    t.SetLocalRotation(
        glm::normalize(t.GetLocalRotation() * glm::inverse(engine::Euler(_angleOffset)) * engine::Euler(angles)));
    _positionOffset = position;
    _angleOffset = angles;
}
