#pragma once
// The HUD canvas of the gameplay scene. Here: its instance, the info button's announcement and the placing of
// episode panels on the HUD; the part-kind HUD, overlays, crosshair and game-over handling come with the HUD work.
#include "game/Prelude.h"

class BasePanel;

class CanvasManager : public engine::Component {
    NAURO_TYPE(CanvasManager, engine::Component)
public:
    // The player asks for the current puzzle's tutorial.
    static inline engine::Event<> EventInfoButtonPressed;
    // The scene's canvas manager, set when it is created; never cleared.
    static inline Ref<CanvasManager> Instance;

    // Parent of prize panels.
    Ref<GameObject> prizePanelsContainer;
    Ref<GameObject> infoButton;

    static void Describe(engine::TypeBuilder<CanvasManager>& t);

    // Makes the panel template under this canvas as its last child (a prize panel under the prize container,
    // keeping its world placement). Null when nothing was made.
    BasePanel* InstantiatePanel(const engine::Template* panel);
    void ShowInfoButton();
    void HideInfoButton();
    void ButtonPressed_InfoButton();

protected:
    void Awake() override;
};
