/*
 * Keeps a control's extra graphics in step with its state. Creation records each graphic's present
 * colour as its normal one; after that the state methods repaint the whole set through one shared
 * loop, which takes the colour to use for an entry from a small function.
 */
#include "game/ui/menus/AddTargetGraphics.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace Menus {

void AddTargetGraphics::Describe(engine::TypeBuilder<AddTargetGraphics>& t) {
    t.Field("targetGraphics", &AddTargetGraphics::targetGraphics);
    t.Method("ChangeToNormalState", &AddTargetGraphics::ChangeToNormalState)
        .Method("ChangeToSelectedState", &AddTargetGraphics::ChangeToSelectedState)
        .Method("ChangeToDisabledState", &AddTargetGraphics::ChangeToDisabledState)
        .Method("OnToggle", &AddTargetGraphics::OnToggle);
}

void AddTargetGraphics::Awake() {
    button = GetComponent<engine::ui::Button>();
    toggle = GetComponent<engine::ui::Toggle>();
    // Without a button or toggle the normal colours stay as set in the content.
    if (!button && !toggle) return;
    for (TargetGraphic& target : targetGraphics)
        if (target.graphic) target.normalColor = target.graphic->GetColor();
}

template <class F>
void AddTargetGraphics::Paint(F colourOf) {
    for (const TargetGraphic& target : targetGraphics)
        if (target.graphic) target.graphic->SetColor(colourOf(target));
}

void AddTargetGraphics::ChangeToNormalState() {
    // Keeps the selected look on a toggle that is on when something asks for the normal one.
    if (toggle && toggle->GetIsOn()) return;
    Paint([](const TargetGraphic& t) { return t.normalColor; });
}

void AddTargetGraphics::ChangeToSelectedState() {
    Paint([](const TargetGraphic& t) { return t.pressedColor; });
}

void AddTargetGraphics::ChangeToDisabledState() {
    Paint([](const TargetGraphic& t) {
        const Color32& c = t.disabledColor;
        // Scales the channels from 0-255 to 0-1, so 51 becomes 0.2 and 255 becomes 1.
        return engine::Color(c.r, c.g, c.b, c.a) / 255.0f;
    });
}

void AddTargetGraphics::OnToggle(bool active) {
    if (active)
        ChangeToSelectedState();
    else
        ChangeToNormalState();
}

} // namespace Menus
