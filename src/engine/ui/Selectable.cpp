/*
 * A press selects the control if it accepts input at that moment; the state is worked out on each
 * call, not cached.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::_interactable).Field("targetGraphic", &Selectable::targetGraphic);
    t.Method("Select", &Selectable::Select);
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

// Does not check IsInteractable, so code can select a disabled control. Without a current event
// system nothing happens.
void Selectable::Select() {
    if (EventSystem* es = EventSystem::GetCurrent()) es->SetSelectedGameObject(&GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) Select();
}

} // namespace engine::ui
