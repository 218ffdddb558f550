#pragma once
// Marks a particle system as drawn inside the UI (in its canvas's order) rather than in the 3D world.
#include "engine/core/Component.h"

namespace engine::ui {

class UIParticle : public Component {
    NAURO_TYPE(UIParticle, Component)
};

} // namespace engine::ui
