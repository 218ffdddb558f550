#include "game/ui/CanvasManager.h"

#include "game/ui/BasePanel.h"
#include "game/ui/PrizePanel.h"

void CanvasManager::Describe(engine::TypeBuilder<CanvasManager>& t) {
    t.Field("prizePanelsContainer", &CanvasManager::prizePanelsContainer)
        .Field("infoButton", &CanvasManager::infoButton)
        .Field("healthBarsContainer", &CanvasManager::healthBarsContainer)
        .Field("healthBarPrefab", &CanvasManager::healthBarPrefab)
        .Field("warningsContainer", &CanvasManager::warningsContainer)
        .Field("attackWarningPrefab", &CanvasManager::attackWarningPrefab)
        .Field("confusedWarningPrefab", &CanvasManager::confusedWarningPrefab);
    t.Method("ButtonPressed_InfoButton", &CanvasManager::ButtonPressed_InfoButton)
        .Method("ShowInfoButton", &CanvasManager::ShowInfoButton)
        .Method("HideInfoButton", &CanvasManager::HideInfoButton);
}

void CanvasManager::Awake() { Instance = this; }

void CanvasManager::OnEnable() { SubscribeEnemyOverlays(); }

BasePanel* CanvasManager::InstantiatePanel(const engine::Template* panel) {
    if (!panel) {
        Debug::LogError("ERROR: CanvasManager.InstantiatePanel was given no panel template");
        return nullptr;
    }
    GameObject* go = engine::Instantiate(*panel, &GetTransform());
    if (!go) return nullptr;
    auto* instance = go->GetComponent<BasePanel>();
    if (!instance) {
        Debug::LogError("ERROR: the panel template '" + panel->name + "' has no BasePanel");
        engine::Destroy(go);
        return nullptr;
    }
    if (dynamic_cast<PrizePanel*>(instance) && prizePanelsContainer)
        go->GetTransform().SetParent(&prizePanelsContainer->GetTransform(), true);
    return instance;
}

void CanvasManager::ShowInfoButton() {
    if (infoButton) infoButton->SetActive(true);
}

void CanvasManager::HideInfoButton() {
    if (infoButton) infoButton->SetActive(false);
}

void CanvasManager::ButtonPressed_InfoButton() {
    if (EventInfoButtonPressed.HasListeners()) EventInfoButtonPressed.Raise();
}
