/*
 * Scrolling works by comparing two boxes in the view's local space, the content's and the view's,
 * and turning the difference into a change of the content's anchored position. Bounds supplies the
 * boxes, and MoveContent applies an offset measured between them. A drag places the content
 * relative to where it began, while LateUpdate measures the speed of that motion and, once the
 * drag ends, spends it as a decaying glide. Both paths finish with ClampOffset, so edges are
 * handled alike in each.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine::ui {

// Only the settings are registered; velocity and drag state are left out.
void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Method("StopMovement", &ScrollRect::StopMovement);
}

// Null when neither a viewport nor an own layout exists, so callers check the result.
const RectTransform* ScrollRect::ViewRect() const {
    if (const RectTransform* v = viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

// The content's box encloses its four world corners, so scaled or rotated content is measured by
// its full extent. On false the outputs are not filled in and must not be used.
bool ScrollRect::Bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const {
    const RectTransform* view = ViewRect();
    const RectTransform* c = content.Get();
    if (!view || !c) return false;
    view->SyncTransform();
    const Rect viewRect = view->GetRect();
    viewMin = RectMin(viewRect);
    viewMax = RectMax(viewRect);
    // Starting from reversed infinities lets the first corner set both ends.
    contentMin = Vector2(INFINITY);
    contentMax = Vector2(-INFINITY);
    for (const Vector3& corner : c->GetWorldCorners()) {
        const Vector2 p(view->GetTransform().InverseTransformPoint(corner));
        contentMin = glm::min(contentMin, p);
        contentMax = glm::max(contentMax, p);
    }
    return true;
}

Vector2 ScrollRect::GetNormalizedPosition() const {
    Vector2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) return Vector2(0.0f);
    Vector2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // The length that does not fit in the view. Content 1000 wide in a view of 400 hides 600;
        // with its left edge 150 before the view's, the position is 150 / 600 = 0.25. The
        // threshold avoids dividing by almost nothing.
        const float hidden = (cMax[axis] - cMin[axis]) - (vMax[axis] - vMin[axis]);
        // Content that fits in the view is at its start when it sits at or after the view's start.
        result[axis] = hidden > 1e-4f ? (vMin[axis] - cMin[axis]) / hidden : (vMin[axis] > cMin[axis] ? 1.0f : 0.0f);
    }
    return result;
}

void ScrollRect::SetAxisNormalized(int axis, float value) {
    Vector2 cMin, cMax, vMin, vMax;
    if (!Bounds(cMin, cMax, vMin, vMax)) return;
    const float hidden = (cMax[axis] - cMin[axis]) - (vMax[axis] - vMin[axis]);
    // The getter's formula solved for the content's edge: 0.25 of 600 hidden puts it 150 before
    // the view's. Smaller content gives a negative `hidden`, so 1 still lines up the far edges.
    const float desiredMin = vMin[axis] - value * hidden;
    Vector2 offset(0.0f);
    offset[axis] = desiredMin - cMin[axis];
    MoveContent(offset);
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    SetAxisNormalized(0, position.x);
    SetAxisNormalized(1, position.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetAxisNormalized(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetAxisNormalized(1, value); }

void ScrollRect::MoveContent(const Vector2& offset) {
    RectTransform* c = content.Get();
    const RectTransform* view = ViewRect();
    if (!c || !view || (offset.x == 0.0f && offset.y == 0.0f)) return;
    // View units into the units of the content's parent (the same when the content sits in the view).
    Vector3 delta = view->GetTransform().TransformVector(Vector3(offset, 0.0f));
    // Goes through world space as a direction, so the positions of the two frames do not enter the
    // result.
    if (const Transform* parent = c->GetTransform().GetParent()) delta = parent->InverseTransformVector(delta);
    c->SetAnchoredPosition(c->GetAnchoredPosition() + Vector2(delta));
}

Vector2 ScrollRect::ClampOffset() const {
    Vector2 cMin, cMax, vMin, vMax;
    Vector2 offset(0.0f);
    if (movementType == MovementType::Unrestricted || !Bounds(cMin, cMax, vMin, vMax)) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        // One correction per axis is enough: larger content cannot leave a gap at both ends, nor
        // can smaller content stick out at both. In a view from 0 to 400, content from 50 to 1050
        // is moved by -50, and content from 150 to 450 also by -50.
        const bool larger = cMax[axis] - cMin[axis] >= vMax[axis] - vMin[axis];
        // Larger content covers the view; smaller content stays inside it.
        if (larger ? cMin[axis] > vMin[axis] : cMin[axis] < vMin[axis])
            offset[axis] = vMin[axis] - cMin[axis];
        else if (larger ? cMax[axis] < vMax[axis] : cMax[axis] > vMax[axis])
            offset[axis] = vMax[axis] - cMax[axis];
    }
    return offset;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    const RectTransform* view = ViewRect();
    if (!IsActiveAndEnabled() || !content || !view) return;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.pressEventCamera,
                                                                  _pointerStart))
        return;
    _contentStart = content->GetAnchoredPosition();
    // Starting both from rest stops any glide under the pointer and keeps earlier movement out of
    // the first velocity sample.
    _previousPosition = _contentStart;
    _velocity = Vector2(0.0f);
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    const RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!_dragging || !c || !view) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.pressEventCamera, local))
        return;
    // Measured from the start of the drag rather than the last event, so errors do not add up.
    // After pulling past an edge, the pointer must come back the same distance before the content
    // follows again.
    Vector2 target = _contentStart + (local - _pointerStart);
    if (!horizontal) target.x = c->GetAnchoredPosition().x;
    if (!vertical) target.y = c->GetAnchoredPosition().y;
    c->SetAnchoredPosition(target);
    MoveContent(ClampOffset());
}

// The velocity is kept, for LateUpdate to glide on.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime;
    // Also guards the division by `dt` below.
    if (dt <= 0.0f) return;
    const Vector2 position = c->GetAnchoredPosition();
    if (_dragging) {
        if (inertia) {
            const Vector2 frameVelocity = (position - _previousPosition) / dt;
            // Smooths out jerky pointer input: a frame of 0.02 s closes a fifth of the gap to the
            // measured speed, and one of 0.1 s or longer closes all of it.
            _velocity += (frameVelocity - _velocity) * std::min(1.0f, dt * 10.0f);
        }
    } else if (_velocity.x != 0.0f || _velocity.y != 0.0f) {
        if (!inertia) {
            _velocity = Vector2(0.0f);
        } else {
            // The power makes the decay independent of frame rate: two half-second frames leave
            // the same fraction as a single one-second frame. Since decay alone never reaches
            // zero, speeds below 1 are cut off.
            _velocity *= std::pow(decelerationRate, dt);
            if (glm::length(_velocity) < 1.0f) _velocity = Vector2(0.0f);
            Vector2 step = _velocity * dt;
            if (!horizontal) step.x = 0.0f;
            if (!vertical) step.y = 0.0f;
            c->SetAnchoredPosition(position + step);
            // Content stopped at an edge loses its speed along that axis.
            const Vector2 back = ClampOffset();
            MoveContent(back);
            for (int axis = 0; axis < 2; ++axis)
                if (back[axis] != 0.0f) _velocity[axis] = 0.0f;
        }
    }
    // Taken after clamping, so the next sample starts from where the content really ended up.
    _previousPosition = c->GetAnchoredPosition();
}

} // namespace engine::ui
