#pragma once
// The pause panel's announcements: the pause menu opened, and the resume countdown ended. The panel itself
// comes with the HUD work.
#include "engine/core/Event.h"

class PausePanel {
public:
    static inline engine::Event<> EventPauseMenuEnabled;
    static inline engine::Event<> EventPauseMenuDisable;
};
