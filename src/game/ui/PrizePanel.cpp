#include "game/ui/PrizePanel.h"

void PrizePanel::OnEnable() {
    if (OnPanelEnable.HasListeners()) OnPanelEnable.Raise();
}

void PrizePanel::OnDisable() {
    if (OnPanelDisable.HasListeners()) OnPanelDisable.Raise();
}
