/*
 * Turns anchors, pivot, size and offset into a rectangle and a Transform position. Rectangles are
 * computed on demand from the parent's size, while Transforms are written when a placement runs,
 * so code that reads a Transform has to sync first. Setters store the value and call
 * SyncHierarchy, which places the ancestors from the top, then the subtree. A screen root takes
 * its size from the screen or its camera instead of its own fields. RectTransformUtility meets a
 * screen ray with the rectangle's plane and tests the point in local space.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCamera.h"

namespace engine::ui {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("sizeDelta", &RectTransform::_sizeDelta)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition);
}

void RectTransform::Awake() { SyncTransform(); }

void RectTransform::SetAnchorMin(const Vector2& v) {
    _anchorMin = v;
    SyncHierarchy();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    _anchorMax = v;
    SyncHierarchy();
}
void RectTransform::SetPivot(const Vector2& v) {
    _pivot = v;
    SyncHierarchy();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    _sizeDelta = v;
    SyncHierarchy();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    _anchoredPosition = v;
    SyncHierarchy();
}

// One sync after all four writes, where four setters would each walk the subtree.
void RectTransform::SetLayout(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& sizeDelta,
                              const Vector2& anchoredPosition) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _sizeDelta = sizeDelta;
    _anchoredPosition = anchoredPosition;
    SyncHierarchy();
}

// The offsets are the rectangle's corners measured from its anchors: position 0, size 100 and
// pivot 0.5 give -50 and 50.
Vector2 RectTransform::GetOffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
Vector2 RectTransform::GetOffsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2(1.0f) - _pivot); }

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Moves the lower-left corner and leaves the other in place. From -50 to -30 with size 100 and
    // pivot 0.5, size becomes 80 and position 10, so the max is still 10 + 40 = 50.
    const Vector2 offset = v - GetOffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += offset * (Vector2(1.0f) - _pivot);
    SyncHierarchy();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 offset = v - GetOffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += offset * _pivot;
    SyncHierarchy();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    // Solves GetRectInParent's size formula for sizeDelta: a parent of 400 with anchors 0.25 and
    // 0.75 gives 200, so a size of 300 needs 100.
    _sizeDelta[i] = size - ParentSize()[i] * (_anchorMax[i] - _anchorMin[i]);
    SyncHierarchy();
}

RectTransform* RectTransform::GetParentRectTransform() const {
    // Looks at the direct parent alone: a plain Transform in between cuts the chain, and the
    // element counts as having no parent rectangle.
    const Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsScreenRoot() const {
    if (GetParentRectTransform()) return false;
    const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() && canvas->renderMode != RenderMode::WorldSpace;
}

Vector2 RectTransform::ParentSize() const {
    if (const RectTransform* parent = GetParentRectTransform()) return RectSize(parent->GetRect());
    return Vector2(0.0f);
}

namespace {
// The pixels a screen root covers: its camera's part of the screen, or the whole screen.
Vector2 ScreenRootSize(const Camera* camera) {
    if (camera)
        return Vector2(static_cast<float>(camera->GetPixelWidth()), static_cast<float>(camera->GetPixelHeight()));
    return Vector2(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

const Camera* PlacementCamera(const GameObject& go) {
    const Canvas* canvas = go.GetComponent<Canvas>();
    return canvas ? canvas->GetPlacementCamera() : nullptr;
}
} // namespace

Rect RectTransform::GetRect() const {
    if (IsScreenRoot()) {
        // Read afresh, not from _sizeDelta, which may date from before a screen change.
        const Vector2 screen = ScreenRootSize(PlacementCamera(GetGameObject()));
        return Rect{-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y};
    }
    return GetRectInParent(ParentSize());
}

Rect RectTransform::GetRectInParent(const Vector2& parentSize) const {
    // Local space has the pivot at its origin: parent width 400, anchors 0 and 1, sizeDelta -20
    // and pivot 0.5 give width 380 from x = -190.
    const Vector2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::PlaceAsScreenRoot() const {
    const Camera* camera = PlacementCamera(GetGameObject());
    const Vector2 screen = ScreenRootSize(camera);
    // The root's own layout fields are overwritten, so values set on it through the setters do not
    // last.
    _anchorMin = _anchorMax = Vector2(0.0f);
    _pivot = Vector2(0.5f);
    _sizeDelta = screen;
    _anchoredPosition = screen * 0.5f;
    Transform& t = GetTransform();
    if (!camera) {
        // An overlay: one world unit per pixel, origin at the screen's bottom-left corner.
        t.SetPosition(Vector3(screen * 0.5f, 0.0f));
        t.SetRotation(QuaternionIdentity);
        t.SetLocalScale(Vector3(1.0f));
        return;
    }
    // In front of the camera, facing it, scaled so that it fills the camera's view.
    const Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    const Transform& view = camera->GetTransform();
    // canvas cannot be null: Place comes here only after IsScreenRoot has found one.
    const float distance = canvas->planeDistance;
    // In perspective the view grows with distance: 10 units away with a 90 degree field it is 20
    // high, so 1000 pixels get scale 0.02.
    const float viewHeight = camera->orthographic
                                 ? 2.0f * camera->orthographicSize
                                 : 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float scale = screen.y > 0.0f ? viewHeight / screen.y : 1.0f;
    t.SetPosition(view.GetPosition() + view.GetForward() * distance);
    t.SetRotation(view.GetRotation());
    t.SetLocalScale(Vector3(scale));
}

void RectTransform::PlaceIn(const Rect& parentRect) const {
    Transform& t = GetTransform();
    // The pivot picks the point between the two anchors: a parent from x = -200 with width 400,
    // anchors 0.25 and 0.75 and pivot 0.5 give 0.
    const Vector2 anchorPoint =
        RectMin(parentRect) + RectSize(parentRect) * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
    const Vector2 local = anchorPoint + _anchoredPosition;
    t.SetLocalPosition(Vector3(local, t.GetLocalPosition().z));
}

void RectTransform::Place() const {
    if (IsScreenRoot()) return PlaceAsScreenRoot();
    // The top of a world-space tree has no parent rectangle: its Transform is placed by hand.
    if (const RectTransform* parent = GetParentRectTransform()) PlaceIn(parent->GetRect());
}

void RectTransform::SyncTransform() const { PlaceWithAncestors(); }

Rect RectTransform::PlaceWithAncestors() const {
    const RectTransform* parent = GetParentRectTransform();
    if (!parent) {
        Place();
        return GetRect();
    }
    // Each rectangle is worked out once on the way down, instead of again from the top for every element.
    const Rect parentRect = parent->PlaceWithAncestors();
    PlaceIn(parentRect);
    return GetRectInParent(RectSize(parentRect));
}

// Ancestors are not moved, so the caller places them first. With a null parentRect, Place looks up
// the parent itself.
Rect RectTransform::PlaceAlone(const Rect* parentRect) const {
    if (!parentRect) {
        Place();
        return GetRect();
    }
    PlaceIn(*parentRect);
    return GetRectInParent(RectSize(*parentRect));
}

// Parent before child, with each rectangle handed down. A child without a RectTransform stops the
// walk there, so elements under it are not placed.
void RectTransform::PlaceSubtree(const Rect* parentRect) const {
    const Rect rect = PlaceAlone(parentRect);
    for (const Transform* child : GetTransform().Children())
        if (const RectTransform* rt = child->GetGameObject().GetComponent<RectTransform>()) rt->PlaceSubtree(&rect);
}

void RectTransform::SyncHierarchy() const {
    const RectTransform* parent = GetParentRectTransform();
    if (!parent) return PlaceSubtree(nullptr);
    const Rect parentRect = parent->PlaceWithAncestors();
    PlaceSubtree(&parentRect);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vector3(r.x, r.y, 0.0f), Vector3(r.x, r.y + r.height, 0.0f), Vector3(r.x + r.width, r.y + r.height, 0.0f),
            Vector3(r.x + r.width, r.y, 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncTransform();
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Transform& t = GetTransform();
    for (Vector3& c : corners)
        c = t.TransformPoint(c);
    return corners;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    Vector3 origin, direction;
    if (!detail::ScreenRay(camera, screenPoint, origin, direction)) return false;
    rect.SyncTransform();
    const Transform& t = rect.GetTransform();
    const Vector3 normal = t.GetForward();
    const float denom = glm::dot(normal, direction);
    // Nearly parallel to the plane, the ray has no usable meeting point; worldPoint is left
    // unchanged on each false return.
    if (std::fabs(denom) < 1e-6f) return false;
    const float distance = glm::dot(normal, t.GetPosition() - origin) / denom;
    // A camera sees only what lies in front of it; the screen itself meets any plane.
    if (camera && distance < 0.0f) return false;
    worldPoint = origin + direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    // Local coordinates start at the pivot, as GetRect's do, so the two can be compared.
    localPoint = Vector2(rect.GetTransform().InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    // The call on the left runs first and syncs the Transform; when it fails, local is not read.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && RectContains(rect.GetRect(), local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    return detail::WorldToScreen(camera, worldPoint);
}

} // namespace engine::ui
