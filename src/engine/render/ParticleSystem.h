#pragma once
// A particle emitter as state: playing, emitting, rates, start values and how many particles it has sent out.
// No particles are drawn. With collision messages on, its stream is a ray along the object's forward axis
// (startSpeed * startLifetime long) tested in each fixed step: what it hits hears OnParticleCollision(the
// system's object) and the system's object hears OnParticleCollision(what was hit).
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Types.h"

namespace engine {

class ParticleSystem : public Component {
    NAURO_TYPE(ParticleSystem, Component)
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f; // seconds of one cycle
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;    // particles per second
    float rateOverDistance = 0.0f; // particles per world unit the emitter moves
    Color startColor{1.0f};
    float startSize = 1.0f;
    float startSizeMultiplier = 1.0f;
    float startSpeed = 5.0f;
    float startLifetime = 5.0f;
    bool collisionEnabled = false;
    bool sendCollisionMessages = false;
    int collidesWith = LayerMask::Everything;

    static void Describe(TypeBuilder<ParticleSystem>& t);

    // Starts (or resumes) the system, and those on child objects unless told not to.
    void Play(bool withChildren = true);
    // Stops emitting; the time returns to zero.
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Sends out `count` particles at once.
    void Emit(int count) { _emitted += count; }
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }
    bool IsEmitting() const { return _playing && emissionEnabled; }
    // Seconds into the current cycle.
    float GetTime() const { return _time; }
    // Particles sent out since the system was made.
    int GetEmittedCount() const { return _emitted; }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // For calls by name, which pass no arguments.
    void PlayByName() { Play(true); }
    void StopByName() { Stop(true); }
    template <class F>
    void ForEachInChildren(bool withChildren, F f);

    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    int _emitted = 0;
    Vector3 _lastPosition{0.0f};
};

} // namespace engine
