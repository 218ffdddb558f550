#pragma once
// Base of the UI controls: whether it takes input (its own switch and the canvas groups above it), and
// becoming the selected object when pressed.
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Selectable : public Component, public IPointerDownHandler {
    NAURO_TYPE(Selectable, Component)
public:
    // The graphic that shows the control's state (not owned).
    Ref<Graphic> targetGraphic;

    static void Describe(TypeBuilder<Selectable>& t);

    bool GetInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Its own switch, every canvas group above it, and active and enabled.
    bool IsInteractable() const;
    void Select();

    void OnPointerDown(PointerEventData& data) override;

private:
    bool _interactable = true;
};

} // namespace engine::ui
