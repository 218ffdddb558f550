#pragma once
// Base of the overlay panels that special enemies carry (a horde's counter panel): when created it announces
// itself so the HUD can adopt it into its own canvas, then hides until its owner shows it.
#include "game/Prelude.h"

class ExtraUIPanel : public engine::Component {
    NAURO_TYPE(ExtraUIPanel, engine::Component)
public:
    // The new panel, raised from its creation; the HUD re-parents it into its overlay container.
    static inline engine::Event<ExtraUIPanel*> EventSpawnedPanel;

    static void Describe(engine::TypeBuilder<ExtraUIPanel>&) {}

protected:
    // A subclass that overrides this calls it first.
    void Awake() override;
};
