/*
 * Runs the pause cycle over a few UI objects and one flag, _gamePaused. Opening the menu sets the
 * flag and raises the pause event; resuming swaps the menu for the countdown object but leaves the
 * flag set. SendEventToResumeGame clears the flag and raises the resume event, and the end of the
 * countdown state hides the countdown object. Separately, each started episode part decides
 * whether the pause button shows.
 */
#include "game/ui/PausePanel.h"

#include "engine/anim/Animator.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/episodes/EpisodeManager.h"
#include "game/media/AudioCaller.h"

void PausePanel::Describe(engine::TypeBuilder<PausePanel>& t) {
    t.Field("pauseButtonUI", &PausePanel::pauseButtonUI)
        .Field("pauseMenuUI", &PausePanel::pauseMenuUI)
        .Field("howToPlayPanelUI", &PausePanel::howToPlayPanelUI)
        .Field("resumeAnimationUI", &PausePanel::resumeAnimationUI)
        .Field("tutorialPanels", &PausePanel::tutorialPanels)
        .Field("audioCaller", &PausePanel::audioCaller);
    t.Method("ShowPauseButton", &PausePanel::ShowPauseButton)
        .Method("HidePauseButton", &PausePanel::HidePauseButton)
        .Method("ButtonPressed_Pause", &PausePanel::ButtonPressed_Pause)
        .Method("ButtonPressed_ResumeGame", &PausePanel::ButtonPressed_ResumeGame)
        .Method("SendEventToResumeGame", &PausePanel::SendEventToResumeGame)
        .Method("ButtonPressed_HowToPlay", &PausePanel::ButtonPressed_HowToPlay)
        .Method("ButtonPressed_HowToPlay_Back", &PausePanel::ButtonPressed_HowToPlay_Back)
        .Method("ButtonPressed_HowToPlay_OpenTutorialPanel", &PausePanel::ButtonPressed_HowToPlay_OpenTutorialPanel)
        .Method("ButtonPressed_Exit", &PausePanel::ButtonPressed_Exit);
}

// Caches the animator that HandleEventOnStateEnded compares against; without one, that handler
// ignores every ended state.
void PausePanel::Awake() {
    if (resumeAnimationUI) _resumeAnimator = resumeAnimationUI->GetComponentInChildren<engine::Animator>(true);
}

void PausePanel::OnEnable() {
    _subs.Add(EpisodeManager::EventStartedEpisodePart, this, &PausePanel::HandleEventStartedEpisodePart);
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnded, this, &PausePanel::HandleEventOnStateEnded);
}

void PausePanel::OnDisable() { _subs.Clear(); }

void PausePanel::ShowPauseButton() {
    if (pauseButtonUI) pauseButtonUI->SetActive(true);
}

void PausePanel::HidePauseButton() {
    if (pauseButtonUI) pauseButtonUI->SetActive(false);
}

void PausePanel::ButtonPressed_Pause() {
    ShowPauseMenu();
    if (audioCaller) audioCaller->Play(0);
}

void PausePanel::ShowPauseMenu() {
    HidePauseButton();
    if (pauseMenuUI) pauseMenuUI->SetActive(true);
    if (howToPlayPanelUI) howToPlayPanelUI->SetActive(false);
    if (resumeAnimationUI) resumeAnimationUI->SetActive(false);
    if (_gamePaused) return;
    // The flag is set before the event is raised, so a listener that asks IsGamePaused gets true.
    _gamePaused = true;
    if (EventPauseMenuEnabled.HasListeners()) EventPauseMenuEnabled.Raise();
}

void PausePanel::ButtonPressed_ResumeGame() { HidePauseMenu(); }

// Leaves _gamePaused set, so the game still counts as paused during the countdown although the
// pause button is back.
void PausePanel::HidePauseMenu() {
    ShowPauseButton();
    if (pauseMenuUI) pauseMenuUI->SetActive(false);
    if (howToPlayPanelUI) howToPlayPanelUI->SetActive(false);
    if (resumeAnimationUI) resumeAnimationUI->SetActive(true);
}

void PausePanel::SendEventToResumeGame() {
    _gamePaused = false;
    if (EventPauseMenuDisable.HasListeners()) EventPauseMenuDisable.Raise();
}

void PausePanel::ButtonPressed_HowToPlay() {
    if (howToPlayPanelUI) howToPlayPanelUI->SetActive(true);
}

void PausePanel::ButtonPressed_HowToPlay_Back() {
    if (howToPlayPanelUI) howToPlayPanelUI->SetActive(false);
}

void PausePanel::ButtonPressed_HowToPlay_OpenTutorialPanel(int index) {
    // The range is tested before the element is read, and an empty slot is refused like a bad
    // index: with three tutorials, 3 and -1 both log the error and start nothing.
    if (index < 0 || index >= static_cast<int>(tutorialPanels.size()) || !tutorialPanels[index]) {
        Debug::LogError("ERROR: the pause menu has no tutorial at index " + std::to_string(index));
        return;
    }
    if (EpisodeManager* manager = EpisodeManager::Instance.Get())
        manager->StartSubEpisode(tutorialPanels[static_cast<size_t>(index)]);
}

void PausePanel::ButtonPressed_Exit() {
    if (EpisodeManager* manager = EpisodeManager::Instance.Get()) manager->LoadMenuScene();
}

void PausePanel::HandleEventStartedEpisodePart(int, EpisodePart::PartType partType) {
    Debug::Log(std::string("PausePanel.HandleEventStartedEpisodePart: ") + EpisodePart::PartTypeName(partType));
    using PT = EpisodePart::PartType;
    // Any other part type hides the button, but an open menu and _gamePaused are left as they are.
    if (partType == PT::Puzzle || partType == PT::Battle || partType == PT::Scanning)
        ShowPauseButton();
    else
        HidePauseButton();
}

void PausePanel::HandleEventOnStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    // The event is class-level, so states of other animators can arrive here too. The null test is
    // needed because a null animator would otherwise equal an empty _resumeAnimator.
    if (!animator || animator != _resumeAnimator.Get() || !info.IsName(_RESUME_STATE)) return;
    if (resumeAnimationUI) resumeAnimationUI->SetActive(false);
}
