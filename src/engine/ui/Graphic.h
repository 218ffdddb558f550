#pragma once
// Base of everything the UI draws: a colour, an optional material and whether it catches pointer rays.
// No pixels are drawn; the state is what tweens animate and tests read.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class Material;
} // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
    NAURO_TYPE(Graphic, Component)
public:
    bool raycastTarget = true;
    // Drawn with this material instead of the default UI one (a content asset, not owned).
    Material* material = nullptr;

    static void Describe(TypeBuilder<Graphic>& t);

    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float GetAlpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // Added on first use when content left it out.
    RectTransform& GetRectTransform();
    // The nearest canvas above (or on) this object, or null outside any canvas.
    Canvas* GetCanvas() const;

    // Whether a pointer at `screenPoint` hits this graphic: active, a raycast target, inside its rectangle
    // and not under a canvas group that lets rays through.
    bool Raycast(const Vector2& screenPoint, const Camera* eventCamera);
    // The same without the rectangle: active, a raycast target, and no canvas group lets rays through it.
    bool CatchesRays() const;

protected:
    void Awake() override;

private:
    Color _color = Colors::white;
};

} // namespace engine::ui
