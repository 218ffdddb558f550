#pragma once
// Relays a skinned ghost renderer's visibility reports; the enemy turns them into its class-level events.
#include <functional>

#include "game/Prelude.h"

class EnemyVisibilityTriggers : public engine::Component {
    NAURO_TYPE(EnemyVisibilityTriggers, engine::Component)
public:
    // Per-object callbacks, no arguments.
    Event<> EventRendererBecameVisible;
    Event<> EventRendererBecameInvisible;

protected:
    void OnBecameVisible() override {
        if (EventRendererBecameVisible.HasListeners()) EventRendererBecameVisible.Raise();
    }
    void OnBecameInvisible() override {
        if (EventRendererBecameInvisible.HasListeners()) EventRendererBecameInvisible.Raise();
    }
};
