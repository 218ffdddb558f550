/*
 * Clicks go through the same setter as code, so listeners hear only of real changes.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::_isOn).Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    // Stored before the call so that listeners read the new value.
    _isOn = on;
    onValueChanged.Invoke();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

} // namespace engine::ui
