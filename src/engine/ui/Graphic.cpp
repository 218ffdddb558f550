/*
 * Gives a graphic its rectangle and canvas and decides whether a pointer hits it. Raycast tests
 * the plain flags first, then the rectangle, and leaves the canvas group check to CatchesRays for
 * points inside.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::_color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("material", &Graphic::material);
}

// Called for its side effect: a missing RectTransform is added here.
void Graphic::Awake() { GetRectTransform(); }

RectTransform& Graphic::GetRectTransform() {
    GameObject& go = GetGameObject();
    if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

bool Graphic::CatchesRays() const {
    return raycastTarget && IsActiveAndEnabled() && CanvasGroup::AllowsRaycasts(GetGameObject());
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    // Looked up directly, not through GetRectTransform, so a hit test adds no component; without a
    // RectTransform nothing is hit.
    const RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera)) return false;
    return CatchesRays();
}

} // namespace engine::ui
