/*
 * Closing deactivates the panel before raising the event, so listeners find it already inactive
 * when they answer.
 */
#include "game/ui/BasePanel.h"

void BasePanel::Close() {
    GetGameObject().SetActive(false);
    if (EventPanelClosed.HasListeners()) EventPanelClosed.Raise();
}

engine::ui::RectTransform* BasePanel::RectTransform() {
    if (!_rectTransform) _rectTransform = GetComponent<engine::ui::RectTransform>();
    return _rectTransform.Get();
}
