/*
 * Lays out children in a row or column by rewriting their anchors, size and position. UpdateLayout
 * measures the active children, shares out spare room along the main axis, then hands each child
 * to Place once per axis. Place goes through SetLayout, which also repositions the child's own
 * subtree, so nested rectangles follow. LayoutRebuilder runs the same step down a tree, outer
 * groups first, because an outer group may resize an inner one.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Field("padding", &HorizontalOrVerticalLayoutGroup::padding)
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childAlignment", &HorizontalOrVerticalLayoutGroup::childAlignment)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    t.Method("UpdateLayout", &HorizontalOrVerticalLayoutGroup::UpdateLayout);
}

namespace {
struct Placement {
    float inset; // from the left (x) or the top (y)
    float size;
};

// Anchors a child to the parent's left (axis 0) or top (axis 1) edge, `inset` in and `size` long.
void Place(RectTransform& child, int axis, const Placement& p) {
    Vector2 anchorMin = child.GetAnchorMin(), anchorMax = child.GetAnchorMax();
    Vector2 sizeDelta = child.GetSizeDelta(), position = child.GetAnchoredPosition();
    const Vector2 pivot = child.GetPivot();
    const float edge = axis == 0 ? 0.0f : 1.0f;
    // With both anchors on one edge the parent's size drops out, so sizeDelta is the child's full
    // length.
    anchorMin[axis] = anchorMax[axis] = edge;
    sizeDelta[axis] = p.size;
    // y grows upward, so an inset from the top is negative: inset 10, size 40 and pivot 0.5 give
    // -30, and the child spans -10 to -50.
    position[axis] = axis == 0 ? p.inset + p.size * pivot.x : -p.inset - p.size * (1.0f - pivot.y);
    child.SetLayout(anchorMin, anchorMax, sizeDelta, position);
}
} // namespace

void HorizontalOrVerticalLayoutGroup::UpdateLayout() {
    RectTransform* self = GetGameObject().GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children;
    for (Transform* child : GetTransform().Children()) {
        if (!child->GetGameObject().IsActiveSelf()) continue;
        if (RectTransform* rt = child->GetGameObject().GetComponent<RectTransform>()) children.push_back(rt);
    }
    if (children.empty()) return;

    const Vector2 size = RectSize(self->GetRect());
    const Vector2 inner(size.x - static_cast<float>(padding.left + padding.right),
                        size.y - static_cast<float>(padding.top + padding.bottom));
    const float start[2] = {static_cast<float>(padding.left), static_cast<float>(padding.top)};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const float align[2] = {AnchorColumn(childAlignment), AnchorRow(childAlignment)};
    const int main = IsVertical() ? 1 : 0;
    const int cross = 1 - main;
    const size_t n = children.size();

    // Along the main axis: each child a slot; spare room is shared out when the group expands its children.
    std::vector<float> sizes(n), slots(n);
    // n is unsigned; the empty check above keeps n - 1 from wrapping.
    float used = spacing * static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) {
        sizes[i] = slots[i] = RectSize(children[i]->GetRect())[main];
        used += sizes[i];
    }
    const float spare = inner[main] - used;
    // Children too long for the group are not shrunk. With inner 290, three children of 50 and
    // spacing 10, used is 170, spare 120 and each slot 90; a controlled child grows to 90, so the
    // next pass finds no spare room.
    if (expand[main] && spare > 0.0f) {
        const float share = spare / static_cast<float>(n);
        for (size_t i = 0; i < n; ++i) {
            slots[i] += share;
            if (control[main]) sizes[i] = slots[i];
        }
        used = inner[main];
    }
    // Leftover room shifts the whole run by the alignment; the max keeps an overflowing run
    // starting at the padding.
    float cursor = start[main] + std::max(0.0f, inner[main] - used) * align[main];
    for (size_t i = 0; i < n; ++i) {
        RectTransform& child = *children[i];
        Place(child, main, {cursor + (slots[i] - sizes[i]) * align[main], sizes[i]});
        cursor += slots[i] + spacing;

        // Across: the whole inner size when controlled and expanded, else the child's own, aligned.
        float across = RectSize(child.GetRect())[cross];
        if (control[cross] && expand[cross]) across = inner[cross];
        // Not clamped like the main axis: a child 20 longer than the inner size with alignment 0.5
        // starts 10 before the inner edge.
        Place(child, cross, {start[cross] + (inner[cross] - across) * align[cross], across});
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    for (auto* group : root.GetGameObject().GetComponents<HorizontalOrVerticalLayoutGroup>())
        if (group->IsActiveAndEnabled()) group->UpdateLayout();
    // A child without a RectTransform ends the walk on that branch.
    for (Transform* child : root.GetTransform().Children())
        if (RectTransform* rt = child->GetGameObject().GetComponent<RectTransform>()) ForceRebuildLayoutImmediate(*rt);
}

} // namespace engine::ui
