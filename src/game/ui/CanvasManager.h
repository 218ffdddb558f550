#pragma once
// The HUD canvas of the gameplay scene. Here: its instance, the info button's announcement and the placing of
// episode panels on the HUD; the part-kind HUD, overlays, crosshair and game-over handling come with the HUD work.
#include <vector>

#include "game/Prelude.h"

class AttackWarning;
class BasePanel;
class ConfusedWarning;
class Enemy;
class HealthBar;

class CanvasManager : public engine::Component {
    NAURO_TYPE(CanvasManager, engine::Component)
public:
    // The player asks for the current puzzle's tutorial.
    static inline engine::Event<> EventInfoButtonPressed;
    // The scene's canvas manager, set when it is created; never cleared.
    static inline Ref<CanvasManager> Instance;

    // Parent of prize panels.
    Ref<GameObject> prizePanelsContainer;
    Ref<GameObject> infoButton;
    // The per-enemy overlays: parents and templates.
    Ref<Transform> healthBarsContainer;
    Template* healthBarPrefab = nullptr; // carries a HealthBar
    Ref<Transform> warningsContainer;
    Template* attackWarningPrefab = nullptr;   // carries an AttackWarning
    Template* confusedWarningPrefab = nullptr; // carries a ConfusedWarning

    static void Describe(engine::TypeBuilder<CanvasManager>& t);

    // Makes the panel template under this canvas as its last child (a prize panel under the prize container,
    // keeping its world placement). Null when nothing was made.
    BasePanel* InstantiatePanel(const engine::Template* panel);
    void ShowInfoButton();
    void HideInfoButton();
    void ButtonPressed_InfoButton();
    // Makes the enemy's health bar (when it shows one) and its two warnings, each once per scene.
    void HandleEventEnemyEnabled(Enemy* enemy);
    const std::vector<Ref<HealthBar>>& HealthBarsOnScene() const { return _healthBarsOnSceneList; }
    const std::vector<Ref<AttackWarning>>& AttackWarningsOnScene() const { return _attackWarningsOnSceneList; }
    const std::vector<Ref<ConfusedWarning>>& ConfusedWarningsOnScene() const { return _confusedWarningsOnSceneList; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SubscribeEnemyOverlays();
    template <class T>
    T* MakeOverlay(Template* prefab, Transform* parent);

    // Only grow: an overlay stays bound to its enemy for the rest of the scene.
    std::vector<Ref<HealthBar>> _healthBarsOnSceneList;
    std::vector<Ref<AttackWarning>> _attackWarningsOnSceneList;
    std::vector<Ref<ConfusedWarning>> _confusedWarningsOnSceneList;
    Subscriptions _overlaySubs{this};
};
