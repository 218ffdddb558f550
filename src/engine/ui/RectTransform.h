#pragma once
// The layout of a UI element inside its parent's rectangle: anchors (fractions of the parent), a pivot
// (fraction of its own rectangle), a size delta and an anchored position (pivot relative to the anchors).
// It sits beside the object's Transform and keeps the Transform's local position in step, so world corners
// and world positions follow the layout. A root screen-space canvas fills the screen: world units are then
// screen pixels, origin bottom-left, y up.
#include <array>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
    NAURO_TYPE(RectTransform, Component)
public:
    static void Describe(TypeBuilder<RectTransform>& t);

    Vector2 GetAnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& v);
    Vector2 GetAnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& v);
    Vector2 GetPivot() const { return _pivot; }
    void SetPivot(const Vector2& v);
    Vector2 GetSizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& v);
    Vector2 GetAnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& v);
    // Edges of the rectangle relative to the anchor corners (lower-left and upper-right).
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(const Vector2& v);
    // All four at once, laid out once (a layout group places many children every frame).
    void SetLayout(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& sizeDelta,
                   const Vector2& anchoredPosition);
    // Sets the size along one axis, keeping the anchors (the size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in this object's local space (the pivot at the origin).
    Rect GetRect() const;
    // The same inside a parent of the given size, for passes that walk a tree from the top.
    Rect GetRectInParent(const Vector2& parentSize) const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // The parent's layout rectangle, or null at the top of a UI tree.
    RectTransform* GetParentRectTransform() const;
    // Writes the layout into the Transform (this element, after its ancestors). Every query does this first;
    // call it after moving things by hand.
    void SyncTransform() const;
    // Same, then for every descendant.
    void SyncHierarchy() const;
    // For passes that walk a tree from the top, placing as they go: places this element alone, inside its
    // parent's rectangle `parentRect` (null: as the top of its tree, or below an element without a layout), and
    // returns its own rectangle.
    Rect PlaceAlone(const Rect* parentRect) const;

protected:
    void Awake() override;

private:
    Vector2 ParentSize() const;
    // Whether this is the root of a screen-space canvas, whose rectangle is the screen.
    bool IsScreenRoot() const;
    void Place() const;
    void PlaceAsScreenRoot() const;
    void PlaceIn(const Rect& parentRect) const;
    // Places the elements from the top of the tree down to this one; returns this one's rectangle.
    Rect PlaceWithAncestors() const;
    // Places this element (inside `parentRect` when given) and everything below it, top down.
    void PlaceSubtree(const Rect* parentRect) const;

    // Mutable: a screen root's values follow the screen whenever it is placed.
    mutable Vector2 _anchorMin{0.5f, 0.5f};
    mutable Vector2 _anchorMax{0.5f, 0.5f};
    mutable Vector2 _pivot{0.5f, 0.5f};
    mutable Vector2 _sizeDelta{100.0f, 100.0f};
    mutable Vector2 _anchoredPosition{0.0f, 0.0f};
};

// Screen-point helpers. A null camera stands for a screen-space overlay canvas (world units are pixels).
struct RectTransformUtility {
    // The point where the screen ray meets the rectangle's plane, in its local space; false when the ray
    // runs parallel to the plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Camera* camera);
    // Where a world point shows on the screen (its x and y for a null camera).
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

} // namespace engine::ui
