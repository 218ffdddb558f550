#pragma once
// World-space labels that turn to the camera: a text (count-downs, names) and a status bar that also fills and
// tints a bar by a value.
#include <string>

#include "game/Prelude.h"

namespace engine {
class MeshRenderer;
namespace ui {
class MeshText;
}
} // namespace engine

namespace NauroAR::Utilities {

class TextBillboard3D : public engine::Component {
    NAURO_TYPE(TextBillboard3D, engine::Component)
public:
    Ref<engine::ui::MeshText> text;
    bool lookAtCamera = true;

    static void Describe(engine::TypeBuilder<TextBillboard3D>& t);

    // Whole seconds rounded up ("1" for 0.2); "0" for zero or less.
    void SetSeconds(float seconds);
    void SetText(std::string value);

protected:
    void Update() override;
};

class StatusBarBillboard : public TextBillboard3D {
    NAURO_TYPE(StatusBarBillboard, TextBillboard3D)
public:
    Ref<engine::MeshRenderer> meshRenderer;
    Color minimumColor{1.0f, 0.0f, 0.0f, 1.0f};
    Color maximumColor{0.0f, 1.0f, 0.0f, 1.0f};
    Ref<GameObject> bar;

    static void Describe(engine::TypeBuilder<StatusBarBillboard>& t);

    // Shows `current` as seconds, and the share current / maxValue (0..1) as the bar's x scale and its colour.
    void SetBarValue(float current, float maxValue);
};

} // namespace NauroAR::Utilities
