#pragma once
// Small screen helpers shared by the AR tools.
#include "game/Prelude.h"

class OnTopUtilities {
public:
    // The centre of the screen in pixels.
    static Vector2 GetScreenCenter() {
        return Vector2(static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f);
    }
};
