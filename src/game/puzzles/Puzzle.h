#pragma once
// The base of every puzzle. Only its identity and its overridable creation step are here so far; the step-back
// opening, light set-up, sub-episodes and events come with the puzzle work.
#include "game/Prelude.h"

class Puzzle : public engine::Component {
    NAURO_TYPE(Puzzle, engine::Component)
};
