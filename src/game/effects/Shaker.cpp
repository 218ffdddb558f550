#include "game/effects/Shaker.h"

#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"

namespace {
constexpr float kNoiseSpeed = 25.0f;
}

void Shaker::Describe(TypeBuilder<Shaker>& t) {
    t.Field("intensity", &Shaker::intensity)
        .Field("shakeFrequency", &Shaker::shakeFrequency)
        .Field("maxAngularShake", &Shaker::maxAngularShake)
        .Field("maxTranslationShake", &Shaker::maxTranslationShake);
}

void Shaker::OnEnable() { _shakeRoutine = StartRoutine(ShakeRoutine()); }

// The offsets applied last stay on the object.
void Shaker::OnDisable() { StopRoutine(_shakeRoutine); }

float Shaker::StepTime() const {
    // A frequency of 0 waits for ever; a negative one waits 0, which is the next frame.
    if (shakeFrequency == 0.0f) return std::numeric_limits<float>::max();
    return Mathf::Clamp(1.0f / shakeFrequency, 0.0f, std::numeric_limits<float>::max());
}

Routine Shaker::WaitOneStep() {
    // The step's length is read again each frame, so an owner that sets the frequency after enabling the
    // shaker (or changes it) is heard at once; at least one frame passes.
    float waited = 0.0f;
    do {
        co_await NextFrame();
        waited += Time::deltaTime;
    } while (waited < StepTime());
}

Routine Shaker::ShakeRoutine() {
    co_await WaitOneStep();
    while (true) {
        _maximumAngularShake = Vector3(1.0f) * maxAngularShake;
        _maximumTranslationShake = Vector3(1.0f) * maxTranslationShake;
        const float k = intensity;
        Transform& t = GetTransform();
        if (k > 0.0f) {
            const Vector3 previousPosition = _lastPosition;
            const Vector3 previousRotation = _lastRotation;
            const float tau = Time::time * kNoiseSpeed;
            const auto axis = [tau](int channel) {
                return 2.0f * Mathf::PerlinNoise(static_cast<float>(channel), tau) - 1.0f;
            };
            const Vector3 position = _maximumTranslationShake * Vector3(axis(0), axis(1), axis(2)) * k;
            const Vector3 rotation = _maximumAngularShake * Vector3(axis(3), axis(4), axis(5)) * k;
            t.SetLocalPosition(t.GetLocalPosition() - previousPosition + position);
            t.SetLocalRotation(engine::Euler(t.GetLocalEulerAngles() + rotation - previousRotation));
            _lastPosition = position;
            _lastRotation = rotation;
        } else if (_lastPosition != Vector3(0.0f) || _lastRotation != Vector3(0.0f)) {
            t.SetLocalPosition(t.GetLocalPosition() - _lastPosition);
            t.SetLocalRotation(engine::Euler(t.GetLocalEulerAngles() - _lastRotation));
            _lastPosition = Vector3(0.0f);
            _lastRotation = Vector3(0.0f);
        }
        co_await WaitOneStep();
    }
}
