#pragma once
// The base of every puzzle: it stands paused at the play-area centre until the player has stepped back far
// enough, then turns to face the player and starts its animation. It turns the scene's sun light with it,
// starts its tutorial from the HUD info button, and tells the flow, the HUD and the logo plane what it does
// through class events. Subclasses extend the creation, enable and disable hooks (base first).
#include "engine/anim/Animator.h"
#include "engine/render/Light.h"
#include "game/Prelude.h"

class EpisodeStructure;
class Player;
class TargetIndicator;

class Puzzle : public engine::Component {
    NAURO_TYPE(Puzzle, engine::Component)
public:
    static inline engine::Event<> EventPuzzleDistanceReached;
    static inline engine::Event<Puzzle*> EventPuzzleEnabled;
    static inline engine::Event<> EventPuzzleDisabled;
    static inline engine::Event<> EventPuzzleOpened;
    // The puzzle is solved: the episode moves on.
    static inline engine::Event<> EventPuzzleSolved;
    static inline engine::Event<> EventPuzzleShowInfoButton;
    static inline engine::Event<> EventPuzzleTutorialClosed;
    // The flow plays the given asset as a sub-episode.
    static inline engine::Event<EpisodeStructure*> EventStartedSubepisode;
    // The episode number (for analytics).
    static inline engine::Event<int> EventPuzzleComplete;

    // Started by the info button; recognised by its asset name when it ends.
    EpisodeStructure* subepisodeTutorial = nullptr;
    // Horizontal metres from the spawn point the player must exceed for the puzzle to open.
    float playerStepBackDistanceNeededToStartPuzzle = 1.0f;
    // Seconds over which the logo plane shrinks away at the opening.
    float puzzleEnableDelay = 1.5f;

    static void Describe(engine::TypeBuilder<Puzzle>& t);

    // Upright, its forward axis pointing horizontally away from the player; the sun light follows.
    void RotateToFacePlayer();
    virtual void SetTargetIndicatorVisibility(bool value);

protected:
    // The creation hook.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void PuzzleSolved();
    virtual void StartSubEpisode(EpisodeStructure* subEpisode);
    virtual void HandleEventSubEpisodeEnded(EpisodeStructure* subEpisodeEnded);
    virtual void PauseAnimator();
    virtual void ResumeAnimator();
    virtual void HideStepBackMessage();
    virtual void SetupDirectionalLight();

    void ShowTutorial();
    Routine WalkBackToStartPuzzleRoutine();

    Ref<Player> _player;
    Ref<engine::Animator> _animator;
    Vector3 _playerStartingPosition{0.0f};
    RoutineHandle _walkBackToStartPuzzleRoutine;
    Ref<engine::Light> _sceneDirectionalLight;
    Vector3 _sceneDirectionalLightInitRotation{0.0f};
    Ref<TargetIndicator> _targetIndicator;

private:
    // The hooks subscribed while enabled (the subclass's override is reached through the virtual call).
    void HandleSubEpisodeEndedEvent(EpisodeStructure* subEpisodeEnded) { HandleEventSubEpisodeEnded(subEpisodeEnded); }

    Subscriptions _subs{this};
};
