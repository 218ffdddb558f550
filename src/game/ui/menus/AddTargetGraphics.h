#pragma once
// Recolours a set of graphics of a button or toggle for its normal, selected and disabled looks (the
// footer tabs use it). The look made in the content is the normal look.
#include <cstdint>
#include <vector>

#include "game/Prelude.h"

namespace engine::ui {
class Button;
class Graphic;
class Toggle;
} // namespace engine::ui

namespace Menus {

// A colour of four 8-bit channels.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    static void Describe(engine::TypeBuilder<Color32>& t) {
        t.Field("r", &Color32::r).Field("g", &Color32::g).Field("b", &Color32::b).Field("a", &Color32::a);
    }
};

struct TargetGraphic {
    Ref<engine::ui::Graphic> graphic;
    engine::Color normalColor{1.0f};
    engine::Color pressedColor{1.0f};
    Color32 disabledColor;
    static void Describe(engine::TypeBuilder<TargetGraphic>& t) {
        t.Field("graphic", &TargetGraphic::graphic)
            .Field("normalColor", &TargetGraphic::normalColor)
            .Field("pressedColor", &TargetGraphic::pressedColor)
            .Field("disabledColor", &TargetGraphic::disabledColor);
    }
};

class AddTargetGraphics : public engine::Component {
    NAURO_TYPE(AddTargetGraphics, engine::Component)
public:
    std::vector<TargetGraphic> targetGraphics;
    // Found on its own object when created; either may be missing.
    Ref<engine::ui::Button> button;
    Ref<engine::ui::Toggle> toggle;

    static void Describe(engine::TypeBuilder<AddTargetGraphics>& t);

    // Nothing while the toggle is on.
    void ChangeToNormalState();
    void ChangeToSelectedState();
    void ChangeToDisabledState();
    // Bound in content to the toggle's value change: selected when on, normal when off.
    void OnToggle(bool active);

protected:
    void Awake() override;

private:
    template <class F>
    void Paint(F colourOf);
};

} // namespace Menus
