/*
 * Shows how many lives the player can hold as battery icons on every enable, and turns its two
 * button presses into class-level events. It keeps no count between showings.
 */
#include "game/ui/GameoverPanel.h"

#include "engine/ui/Image.h"
#include "game/episodes/GameConfig.h"
#include "game/saves/PlayerData.h"

void GameoverPanel::Describe(engine::TypeBuilder<GameoverPanel>& t) {
    t.Field("batteryImages", &GameoverPanel::batteryImages);
    t.Method("ButtonPressed_TryAgain", &GameoverPanel::ButtonPressed_TryAgain)
        .Method("ButtonPressed_Quit", &GameoverPanel::ButtonPressed_Quit);
}

void GameoverPanel::OnEnable() {
    if (EventGameOverPanelEnabled.HasListeners()) EventGameOverPanelEnabled.Raise();
    const GameConfig* config = GameConfig::Instance();
    // Health 3 with 1 extra life gives 4: icons 0 to 3 go on, icon 4 goes off. Without a config
    // only the extra lives count.
    const int maxLives = (config ? config->PlayerHealth : 0) + PlayerData::GetExtraLives();
    for (size_t i = 0; i < batteryImages.size(); ++i)
        if (batteryImages[i]) batteryImages[i]->GetGameObject().SetActive(maxLives >= static_cast<int>(i) + 1);
}

void GameoverPanel::ButtonPressed_TryAgain() {
    if (EventButtonTryAgainPressed.HasListeners()) EventButtonTryAgainPressed.Raise();
}

void GameoverPanel::ButtonPressed_Quit() {
    if (EventButtonQuitPressed.HasListeners()) EventButtonQuitPressed.Raise();
}
