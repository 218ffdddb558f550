/*
 * Announces a new overlay panel to any listeners while its object is still active, then switches
 * the object off.
 */
#include "game/ui/ExtraUIPanel.h"

void ExtraUIPanel::Awake() {
    if (EventSpawnedPanel.HasListeners()) EventSpawnedPanel.Raise(this);
    GetGameObject().SetActive(false);
}
