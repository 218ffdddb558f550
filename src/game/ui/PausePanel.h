#pragma once
// The pause button, the pause menu with its how-to-play page and tutorial shortcuts, the exit to the menu, and
// the three-two-one resume countdown. Its two class-level events pause and resume the whole game: the pause at
// the press of the pause button, the resume at the countdown's resume point.
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"

namespace engine {
class Animator;
} // namespace engine
class AudioCaller;
class EpisodeStructure;

class PausePanel : public engine::Component {
    NAURO_TYPE(PausePanel, engine::Component)
public:
    static constexpr const char* _RESUME_STATE = "PausePanel_321GO";

    // The pause menu opened: the game is paused from now on.
    static inline engine::Event<> EventPauseMenuEnabled;
    // The resume countdown reached its resume point: the game runs again.
    static inline engine::Event<> EventPauseMenuDisable;

    Ref<GameObject> pauseButtonUI;
    Ref<GameObject> pauseMenuUI;
    Ref<GameObject> howToPlayPanelUI;
    // Its animator plays the countdown when the object is activated.
    Ref<GameObject> resumeAnimationUI;
    // The tutorial sub-episodes offered on the how-to-play page, by index.
    std::vector<EpisodeStructure*> tutorialPanels;
    // Sound 0 is the pause sound.
    Ref<AudioCaller> audioCaller;

    static void Describe(engine::TypeBuilder<PausePanel>& t);

    void ShowPauseButton();
    void HidePauseButton();
    void ButtonPressed_Pause();
    void ShowPauseMenu();
    void ButtonPressed_ResumeGame();
    void HidePauseMenu();
    // Called at the countdown's resume point.
    void SendEventToResumeGame();
    void ButtonPressed_HowToPlay();
    void ButtonPressed_HowToPlay_Back();
    void ButtonPressed_HowToPlay_OpenTutorialPanel(int index);
    void ButtonPressed_Exit();
    // True from the pause until the countdown's resume point.
    bool IsGamePaused() const { return _gamePaused; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEventStartedEpisodePart(int index, EpisodePart::PartType partType);
    void HandleEventOnStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);

    Ref<engine::Animator> _resumeAnimator;
    // A pause pressed again during the countdown reopens the menu of the pause still running: it is not a
    // second pause, and the one resume point ends it.
    bool _gamePaused = false;
    Subscriptions _subs{this};
};
