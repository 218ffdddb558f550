#pragma once
// The screen slime's announcement: true when the slime crosses the level's threshold upward, false when it fades
// out or is cleared. The effect itself comes with the screen-effects work.
#include "engine/core/Event.h"

class Slime2DScreenEffect {
public:
    static inline engine::Event<bool> EventSlimeActivated;
};
