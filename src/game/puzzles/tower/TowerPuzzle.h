#pragma once
// The containment tower: the puzzle in which the player earns the beam weapon. Every dial of its cells must
// show its authored angle; then the top button unlocks, the player presses it standing in front of the tower,
// the laser wall opens and a downward swipe takes the weapon's back-pack out. That ends the part and stores the
// weapon as unlocked; the tower stays until the next battle part, then sinks away.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"
#include "game/puzzles/Puzzle.h"

class AudioCaller;
class BlurActivator;
class InteractibleButtonHelper;
class QuorilGun;
class SwipeData;
class TowerPuzzleCell;
class TowerPuzzleDial;

class TowerPuzzle : public Puzzle {
    NAURO_TYPE(TowerPuzzle, Puzzle)
public:
    enum class E_PUZZLE_STATE {
        PUZZLE_NOT_COMPLETE_YET = 0,
        PUZZLE_COMPLETED_NEEDS_PLAYER_TO_GET_IN_FRONT_OF_IT = 1,
        PUZZLE_COMPLETED_UNLOCKED_LASERS_WALL = 2,
        PUZZLE_COMPLETED_ANIMATING_RETRIEVING_WEAPON = 3,
        PUZZLE_COMPLETED_ANIMATING_BACK_TO_GROUND = 4,
        PUZZLE_COMPLETED_ENDED = 5,
        PLAYER_STEP_BACK_NEEDED = 6,
    };

    // The new state, on every change.
    static inline engine::Event<E_PUZZLE_STATE> EventPuzzleStateChanged;

    static constexpr const char* _SWIPE_DOWN_MESSAGE = "Swipe down to retrieve the\nQuoril Pack";
    static constexpr const char* _STEP_BACK_MESSAGE = "Step back to reveal the Containment Tower";
    static constexpr const char* _EXIT_ANIMATION_STATE = "TowerPuzzle_Exit";
    static constexpr const char* _IS_UNLOCKED_ANIM_PARAM = "IsUnlocked";
    static constexpr const char* _IS_OPEN_ANIM_PARAM = "IsOpen";
    static constexpr const char* _IS_EXIT_ANIM_PARAM = "IsExit";
    static constexpr const char* _IS_PLAYER_IN_FRONT_ANIM_PARAM = "IsPlayerInFront";
    static constexpr const char* _IS_RETRIEVED_QUORIL_PACK_ANIM_PARAM = "IsRetrievedQuorilPack";
    static constexpr float _TIME_TO_SHOW_HELPER_ICON = 0.0f; // seconds

    // The top button: a renderer, a collider and a PuzzleButton bound to ButtonPressed_TopUnlockButton.
    Ref<GameObject> unlockButton;
    Ref<engine::ParticleSystem> unlockParticleSystem;
    Ref<GameObject> blinkEffect;
    Ref<GameObject> lockIconLocked;
    Ref<GameObject> lockIconUnlocked;
    Ref<GameObject> quorilPackFull;
    Ref<engine::Collider> playerInFrontOfTowerPuzzleTrigger;
    EpisodeStructure* subepisode = nullptr;
    Ref<GameObject> laserWallsAudioContainer;
    // Sound 0 green button on, 1 green button off, 2 the locked beep (played over other sounds).
    Ref<AudioCaller> audioCaller;
    Ref<InteractibleButtonHelper> interactibleButtonHelper;
    float subepisodeStartDelay = 1.0f; // seconds
    float blurActivatorDistance = 0.65f;

    static void Describe(engine::TypeBuilder<TowerPuzzle>& t);

    bool PlayerInFrontOfTowerPuzzle() const { return _playerInFrontOfTowerPuzzle; }
    void PlayerInFrontOfTowerPuzzle(bool value);
    E_PUZZLE_STATE PuzzleState() const { return _puzzleState; }
    void PuzzleState(E_PUZZLE_STATE value);
    bool CanInteractWith() const { return _canInteractWith; }
    void CanInteractWith(bool value) { _canInteractWith = value; }

    // Every dial right (a tower without dials is complete).
    bool IsPuzzleComplete() const;
    bool IsLasersWallOpen() const;
    void SetUnlockButtonLocked();
    void SetUnlockButtonUnlocked();
    void ButtonPressed_TopUnlockButton();
    void ShowSwipeDownMessage();
    void HideSwipeDownMessage();
    void UnlockLasersWall();
    // Called by the tower's opening animation.
    void ActivateSubEpisode();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    // Raises the solved event only: the tower stays, and no completion is reported.
    void PuzzleSolved() override;
    void HandleEventSubEpisodeEnded(EpisodeStructure* subEpisodeEnded) override;

private:
    void DelayedStartSubEpisode();
    void HideTowerPuzzleAnimation();
    void HandleEventDialUnlocked(TowerPuzzleDial* dial, TowerPuzzleCell* cell);
    void HandleEventDialLocked(TowerPuzzleDial* dial, TowerPuzzleCell* cell);
    void HandleAnimatorStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandleAnimatorStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandleNewEpisodePart(int index, EpisodePart::PartType partType);
    void HandleSwipe(const SwipeData& swipe);
    bool IsOwnDial(const TowerPuzzleDial* dial) const;
    void SetTriggerEnabled(bool enabled);
    Routine LockedFeedbackRoutine();
    Routine InteractibleButtonHelperRoutine();

    std::vector<Ref<TowerPuzzleDial>> _towerPuzzleDialsList;
    std::vector<Ref<TowerPuzzleCell>> _towerPuzzleCellsList;
    Ref<engine::Renderer> _mrUnlockedButton;
    E_PUZZLE_STATE _puzzleState = E_PUZZLE_STATE::PUZZLE_NOT_COMPLETE_YET;
    Ref<QuorilGun> _quorilGun;
    bool _playerInFrontOfTowerPuzzle = false;
    float _timeToShowHelperIcon = 0.0f;
    RoutineHandle _interactibleButtonHelperRoutine;
    RoutineHandle _lockedFeedbackRoutine;
    Ref<BlurActivator> _blurActivator;
    bool _canInteractWith = false;
    Subscriptions _towerSubs{this};
    // Announcements are heard until the tower starts its exit.
    Subscriptions _partSubs{this};
    // The swipe is heard only while the swipe message shows (and never once the tower is disabled).
    Subscriptions _swipeSubs{this};
};

// The volume in front of the tower: tells the tower when the player stands in it.
class TowerPuzzleTriggerInFront : public engine::Component {
    NAURO_TYPE(TowerPuzzleTriggerInFront, engine::Component)
protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    Ref<TowerPuzzle> _towerPuzzle;
};
