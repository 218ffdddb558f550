#pragma once
// A named colour of the menu look, shared by every graphic that ColorConnector paints with it.
#include "game/Prelude.h"

class ColorLinker : public engine::Asset {
    NAURO_TYPE(ColorLinker, engine::Asset)
public:
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};

    ColorLinker() = default;
    explicit ColorLinker(const engine::Color& value) : color(value) {}

    static void Describe(engine::TypeBuilder<ColorLinker>& t) { t.Field("color", &ColorLinker::color); }

    // The colour; fully transparent black counts as unset and throws Menus::MissingReferenceException.
    engine::Color Color() const;
};
