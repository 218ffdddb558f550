/*
 * Moves a scroll view's content until the child nearest the centre line sits on it.
 * UpdatePrefabTransforms gathers the children and measures the offset of the first one;
 * GetNearestPrefab uses that offset to choose a child and a destination, and Update walks the
 * content there. The goToEnable flag links them: choosing a target sets it, while a drag or a new
 * collection clears it. Awake must have found the scroll view first, since the other steps do
 * nothing without its content.
 */
#include "game/ui/menus/ScrollGoToCenterPrefab.h"

#include <cmath>

#include "engine/ui/LayoutGroup.h"
#include "game/saves/PlayerData.h"

namespace Menus {

void ScrollGoToCenterPrefab::Describe(engine::TypeBuilder<ScrollGoToCenterPrefab>& t) {
    t.Field("goToSpeed", &ScrollGoToCenterPrefab::goToSpeed);
    t.Method("UpdatePrefabTransforms", &ScrollGoToCenterPrefab::UpdatePrefabTransforms)
        .Method("GetNearestPrefab", &ScrollGoToCenterPrefab::GetNearestPrefab);
}

void ScrollGoToCenterPrefab::Awake() {
    scrollRect = GetComponent<engine::ui::ScrollRect>();
    if (!scrollRect) {
        Debug::LogError("ScrollGoToCenterPrefab " + GetName() + " needs a ScrollRect on its object");
        return;
    }
    contentTransform = scrollRect->content;
    isScrollHorizontal = scrollRect->horizontal;
    isScrollVertical = scrollRect->vertical;
}

void ScrollGoToCenterPrefab::OnEnable() {
    // A change in episode progress snaps again, just as the end of a drag does.
    _subs.Add(PlayerData::onPlayerEpisodeProgressChange, this, &ScrollGoToCenterPrefab::GetNearestPrefab);
}

void ScrollGoToCenterPrefab::OnDisable() { _subs.Clear(); }

void ScrollGoToCenterPrefab::Start() { UpdatePrefabTransforms(); }

void ScrollGoToCenterPrefab::UpdatePrefabTransforms() {
    allPrefabTransforms.clear();
    if (contentTransform)
        for (engine::Transform* child : contentTransform->GetTransform().Children())
            if (auto* rect = child->GetGameObject().GetComponent<engine::ui::RectTransform>())
                allPrefabTransforms.emplace_back(rect);
    GetPositionDiferences();
    // The old destination was worked out from the previous children, so it must not be followed
    // any further.
    goToEnable = false;
}

void ScrollGoToCenterPrefab::GetPositionDiferences() {
    if (allPrefabTransforms.empty() || !contentTransform) return;
    engine::ui::RectTransform* first = allPrefabTransforms.front().Get();
    // The first child is announced as selected before any drag has taken place.
    if (onPrefabSelectedChange.HasListeners()) onPrefabSelectedChange.Raise(first);
    if (!first) return;
    GameObject& content = contentTransform->GetGameObject();
    if (isScrollHorizontal) {
        if (auto* layout = content.GetComponent<engine::ui::HorizontalLayoutGroup>()) {
            // The distance from the content's left edge to the first child's middle: a width of
            // 200 with a left padding of 20 gives 120. Returning here leaves the vertical offset
            // at 0, which GetNearestPrefab reads as an axis not to snap.
            scrollXDif = first->GetRect().width * 0.5f + static_cast<float>(layout->padding.left);
            return;
        }
    }
    if (isScrollVertical)
        if (auto* layout = content.GetComponent<engine::ui::VerticalLayoutGroup>())
            scrollYDif = first->GetRect().height * 0.5f + static_cast<float>(layout->padding.top);
}

void ScrollGoToCenterPrefab::OnDrag(engine::ui::PointerEventData&) { goToEnable = false; }

void ScrollGoToCenterPrefab::OnEndDrag(engine::ui::PointerEventData&) { GetNearestPrefab(); }

void ScrollGoToCenterPrefab::GetNearestPrefab() {
    if (allPrefabTransforms.empty() || !contentTransform) return;
    const Vector2 at = contentTransform->GetAnchoredPosition();
    // The centre line in the children's coordinates: with an offset of 120 and the content at -300
    // it is 420, so a child at 440 is 20 away.
    const float c = scrollXDif - at.x;
    engine::ui::RectTransform* nearest = nullptr;
    float best = 0.0f;
    for (const Ref<engine::ui::RectTransform>& ref : allPrefabTransforms) {
        engine::ui::RectTransform* child = ref.Get();
        if (!child) continue;
        const float d = std::abs(c - child->GetAnchoredPosition().x);
        if (!nearest || d < best) {
            nearest = child;
            best = d;
        }
    }
    if (!nearest) return;
    if (onPrefabSelectedChange.HasListeners()) onPrefabSelectedChange.Raise(nearest);
    const Vector2 childAt = nearest->GetAnchoredPosition();
    // Placing the chosen child on the line takes offset minus child position: 120 - 440 moves the
    // content to -320. An axis whose offset is 0 keeps its present position.
    destinationPosition =
        Vector2(scrollXDif != 0.0f ? scrollXDif - childAt.x : at.x, scrollYDif != 0.0f ? scrollYDif - childAt.y : at.y);
    goToEnable = true;
}

void ScrollGoToCenterPrefab::Update() {
    if (!goToEnable || !contentTransform) return;
    const Vector2 at = contentTransform->GetAnchoredPosition();
    const Vector2 gap = destinationPosition - at;
    // A gap of 10 at speed 3 takes three steps of 3 and then lands exactly. The length test also
    // prevents overshooting and keeps a zero gap out of the division.
    const float length = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    // A fixed step per frame: the snap does not follow the frame time.
    contentTransform->SetAnchoredPosition(length <= goToSpeed ? destinationPosition : at + gap / length * goToSpeed);
}

} // namespace Menus
