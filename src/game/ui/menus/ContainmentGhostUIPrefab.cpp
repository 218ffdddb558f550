/*
 * Drives one gallery card. Creation caches the rectangles of the card and its parent, enabling
 * subscribes to progress changes so that the caught or unknown picture stays current, and each
 * frame rescales the card from its own position and the parent's scroll offset.
 */
#include "game/ui/menus/ContainmentGhostUIPrefab.h"

#include <algorithm>
#include <cmath>

#include "game/episodes/Episodes.h"
#include "game/saves/PlayerData.h"

namespace Menus {

void ContainmentGhostUIPrefab::Describe(engine::TypeBuilder<ContainmentGhostUIPrefab>& t) {
    t.Field("episodes", &ContainmentGhostUIPrefab::episodes)
        .Field("myEpisodeIndex", &ContainmentGhostUIPrefab::myEpisodeIndex)
        .Field("ghostPrefabName", &ContainmentGhostUIPrefab::ghostPrefabName)
        .Field("ghostName", &ContainmentGhostUIPrefab::ghostName)
        .Field("ghostClass", &ContainmentGhostUIPrefab::ghostClass)
        .Field("unknownOuterCircle", &ContainmentGhostUIPrefab::unknownOuterCircle)
        .Field("ghostImage", &ContainmentGhostUIPrefab::ghostImage)
        .Field("SCROLL_PADDING", &ContainmentGhostUIPrefab::SCROLL_PADDING)
        .Field("X_MAX_DISTANCE", &ContainmentGhostUIPrefab::X_MAX_DISTANCE)
        .Field("MIN_SCALE", &ContainmentGhostUIPrefab::MIN_SCALE)
        .Field("MAX_SCALE", &ContainmentGhostUIPrefab::MAX_SCALE);
    t.Method("OnClick", &ContainmentGhostUIPrefab::OnClick);
}

void ContainmentGhostUIPrefab::Awake() {
    myTransform = GetComponent<engine::ui::RectTransform>();
    if (const engine::Transform* parent = GetTransform().GetParent())
        scrollTransform = parent->GetGameObject().GetComponent<engine::ui::RectTransform>();
    // Padding plus half the card's width: 365 and a card 300 wide give 515.
    minPossibleDistance = SCROLL_PADDING + (myTransform ? myTransform->GetRect().width * 0.5f : 0.0f);
}

void ContainmentGhostUIPrefab::OnEnable() {
    // Dropped again in OnDisable, so a card shown repeatedly holds one subscription.
    _subs.Add(PlayerData::onPlayerEpisodeProgressChange, this, &ContainmentGhostUIPrefab::FillPrefab);
}

void ContainmentGhostUIPrefab::OnDisable() { _subs.Clear(); }

// Sets the first look without waiting for a progress change.
void ContainmentGhostUIPrefab::Start() { FillPrefab(); }

bool ContainmentGhostUIPrefab::IsCaptured() const {
    // The index is tested first, so NO_INDEX is not looked up as an episode.
    return myEpisodeIndex != Episodes::NO_INDEX && Episodes::IsGhostCapture(myEpisodeIndex);
}

void ContainmentGhostUIPrefab::FillPrefab() {
    const bool captured = IsCaptured();
    if (unknownOuterCircle) unknownOuterCircle->SetActive(!captured);
    if (ghostImage) ghostImage->SetActive(captured);
}

void ContainmentGhostUIPrefab::Update() {
    if (!myTransform || !scrollTransform) return;
    const float x = myTransform->GetAnchoredPosition().x;
    const float s = scrollTransform->GetAnchoredPosition().x;
    // Zero when the scroll offset cancels the card's position beyond minPossibleDistance. With
    // 515, a card at x 1015 reaches full size at a scroll of -500.
    const float d = std::abs(std::abs(x) - minPossibleDistance + s);
    // Falls linearly from 1 to 0 over X_MAX_DISTANCE, which must be above zero. By default a
    // distance of 100 gives 0.5 and a scale of 0.9; from 200 on the scale stays at 0.8.
    const float f = std::max(0.0f, (X_MAX_DISTANCE - d) / X_MAX_DISTANCE);
    GetTransform().SetLocalScale(Vector3(MIN_SCALE + (MAX_SCALE - MIN_SCALE) * std::min(f, 1.0f)));
}

} // namespace Menus
