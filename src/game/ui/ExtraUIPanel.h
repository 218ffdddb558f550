#pragma once
// The base of the overlay panels that special enemies carry: at creation it announces itself, so the HUD can adopt
// it into its own canvas, and deactivates itself until its owner activates it.
#include "game/Prelude.h"

class ExtraUIPanel : public engine::Component {
    NAURO_TYPE(ExtraUIPanel, engine::Component)
public:
    static inline Event<ExtraUIPanel*> EventSpawnedPanel;

protected:
    // Subclasses that override it call this one first.
    void Awake() override {
        if (EventSpawnedPanel.HasListeners()) EventSpawnedPanel.Raise(this);
        GetGameObject().SetActive(false);
    }
};
