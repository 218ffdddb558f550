#include "engine/ui/Raycast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"

namespace engine::ui::detail {

namespace {
struct Walk {
    Vector3 origin;
    Vector3 direction;
    Vector2 point;
    const Camera* camera;
    int depth = 0;
    std::vector<RaycastResult>* out;
};

Matrix4x4 LocalMatrix(const Transform& t) {
    Matrix4x4 m = glm::mat4_cast(t.GetLocalRotation());
    const Vector3 s = t.GetLocalScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t.GetLocalPosition(), 1.0f);
    return m;
}

// Meets the ray with the rectangle's plane in its local space; the line parameter is the same in world space.
bool HitRect(const Walk& walk, const Matrix4x4& localToWorld, const Rect& rect, float& t) {
    const Matrix4x4 toLocal = glm::inverse(localToWorld);
    const Vector3 o(toLocal * Vector4(walk.origin, 1.0f));
    const Vector3 d(toLocal * Vector4(walk.direction, 0.0f));
    if (std::fabs(d.z) < 1e-9f) return false;
    t = -o.z / d.z;
    // A camera sees only what lies in front of it; the screen itself meets any plane.
    if (walk.camera && t < 0.0f) return false;
    return RectContains(rect, Vector2(o + d * t));
}

// Looks for hits on one element; `rt` and `rect` are its layout, if it has one.
void CollectHits(GameObject& go, const RectTransform* rt, const Rect& rect, const Matrix4x4& localToWorld,
                 int sortingOrder, Walk& walk) {
    for (const auto& c : go.Components()) {
        if (!c->IsA(Graphic::StaticType()) || !c->IsActiveAndEnabled()) continue;
        auto* g = static_cast<Graphic*>(c.get());
        const int depth = ++walk.depth;
        float t = 0.0f;
        if (!rt || !g->raycastTarget || !HitRect(walk, localToWorld, rect, t) || !g->CatchesRays()) continue;
        RaycastResult r;
        r.gameObject = &go;
        r.graphic = g;
        r.eventCamera = walk.camera;
        r.sortingOrder = sortingOrder;
        r.depth = depth;
        r.screenPosition = walk.point;
        r.worldPosition = walk.origin + walk.direction * t;
        r.distance = walk.camera ? t * glm::length(walk.direction) : 0.0f;
        walk.out->push_back(std::move(r));
    }
}

// Walks a canvas tree top down in one pass: it lays out every element below a layout, shown or not (as
// RectTransform::SyncHierarchy does), and looks for hits among the shown ones, carrying each element's world
// matrix and rectangle so that nothing is looked up twice. An element is laid out before its matrix is read.
// `parentRect` is the parent's rectangle, null above the first RectTransform; `parentToWorld` is null at the top.
void PlaceAndCollect(const Transform& transform, const Matrix4x4* parentToWorld, const Rect* parentRect, bool place,
                     bool collect, int sortingOrder, Walk& walk) {
    GameObject& go = transform.GetGameObject();
    collect = collect && go.IsActiveInHierarchy();
    const RectTransform* rt = nullptr;
    bool hidden = false;
    for (const auto& c : go.Components()) {
        const TypeInfo& type = c->GetType();
        if (&type == &RectTransform::StaticType()) {
            rt = static_cast<const RectTransform*>(c.get());
        } else if (&type == &Canvas::StaticType()) {
            const auto* canvas = static_cast<const Canvas*>(c.get());
            // A switched-off canvas hides its whole subtree.
            if (!canvas->IsEnabled()) hidden = true;
            if (canvas->overrideSorting) sortingOrder = canvas->sortingOrder;
        }
    }
    if (hidden) collect = false;
    place = place && rt;
    if (!place && !collect) return;
    Rect rect;
    if (place)
        rect = rt->PlaceAlone(parentRect);
    else if (rt)
        rect = parentRect ? rt->GetRectInParent(RectSize(*parentRect)) : rt->GetRect();
    // Only a shown element needs its matrix (the children of a hidden one are hidden too).
    Matrix4x4 localToWorld(1.0f);
    if (collect) {
        localToWorld = parentToWorld ? *parentToWorld * LocalMatrix(transform) : transform.GetLocalToWorldMatrix();
        CollectHits(go, rt, rect, localToWorld, sortingOrder, walk);
    }
    for (const Transform* child : transform.Children())
        PlaceAndCollect(*child, &localToWorld, rt ? &rect : nullptr, place, collect, sortingOrder, walk);
}
} // namespace

void RaycastCanvases(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    int depth = 0;
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        if (!canvas->IsRootCanvas()) continue;
        const Camera* camera = canvas->GetEventCamera();
        // A world canvas is only hit through a camera.
        if (canvas->renderMode == RenderMode::WorldSpace && !camera) continue;
        Walk walk{{}, {}, screenPoint, camera, depth, &results};
        if (!ScreenRay(camera, screenPoint, walk.origin, walk.direction)) continue;
        // The whole tree is laid out on the way, so that the walk reads the Transforms as they are; a canvas
        // inside another layout has its ancestors laid out first.
        const RectTransform* rt = canvas->GetGameObject().GetComponent<RectTransform>();
        if (const RectTransform* parent = rt ? rt->GetParentRectTransform() : nullptr) parent->SyncTransform();
        PlaceAndCollect(canvas->GetTransform(), nullptr, nullptr, true, true, canvas->sortingOrder, walk);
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
