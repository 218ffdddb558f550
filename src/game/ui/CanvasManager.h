#pragma once
// The HUD canvas of the gameplay scene, one per scene. It adapts the HUD to the kind of each part that starts,
// shows the info button of a puzzle and announces its press, shows the bottom message line, opens the game-over
// panel a little after the player's death and clears it on the restart, places the panels of panel parts and
// the extra overlay panels of special enemies, and hands a new life slot to the lives panel. Everything it does
// answers an event of another part of the game.
#include <string>
#include <vector>

#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui
class AttackWarning;
class BasePanel;
class ConfusedWarning;
class Enemy;
class EnemyWeakPoint;
class HealthBar;
class ExtraUIPanel;
class LivesPanel;
class PausePanel;
class QuorilgunCrosshair;
class ScreenShaker;
class RankMeter;

class CanvasManager : public engine::Component {
    NAURO_TYPE(CanvasManager, engine::Component)
public:
    // The player asks for the current puzzle's tutorial.
    static inline engine::Event<> EventInfoButtonPressed;
    // The scene's canvas manager, set when it is created; reads as empty once it is destroyed.
    static inline Ref<CanvasManager> Instance;

    // Backdrop of the bottom text; enabled only while a text is shown.
    Ref<engine::ui::Image> bottomTextBackground;
    Ref<engine::ui::Text> bottomText;
    // Inactive until the player's death.
    Ref<GameObject> gameoverPanelUI;
    Ref<GameObject> scanningPanelUI;
    Ref<LivesPanel> livesPanelUI;
    Ref<GameObject> infoButton;
    // Parent of the extra overlay panels.
    Ref<GameObject> extraUiContainer;
    Ref<RankMeter> rankMeterPanelUI;
    Ref<PausePanel> pausePanelUI;
    // Parent of prize panels.
    Ref<GameObject> prizePanelsContainer;
    // The container of the off-screen enemy indicator arrows.
    Ref<GameObject> indicatorArrowsContainer;
    // Seconds of game time between the player's death and the game-over panel.
    float gameoverPanelDelay = 2.0f;
    Ref<QuorilgunCrosshair> quorilGunCrosshair;
    // The hit flash and shake of the screen.
    Ref<ScreenShaker> screenShaker;
    // Seconds of game time between the weapon being equipped (or unblocked) and the crosshair showing.
    float crosshairShowDelay = 0.5f;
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
    // Shows the text in the bottom line; an empty text hides the line's backdrop.
    void SetScreenBottomText(std::string text);
    // Pause button off now, the game-over panel after gameoverPanelDelay.
    void ShowGameoverPanel();
    void ShowGameoverPanelDelayed();
    void ShowInfoButton();
    void HideInfoButton();
    void ButtonPressed_InfoButton();
    bool SlimeActive() const { return _slimeActive; }
    // The crosshair after crosshairShowDelay (a pending show starts again); hidden at once.
    void ShowQuorilGunCrosshair();
    void HideQuorilGunCrosshair();
    // Shows the crosshair unless the slime covers the screen.
    void DelayedCrosshairShow();
    // Makes the enemy's health bar (when it shows one) and its two warnings, each once per scene.
    void HandleEventEnemyEnabled(Enemy* enemy);
    // A health bar for the weak point when it shows them; set up again, a weak point keeps its one bar.
    void HandleEventWeakpointSetup(EnemyWeakPoint* enemyWeakPoint);
    const std::vector<Ref<HealthBar>>& HealthBarsOnScene() const { return _healthBarsOnSceneList; }
    const std::vector<Ref<HealthBar>>& WeakPointHealthBarsOnScene() const { return _weakPointHealthBarsOnSceneList; }
    const std::vector<Ref<AttackWarning>>& AttackWarningsOnScene() const { return _attackWarningsOnSceneList; }
    const std::vector<Ref<ConfusedWarning>>& ConfusedWarningsOnScene() const { return _confusedWarningsOnSceneList; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEventStartedEpisodePart(int partIndex, EpisodePart::PartType episodePartType);
    void HandleEventEpisodeRestarted();
    void SetExtraPanelAsChild(ExtraUIPanel* newPanel);
    void HandleNewLifeAdded();
    void HandleEventSlimeActivated(bool enabled);
    // Both arguments are ignored.
    void ShakeScreen(int damage, bool isTouchDamage);

    bool _slimeActive = false;
    Subscriptions _subs{this};

    void SubscribeEnemyOverlays();
    template <class T>
    T* MakeOverlay(Template* prefab, Transform* parent);

    // Only grow: an overlay stays bound to its enemy for the rest of the scene.
    std::vector<Ref<HealthBar>> _healthBarsOnSceneList;
    std::vector<Ref<AttackWarning>> _attackWarningsOnSceneList;
    std::vector<Ref<ConfusedWarning>> _confusedWarningsOnSceneList;
    std::vector<Ref<HealthBar>> _weakPointHealthBarsOnSceneList;
    Subscriptions _overlaySubs{this};
};
