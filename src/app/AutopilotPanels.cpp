/*
 * Goes through the active buttons under a panel and returns the centre of the first one that is
 * itself the front hit of a UI raycast there.
 */
#include "app/AutopilotPanels.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace app {

std::optional<engine::Vector2> PanelButtonPoint(const engine::GameObject& panel) {
    const engine::ui::EventSystem* events = engine::ui::EventSystem::GetCurrent();
    if (!events || !panel.IsActiveInHierarchy()) return std::nullopt;
    for (engine::ui::Button* button : panel.GetComponentsInChildren<engine::ui::Button>()) {
        if (!button->IsActiveAndEnabled()) continue;
        const auto* rect = button->GetComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        const auto corners = rect->GetWorldCorners();
        // Opposite corners are averaged and used as screen pixels without a camera: (100, 200) and
        // (300, 260) give (200, 230).
        const engine::Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
        const auto hits = events->RaycastAll(centre);
        if (!hits.empty() && hits.front().gameObject.Get() == &button->GetGameObject()) return centre;
    }
    return std::nullopt;
}

} // namespace app
