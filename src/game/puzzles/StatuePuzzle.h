#pragma once
// The statue puzzle's announcement that the player reached its viewpoint; the goggles come off on it. The puzzle
// itself comes with the statue puzzle work.
#include "engine/core/Event.h"

class StatuePuzzle {
public:
    static inline engine::Event<> EventPuzzleUnlocked;
};
