#include "engine/ui/Raycast.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"

namespace engine::ui::detail {

namespace {
struct Walk {
    Vector2 point;
    const Camera* camera;
    int depth = 0;
    std::vector<RaycastResult>* out;
};

void Collect(const Transform& t, int sortingOrder, Walk& walk) {
    GameObject& go = t.GetGameObject();
    if (!go.IsActiveInHierarchy()) return;
    if (const Canvas* canvas = go.GetComponent<Canvas>()) {
        // A switched-off canvas hides its whole subtree.
        if (!canvas->IsEnabled()) return;
        if (canvas->overrideSorting) sortingOrder = canvas->sortingOrder;
    }
    for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->IsActiveAndEnabled()) continue;
        const int depth = ++walk.depth;
        if (!g->Raycast(walk.point, walk.camera)) continue;
        RaycastResult r;
        r.gameObject = &go;
        r.graphic = g;
        r.eventCamera = walk.camera;
        r.sortingOrder = sortingOrder;
        r.depth = depth;
        r.screenPosition = walk.point;
        if (const RectTransform* rt = go.GetComponent<RectTransform>())
            RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, walk.point, walk.camera, r.worldPosition);
        if (walk.camera) {
            Vector3 origin, direction;
            if (ScreenRay(walk.camera, walk.point, origin, direction))
                r.distance = glm::length(r.worldPosition - origin);
        }
        walk.out->push_back(std::move(r));
    }
    for (const Transform* child : t.Children())
        Collect(*child, sortingOrder, walk);
}
} // namespace

void RaycastCanvases(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    int depth = 0;
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        if (!canvas->IsRootCanvas()) continue;
        const Camera* camera = canvas->GetEventCamera();
        // A world canvas is only hit through a camera.
        if (canvas->renderMode == RenderMode::WorldSpace && !camera) continue;
        Walk walk{screenPoint, camera, depth, &results};
        Collect(canvas->GetTransform(), canvas->sortingOrder, walk);
        depth = walk.depth;
    }
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if ((a.eventCamera == nullptr) != (b.eventCamera == nullptr)) return a.eventCamera == nullptr;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.distance < b.distance;
    });
}

} // namespace engine::ui::detail
