#pragma once
// The game-over panel's announcements: it is showing, and which of its two buttons was pressed. The panel
// itself comes with the HUD work.
#include "engine/core/Event.h"

class GameoverPanel {
public:
    static inline engine::Event<> EventGameOverPanelEnabled;
    // The player wants the current part again.
    static inline engine::Event<> EventButtonTryAgainPressed;
    // The player leaves the episode.
    static inline engine::Event<> EventButtonQuitPressed;
};
