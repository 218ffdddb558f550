#pragma once
// The off-screen side arrow on a child of an enemy. Only its identity is here so far: the enemy finds it and
// switches it on and off; the arrow's drawing comes with the enemy overlays.
#include "game/Prelude.h"

class TargetIndicator : public engine::Component {
    NAURO_TYPE(TargetIndicator, engine::Component)
};
