#pragma once
// A scroll view: dragging moves its content inside the viewport along the allowed axes; released, the
// content keeps its velocity and slows down (inertia). The normalised position is 0 at the left/bottom end
// and 1 at the right/top end. Elastic content is held inside the viewport like clamped content.
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    NAURO_TYPE(ScrollRect, Component)
public:
    Ref<RectTransform> content;
    // The visible window; the scroll view's own rectangle when not set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;
    // The fraction of velocity left after one second.
    float decelerationRate = 0.135f;

    static void Describe(TypeBuilder<ScrollRect>& t);

    // Pixels per second (viewport units).
    Vector2 GetVelocity() const { return _velocity; }
    void SetVelocity(const Vector2& v) { _velocity = v; }
    void StopMovement() { _velocity = Vector2(0.0f); }

    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate() override;

private:
    const RectTransform* ViewRect() const;
    // The content's and the view's extents in the view's local space.
    bool Bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const;
    // Moves the content by `offset` in view space.
    void MoveContent(const Vector2& offset);
    // The move that brings the content back inside the view (zero when it is inside).
    Vector2 ClampOffset() const;
    void SetAxisNormalized(int axis, float value);

    Vector2 _velocity{0.0f};
    bool _dragging = false;
    Vector2 _pointerStart{0.0f};
    Vector2 _contentStart{0.0f};
    Vector2 _previousPosition{0.0f};
};

} // namespace engine::ui
