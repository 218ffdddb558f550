#pragma once
// The behaviour-graph node that switches an enemy cut-scene on or off; only its announcement is here so far,
// the node itself comes with the behaviour graph.
#include "engine/core/Event.h"

class EnemyBehaviourSetCutscene {
public:
    static inline engine::Event<bool> EventSetCutsceneActive;
};
