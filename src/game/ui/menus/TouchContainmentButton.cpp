/*
 * Turns a click's screen position into a point local to this rectangle and puts a new tap effect
 * there; if the conversion fails, no effect is made.
 */
#include "game/ui/menus/TouchContainmentButton.h"

#include "engine/ui/RectTransform.h"

void TouchContainmentButton::OnPointerClick(engine::ui::PointerEventData& eventData) {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    Vector2 local(0.0f);
    if (!rect || !tapPrefab ||
        !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position,
                                                                              eventData.pressEventCamera, local))
        return;
    // Made as a child of this object because the point is in this rectangle's space.
    GameObject* tap = engine::Instantiate(*tapPrefab, &GetTransform());
    if (auto* tapRect = tap ? tap->GetComponent<engine::ui::RectTransform>() : nullptr)
        tapRect->SetAnchoredPosition(local);
}
