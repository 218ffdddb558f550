#pragma once
// The one-shot nodes that reach out of the ghost: switching an enemy cut-scene on or off, starting a sub-episode,
// and starting the ghost's sudden appearance.
#include "game/behaviours/EnemyBehaviour.h"

class EpisodeStructure;

class EnemyBehaviourSetCutscene : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourSetCutscene, EnemyBehaviour)
public:
    // The game manager relays it as its own enemy cut-scene event.
    static inline Event<bool> EventSetCutsceneActive;

    bool setCutsceneActive = false;
    // Run the node whenever its object becomes active, whatever the graph says.
    bool executeOnActivation = false;

    static void Describe(TypeBuilder<EnemyBehaviourSetCutscene>& t);

    void EnableBehaviour() override;

protected:
    void OnEnable() override;
};

class EnemyBehaviourStartSubepisode : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourStartSubepisode, EnemyBehaviour)
public:
    // The episode manager starts the given sub-episode.
    static inline Event<EpisodeStructure*> EventStartedSubepisode;

    EpisodeStructure* subEpisode = nullptr;

    static void Describe(TypeBuilder<EnemyBehaviourStartSubepisode>& t);

    void EnableBehaviour() override;
};

class EnemyBehaviourActivateJumpscare : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourActivateJumpscare, EnemyBehaviour)
public:
    // Starts the ghost's sudden-appearance routine on the ghost, then stops.
    void EnableBehaviour() override;
};
