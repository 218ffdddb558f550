#pragma once
// Plays, stops, moves, detaches and destroys particle systems for animation events and the puzzle cards.
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "game/Prelude.h"

class ParticleSystemController : public engine::Component {
    NAURO_TYPE(ParticleSystemController, engine::Component)
public:
    std::vector<Ref<engine::ParticleSystem>> _pSystems;
    int _targetIndex = 0;
    int _destroyDelay = 0; // seconds of game time

    static void Describe(engine::TypeBuilder<ParticleSystemController>& t);

    void PlayTargetPS();
    void PlayIndex0PS() { PlayAt(0); }
    void PlayIndex1PS() { PlayAt(1); }
    // Moves the target system to this controller's place and plays it.
    void ResetPosAndPlayTargetPS();
    void StopTargetPS();
    void StopEmission();
    void StartEmission();
    // Unparents the target system; it stays where it is in the world.
    void DetatchTarget();
    // Detaches the target and has it destroy itself after the same delay.
    void DestroyTarget();
    void DistortScreenShortcut();
    // Destroys this controller's object after `_destroyDelay` seconds, once.
    void StartDestroyCor();

    engine::ParticleSystem* Target() const;
    bool IsDestroying() const { return _destroying; }

private:
    void PlayAt(int index);
    Routine DestroyRoutine();

    bool _destroying = false;
};
