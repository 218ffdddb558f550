/*
 * Answers questions about a canvas by walking up the transform tree to the canvases above it.
 * Nothing is cached, so reparenting or a changed field shows in the next call, at the cost of a
 * walk each time. The root decides the render mode and event camera, while sorting stops at the
 * first canvas that overrides it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"

namespace engine::ui {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("worldCamera", &Canvas::worldCamera);
}

void Canvas::Awake() {
    // A canvas lays out through its RectTransform; content may leave it out.
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

namespace {
// Starts at the parent transform, so a canvas does not find itself.
const Canvas* ParentCanvas(const Canvas& c) {
    const Transform* parent = c.GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
}
} // namespace

bool Canvas::IsRootCanvas() const { return ParentCanvas(*this) == nullptr; }

const Canvas& Canvas::GetRootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* p = ParentCanvas(*c))
        c = p;
    return *c;
}

Canvas& Canvas::GetRootCanvas() { return const_cast<Canvas&>(static_cast<const Canvas*>(this)->GetRootCanvas()); }

// A nested canvas with order 9 and no override under a root with order 5 yields 5; with the
// override it yields 9.
int Canvas::GetEffectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        const Canvas* p = ParentCanvas(*c);
        if (!p) break;
        c = p;
    }
    return c->sortingOrder;
}

const Camera* Canvas::GetEventCamera() const {
    const Canvas& root = GetRootCanvas();
    switch (root.renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        // Without its camera, a screen-space-camera canvas is shown as an overlay.
        case RenderMode::ScreenSpaceCamera:
            return root.worldCamera.Get();
        case RenderMode::WorldSpace:
            // A world camera that is unset or destroyed falls back to the main one.
            return root.worldCamera ? root.worldCamera.Get() : detail::MainCamera();
    }
    return nullptr;
}

const Camera* Canvas::GetPlacementCamera() const {
    return IsRootCanvas() && renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
}

} // namespace engine::ui
