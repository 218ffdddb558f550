#pragma once
// The panel the HUD opens after the player's death: one battery per maximum life, and the two buttons, try
// again and quit, whose class-level events the episode flow acts on.
#include <vector>

#include "game/Prelude.h"

namespace engine::ui {
class Image;
} // namespace engine::ui

class GameoverPanel : public engine::Component {
    NAURO_TYPE(GameoverPanel, engine::Component)
public:
    // Raised each time the panel becomes enabled.
    static inline engine::Event<> EventGameOverPanelEnabled;
    // The player wants the current part again.
    static inline engine::Event<> EventButtonTryAgainPressed;
    // The player leaves the episode.
    static inline engine::Event<> EventButtonQuitPressed;

    // Battery icons in slot order.
    std::vector<Ref<engine::ui::Image>> batteryImages;

    static void Describe(engine::TypeBuilder<GameoverPanel>& t);

    void ButtonPressed_TryAgain();
    void ButtonPressed_Quit();

protected:
    void OnEnable() override;
};
