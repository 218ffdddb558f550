#pragma once
// An on/off control: a tap flips it and calls its value-changed list (listeners read GetIsOn).
#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
    NAURO_TYPE(Toggle, Selectable)
public:
    CallbackList onValueChanged;

    static void Describe(TypeBuilder<Toggle>& t);

    bool GetIsOn() const { return _isOn; }
    // Calls the value-changed list when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }

    void OnPointerClick(PointerEventData& data) override;

private:
    bool _isOn = true;
};

} // namespace engine::ui
