#pragma once
// The gallery unit's touch area: a tap leaves a tap effect where the finger touched.
#include "engine/ui/PointerEvents.h"
#include "game/Prelude.h"

class TouchContainmentButton : public engine::Component, public engine::ui::IPointerClickHandler {
    NAURO_TYPE(TouchContainmentButton, engine::Component)
public:
    engine::Template* tapPrefab = nullptr;

    static void Describe(engine::TypeBuilder<TouchContainmentButton>& t) {
        t.Field("tapPrefab", &TouchContainmentButton::tapPrefab);
    }

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};
