#pragma once
// Ties an object kept across scene loads back to the scene active when it starts, so that scene's unloading
// destroys it.
#include "game/Prelude.h"

class DoDestroyOnLoad : public engine::Component {
    NAURO_TYPE(DoDestroyOnLoad, engine::Component)
protected:
    void Start() override;
};
