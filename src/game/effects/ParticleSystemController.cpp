/*
 * Gives scene content named calls that act on one particle system out of a list. Most of them go
 * through Target, so a wrong index is logged and the call then does nothing. DestroyTarget passes
 * its work to a second controller, which it adds to the target's own object and whose routine
 * waits and then destroys that object. DistortScreenShortcut uses no particle system and goes
 * straight to the screen overlay.
 */
#include "game/effects/ParticleSystemController.h"

#include <string>

#include "game/effects/ScreenEffectForwarders.h"

void ParticleSystemController::Describe(engine::TypeBuilder<ParticleSystemController>& t) {
    t.Field("_pSystems", &ParticleSystemController::_pSystems)
        .Field("_targetIndex", &ParticleSystemController::_targetIndex)
        .Field("_destroyDelay", &ParticleSystemController::_destroyDelay);
    t.Method("PlayTargetPS", &ParticleSystemController::PlayTargetPS)
        .Method("PlayIndex0PS", &ParticleSystemController::PlayIndex0PS)
        .Method("PlayIndex1PS", &ParticleSystemController::PlayIndex1PS)
        .Method("ResetPosAndPlayTargetPS", &ParticleSystemController::ResetPosAndPlayTargetPS)
        .Method("StopTargetPS", &ParticleSystemController::StopTargetPS)
        .Method("StopEmission", &ParticleSystemController::StopEmission)
        .Method("StartEmission", &ParticleSystemController::StartEmission)
        .Method("DetatchTarget", &ParticleSystemController::DetatchTarget)
        .Method("DestroyTarget", &ParticleSystemController::DestroyTarget)
        .Method("DistortScreenShortcut", &ParticleSystemController::DistortScreenShortcut)
        .Method("StartDestroyCor", &ParticleSystemController::StartDestroyCor);
}

engine::ParticleSystem* ParticleSystemController::Target() const {
    // An index outside the list is logged, while an empty slot inside it returns null silently.
    // Callers have to check for null in both cases.
    if (_targetIndex < 0 || _targetIndex >= static_cast<int>(_pSystems.size())) {
        Debug::LogError("[ParticleSystemController] " + GetGameObject().name + ": target index " +
                        std::to_string(_targetIndex) + " is outside its " + std::to_string(_pSystems.size()) +
                        " particle systems.");
        return nullptr;
    }
    return _pSystems[static_cast<size_t>(_targetIndex)].Get();
}

void ParticleSystemController::PlayAt(int index) {
    // Serves the fixed-index calls, which ignore `_targetIndex`. A list with one system accepts
    // index 0 and logs an error for index 1.
    if (index < 0 || index >= static_cast<int>(_pSystems.size())) {
        Debug::LogError("[ParticleSystemController] " + GetGameObject().name + ": no particle system at index " +
                        std::to_string(index) + ".");
        return;
    }
    if (engine::ParticleSystem* ps = _pSystems[static_cast<size_t>(index)].Get()) ps->Play();
}

void ParticleSystemController::PlayTargetPS() {
    if (engine::ParticleSystem* ps = Target()) ps->Play();
}

void ParticleSystemController::ResetPosAndPlayTargetPS() {
    if (engine::ParticleSystem* ps = Target()) {
        // Set before Play, so the first particles already start from the new place. Only the
        // position is taken over; rotation and parent stay.
        ps->GetTransform().SetPosition(GetTransform().GetPosition());
        ps->Play();
    }
}

void ParticleSystemController::StopTargetPS() {
    if (engine::ParticleSystem* ps = Target()) ps->Stop();
}

void ParticleSystemController::StopEmission() {
    // Changes only the emission flag and does not stop the system; StartEmission sets the flag
    // back without calling Play.
    if (engine::ParticleSystem* ps = Target()) ps->emissionEnabled = false;
}

void ParticleSystemController::StartEmission() {
    if (engine::ParticleSystem* ps = Target()) ps->emissionEnabled = true;
}

void ParticleSystemController::DetatchTarget() {
    // The `true` keeps the world position while the parent goes, so the system does not jump.
    if (engine::ParticleSystem* ps = Target()) ps->GetTransform().SetParent(nullptr, true);
}

void ParticleSystemController::DestroyTarget() {
    engine::ParticleSystem* ps = Target();
    if (!ps) return;
    // Detached first, so that destroying this controller's object during the delay does not take
    // the target with it.
    ps->GetTransform().SetParent(nullptr, true);
    // The countdown runs on the target's object because this controller may be gone before it
    // ends.
    auto* destroyer = ps->GetGameObject().AddComponent<ParticleSystemController>();
    // A new component starts with a delay of 0, so the delay must be copied before the countdown
    // starts.
    destroyer->_destroyDelay = _destroyDelay;
    destroyer->StartDestroyCor();
}

void ParticleSystemController::DistortScreenShortcut() { OverheatCanvas::DistortScreen(); }

void ParticleSystemController::StartDestroyCor() {
    // The flag is not cleared again, so repeated events neither start a second routine nor extend
    // the delay.
    if (_destroying) return;
    _destroying = true;
    StartRoutine(DestroyRoutine());
}

Routine ParticleSystemController::DestroyRoutine() {
    // The delay comes from the field rather than a parameter and counts whole seconds: a value of
    // 3 destroys the object, with everything on it, after three seconds of game time.
    co_await Seconds(static_cast<float>(_destroyDelay));
    engine::Destroy(&GetGameObject());
}
