/*
 * Turns game events into changes of the HUD's objects. OnEnable binds the handlers, and each one
 * switches, fills or places the references filled in through Describe, skipping those that are
 * empty. Two effects run late by name through Invoke: the game-over panel and the crosshair. The
 * crosshair also depends on a slime flag that one event stores and the delayed show reads. Part
 * changes set the battle, scanning and puzzle widgets together, while the info button follows the
 * puzzle events and is hidden when a menu part starts. InstantiatePanel is called directly and
 * hands the new panel back to its caller.
 */
#include "game/ui/CanvasManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/ScreenShaker.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/episodes/EpisodeManager.h"
#include "game/framework/MessageSystem.h"
#include "game/framework/SystemManager.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"
#include "game/player/QuorilgunCrosshair.h"
#include "game/player/RankMeter.h"
#include "game/puzzles/Puzzle.h"
#include "game/saves/PlayerData.h"
#include "game/ui/BasePanel.h"
#include "game/ui/ExtraUIPanel.h"
#include "game/ui/LivesPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/PrizePanel.h"

void CanvasManager::Describe(engine::TypeBuilder<CanvasManager>& t) {
    t.Field("bottomTextBackground", &CanvasManager::bottomTextBackground)
        .Field("bottomText", &CanvasManager::bottomText)
        .Field("gameoverPanelUI", &CanvasManager::gameoverPanelUI)
        .Field("scanningPanelUI", &CanvasManager::scanningPanelUI)
        .Field("livesPanelUI", &CanvasManager::livesPanelUI)
        .Field("infoButton", &CanvasManager::infoButton)
        .Field("extraUiContainer", &CanvasManager::extraUiContainer)
        .Field("rankMeterPanelUI", &CanvasManager::rankMeterPanelUI)
        .Field("pausePanelUI", &CanvasManager::pausePanelUI)
        .Field("prizePanelsContainer", &CanvasManager::prizePanelsContainer)
        .Field("indicatorArrowsContainer", &CanvasManager::indicatorArrowsContainer)
        .Field("gameoverPanelDelay", &CanvasManager::gameoverPanelDelay)
        .Field("quorilGunCrosshair", &CanvasManager::quorilGunCrosshair)
        .Field("screenShaker", &CanvasManager::screenShaker)
        .Field("crosshairShowDelay", &CanvasManager::crosshairShowDelay)
        .Field("healthBarsContainer", &CanvasManager::healthBarsContainer)
        .Field("healthBarPrefab", &CanvasManager::healthBarPrefab)
        .Field("warningsContainer", &CanvasManager::warningsContainer)
        .Field("attackWarningPrefab", &CanvasManager::attackWarningPrefab)
        .Field("confusedWarningPrefab", &CanvasManager::confusedWarningPrefab);
    // ShowGameoverPanelDelayed and DelayedCrosshairShow are also started by these names through
    // Invoke, so a rename has to change the strings in both places.
    t.Method("ButtonPressed_InfoButton", &CanvasManager::ButtonPressed_InfoButton)
        .Method("ShowInfoButton", &CanvasManager::ShowInfoButton)
        .Method("HideInfoButton", &CanvasManager::HideInfoButton)
        .Method("ShowGameoverPanelDelayed", &CanvasManager::ShowGameoverPanelDelayed)
        .Method("DelayedCrosshairShow", &CanvasManager::DelayedCrosshairShow);
}

// Assigned without a check, so if a second canvas wakes, it takes the pointer over from the first.
void CanvasManager::Awake() { Instance = this; }

void CanvasManager::OnEnable() {
    SubscribeEnemyOverlays();
    _subs.Add(MessageSystem::EventSetScreenBottomMessage, this, &CanvasManager::SetScreenBottomText);
    _subs.Add(Player::EventPlayerKilled, this, &CanvasManager::ShowGameoverPanel);
    _subs.Add(Player::EventPlayerDamaged, this, &CanvasManager::ShakeScreen);
    _subs.Add(EpisodeManager::EventStartedEpisodePart, this, &CanvasManager::HandleEventStartedEpisodePart);
    // Four weapon events share two handlers: equipped and unblocked both start the delayed show,
    // while unequipped and blocked both hide at once.
    _subs.Add(QuorilGun::EventWeaponEquipped, this, &CanvasManager::ShowQuorilGunCrosshair);
    _subs.Add(QuorilGun::EventWeaponUnequipped, this, &CanvasManager::HideQuorilGunCrosshair);
    _subs.Add(QuorilGun::EventWeaponBlocked, this, &CanvasManager::HideQuorilGunCrosshair);
    _subs.Add(QuorilGun::EventWeaponUnblocked, this, &CanvasManager::ShowQuorilGunCrosshair);
    _subs.Add(Puzzle::EventPuzzleShowInfoButton, this, &CanvasManager::ShowInfoButton);
    _subs.Add(Puzzle::EventPuzzleTutorialClosed, this, &CanvasManager::ShowInfoButton);
    _subs.Add(Puzzle::EventPuzzleSolved, this, &CanvasManager::HideInfoButton);
    _subs.Add(Puzzle::EventPuzzleDisabled, this, &CanvasManager::HideInfoButton);
    _subs.Add(ExtraUIPanel::EventSpawnedPanel, this, &CanvasManager::SetExtraPanelAsChild);
    _subs.Add(EpisodeManager::EventEpisodeRestarted, this, &CanvasManager::HandleEventEpisodeRestarted);
    _subs.Add(PlayerData::EventNewMaxLifeAdded, this, &CanvasManager::HandleNewLifeAdded);
    _subs.Add(Slime2DScreenEffect::EventSlimeActivated, this, &CanvasManager::HandleEventSlimeActivated);
}

void CanvasManager::OnDisable() { _subs.Clear(); }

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
        // The object already exists under the canvas by now, so it is destroyed here; otherwise a
        // failed call would leave a stray child that no caller knows about.
        engine::Destroy(go);
        return nullptr;
    }
    // The panel's type can be read only from the made instance, so a prize panel is moved after
    // its creation instead of being given its parent up front. Without a prize container it stays
    // under the canvas.
    if (dynamic_cast<PrizePanel*>(instance) && prizePanelsContainer)
        go->GetTransform().SetParent(&prizePanelsContainer->GetTransform(), true);
    return instance;
}

void CanvasManager::SetScreenBottomText(std::string text) {
    // Read before the move below, because a moved-from string no longer tells reliably whether
    // there was a text.
    const bool shown = !text.empty();
    if (bottomText) bottomText->SetText(std::move(text));
    if (bottomTextBackground) bottomTextBackground->SetEnabled(shown);
}

void CanvasManager::ShowGameoverPanel() {
    if (pausePanelUI) pausePanelUI->HidePauseButton();
    Invoke("ShowGameoverPanelDelayed", gameoverPanelDelay);
}

void CanvasManager::ShowGameoverPanelDelayed() {
    if (gameoverPanelUI) gameoverPanelUI->SetActive(true);
}

void CanvasManager::ShowInfoButton() {
    if (infoButton) infoButton->SetActive(true);
}

void CanvasManager::HideInfoButton() {
    if (infoButton) infoButton->SetActive(false);
}

void CanvasManager::ButtonPressed_InfoButton() {
    // Only announces the press. The button itself stays as it is until a puzzle event or a menu
    // part changes it.
    if (EventInfoButtonPressed.HasListeners()) EventInfoButtonPressed.Raise();
}

void CanvasManager::HandleEventStartedEpisodePart(int, EpisodePart::PartType episodePartType) {
    using PT = EpisodePart::PartType;
    const auto show = [](const Ref<GameObject>& object, bool value) {
        if (object) object->SetActive(value);
    };
    // These two references point at components, so their objects are looked up first in order to
    // switch the whole panel on or off.
    GameObject* lives = livesPanelUI ? &livesPanelUI->GetGameObject() : nullptr;
    GameObject* rankMeter = rankMeterPanelUI ? &rankMeterPanelUI->GetGameObject() : nullptr;
    if (episodePartType == PT::Menu) {
        // A panel part keeps what the previous part showed.
        show(indicatorArrowsContainer, false);
        HideInfoButton();
        return;
    }
    // From here every widget is set outright, whatever the previous part left. Battle gives lives,
    // rank meter and arrows; Puzzle gives arrows alone; Scanning gives the scanning panel alone;
    // any other kind turns all four off. A Menu part after a battle has returned above, so lives
    // and rank meter stay visible and only the arrows and the info button go.
    const bool battle = episodePartType == PT::Battle;
    show(scanningPanelUI, episodePartType == PT::Scanning);
    if (lives) lives->SetActive(battle);
    if (rankMeter) rankMeter->SetActive(battle);
    show(indicatorArrowsContainer, battle || episodePartType == PT::Puzzle);
}

void CanvasManager::HandleEventEpisodeRestarted() {
    if (gameoverPanelUI) gameoverPanelUI->SetActive(false);
    // Goes through MessageSystem, whose event feeds the bottom line, instead of emptying the text
    // here.
    MessageSystem::HideScreenBottomMessage();
    if (screenShaker) screenShaker->HideShakingScreen();
}

void CanvasManager::SetExtraPanelAsChild(ExtraUIPanel* newPanel) {
    if (!newPanel || !extraUiContainer) return;
    Transform& t = newPanel->GetTransform();
    t.SetParent(&extraUiContainer->GetTransform(), true);
    // The move above keeps the world placement, which can leave a local scale that makes up for
    // the container's own. Setting it to one lets the panel scale with the container.
    t.SetLocalScale(Vector3(1.0f));
    auto* rect = newPanel->GetComponent<engine::ui::RectTransform>();
    // The two settings below need a rectangle, so a panel without one is given it here.
    if (!rect) rect = newPanel->GetGameObject().AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta(Vector2(0.0f));
    rect->SetAnchoredPosition(Vector2(0.0f));
}

void CanvasManager::HandleNewLifeAdded() {
    if (!livesPanelUI) return;
    // The panel may be hidden, as it is outside battles, so it is switched on first and the slot
    // is added one frame later.
    livesPanelUI->GetGameObject().SetActive(true);
    // The panel can be destroyed during the frame of waiting. The lambda therefore holds a Ref and
    // tests it again before the call.
    Ref<LivesPanel> lives = livesPanelUI;
    auto addSlot = [lives] {
        if (lives) lives->HandleNewLifeAdded();
    };
    // The system runs the delayed call when there is one; otherwise a routine on this canvas does
    // the same one-frame wait.
    if (SystemManager* system = SystemManager::Instance())
        system->NextFramesExecution(1, addSlot);
    else
        StartRoutine([](auto action) -> Routine {
            // The action arrives as a by-value parameter, so the coroutine frame keeps its own
            // copy across the wait. A capture would live in the temporary lambda, which is gone by
            // the time the routine resumes.
            co_await NextFrame();
            action();
        }(addSlot));
}

// Just stores the state. It is read when a delayed show fires, not when the show is requested:
// after an equip at 10.0 s with the 0.5 s delay, the flag's value at 10.5 s decides.
void CanvasManager::HandleEventSlimeActivated(bool enabled) { _slimeActive = enabled; }

void CanvasManager::ShakeScreen(int, bool) {
    if (screenShaker) screenShaker->ShowShakingScreen();
}

void CanvasManager::ShowQuorilGunCrosshair() {
    // Dropping the pending call keeps a single show outstanding. With the 0.5 s delay, an equip at
    // 0 s and an unblock at 0.3 s give one show at 0.8 s, not a first one at 0.5 s.
    CancelInvoke("DelayedCrosshairShow");
    Invoke("DelayedCrosshairShow", crosshairShowDelay);
}

void CanvasManager::HideQuorilGunCrosshair() {
    // Without this, a weapon blocked 0.3 s after being equipped would get its crosshair back at
    // 0.5 s from the show still pending.
    CancelInvoke("DelayedCrosshairShow");
    if (quorilGunCrosshair) quorilGunCrosshair->Hide();
}

void CanvasManager::DelayedCrosshairShow() {
    // Under the slime the crosshair stays hidden until the next equip or unblock.
    if (!_slimeActive && quorilGunCrosshair) quorilGunCrosshair->Show();
}
