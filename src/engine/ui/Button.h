#pragma once
// A control that calls its click list when tapped (pressed and released on it without dragging away).
#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
    NAURO_TYPE(Button, Selectable)
public:
    CallbackList onClick;

    static void Describe(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }

    // Calls the click list when the button is interactable.
    void Press();
    void OnPointerClick(PointerEventData& data) override;
};

} // namespace engine::ui
