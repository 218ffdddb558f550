/*
 * Registers a sprite image's content fields and keeps its fill amount within 0 to 1.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::ui {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::_sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::_fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
}

void Image::Awake() {
    Graphic::Awake();
    // Describe registers the field itself, not the setter, so a loaded value is limited here.
    SetFillAmount(_fillAmount);
}

// NaN is caught first, since a clamp built on comparisons may let it through.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

} // namespace engine::ui
