#pragma once
// The statue puzzle: the player rebuilds a broken statue with the goggles' vision, then has to find the one
// viewpoint from which it reads right. After the step-back opening come an earthquake and ground holes, the
// statue and the rise of its pieces, a call sub-episode, the goggles on the face, the placing of the good pieces,
// the bad pieces fading away, the goggles put away and a per-frame viewpoint check. At the viewpoint the puzzle
// is unlocked; the statue's animator plays the rest (a prize, the statue blowing up, the exit), and leaving its
// "Exit" state solves the puzzle. The solved puzzle stays, holes showing, until a later ghost takes it away.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/Prelude.h"
#include "game/puzzles/Puzzle.h"

class EpisodeStructure;
class LivesPanel;
class LumoGoggles;
class StatuePuzzleIntroAnimation;
class TeslaCoilShock;

class StatuePuzzle : public Puzzle {
    NAURO_TYPE(StatuePuzzle, Puzzle)
public:
    static constexpr const char* _STEP_BACK_MESSAGE = "Step back to reveal the Puzzle";
    static constexpr const char* _ANIM_IS_UNLOCKED_PARAM = "IsUnlocked";
    static constexpr const char* _ANIM_EXIT_PARAM = "Exit";

    // The rise of the pieces is over.
    static inline Event<> EventPuzzleOpeningComplete;
    // The player reached the viewpoint; the goggles come off on it.
    static inline Event<> EventPuzzleUnlocked;

    Ref<GameObject> modelContainer;
    // The position and facing the player must match.
    Ref<Transform> playerLookFromWinTriggerTransformRef;
    float playerDistanceWinTriggerThreshold = 0.1f; // metres
    float playerAngleWinTriggerThreshold = 5.0f;    // degrees
    engine::Material* badPiecesMat = nullptr;
    float badPiecesEmissionValueWhenEnabled = 2.5f;
    Ref<TeslaCoilShock> beamShock;
    Ref<GameObject> teslaDamageParticles;
    EpisodeStructure* subepisodeCall = nullptr;
    EpisodeStructure* subepisodeBatteryPrize = nullptr;
    Ref<GameObject> groundHolesParent;
    float delayBeforeStartingSubEpisode = 2.0f; // seconds
    Ref<engine::Animator> dummyDynamiteAnim;
    float introAnimationDelay = 6.0f; // seconds
    // Carries an EarthQuakePanel.
    engine::Template* earthquakePrefab = nullptr;
    CallbackList puzzlePerspectiveFoundAction;
    bool showLogs = false;
    bool d_skipSubepisodeOnEditor = false;
    bool d_skipSelectPiecesToPerspectivePuzzleOnEditor = false;

    static void Describe(engine::TypeBuilder<StatuePuzzle>& t);

    // Closeness to the viewpoint, 0 to 1 (1 within both thresholds); keeps its last value once unlocked.
    float WinTriggerValue() const { return _winTriggerValue; }
    bool AllPiecesInPlace() const { return _allPiecesInPlace; }
    bool PuzzleIsUnlocked() const { return _puzzleIsUnlocked; }
    StatuePuzzleIntroAnimation* IntroAnimation() const { return _statuePuzzleIntroAnimation.Get(); }

    // The closeness for a distance d (metres) and heading difference a (degrees) to the viewpoint: distance and
    // heading weigh one half each, growing from their thresholds to 1 m and 180 degrees.
    static float WinTriggerValueFor(float d, float a, float dT, float aT);

    // The object holding the ground holes; the miner ghost of a later part copies its pose.
    GameObject* GetHolesPrefabObj() const;
    // Deactivates the puzzle's object (the miner ghost takes the statue away).
    void Disable();

    // For the content (animation events, bound calls).
    void FillPlayerLives();
    void ExplodeDummyDynamite();
    void EnableBeamShock() { SetBeamShockEnabled(true); }
    void DisableBeamShock() { SetBeamShockEnabled(false); }
    Routine ShockAndRecoverPlayerLives();
    void StartShockAndRecoverPlayerLives();
    void ClosePuzzle();
    void PuzzleUnlocked();
    void SetBadPuzzlePiecesVisilibity(bool enabled);
    void Debug_SelectAllGoodPieces();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Switches the animator off and hides the model; the puzzle stays active, holes showing.
    void PuzzleSolved() override;
    void HandleEventSubEpisodeEnded(EpisodeStructure* subEpisodeEnded) override;

private:
    void RemoveAllLogicFromGroundHoles();
    void HandleEventPuzzleOpened();
    void HandleEventIntroAnimationComplete();
    void HandleEventAllPiecesInPlace();
    void HandleEventLumoGogglesVisionEnabled();
    void HandleEventLumoGogglesVisionDisabled();
    void HandleEventOnStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandleEventOnStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void DelayedStartSubEpisode();
    void SetBeamShockEnabled(bool enabled);
    void RestartViewpointCheck();
    void StopViewpointCheck();
    Routine PlayIntroAnimRoutine();
    Routine EquipLumoGoggles();
    Routine ActivatePerspectivePuzzleRoutine();
    Routine CheckIfPlayerOnRightPuzzlePerspectiveRoutine();

    bool _allPiecesInPlace = false;
    bool _puzzleIsUnlocked = false;
    Ref<LivesPanel> _livesPanelUI;
    Ref<LumoGoggles> _lumoGoggles;
    RoutineHandle _checkIfPlayerOnRightPuzzlePerspectiveRoutine;
    Ref<StatuePuzzleIntroAnimation> _statuePuzzleIntroAnimation;
    RoutineHandle _statuePuzzleIntroAnimRoutine;
    bool _introStarted = false; // the handle above, once set, is never cleared
    float _winTriggerValue = 0.0f;
    Subscriptions _statueSubs{this};
};

// Particles that show the player how close they are to the viewpoint while they search for it.
class PrespectiveFeedback : public engine::Component {
    NAURO_TYPE(PrespectiveFeedback, engine::Component)
public:
    Ref<StatuePuzzle> _statuePuzzle;
    Ref<engine::ParticleSystem> _feedbackParticles;
    // Its output times 200 is the emission rate.
    engine::AnimationCurve _feedbackCurve;
    engine::Gradient _startColorGrad;

    static void Describe(engine::TypeBuilder<PrespectiveFeedback>& t);

    float Range() const { return _statuePuzzle ? _statuePuzzle->WinTriggerValue() : 0.0f; }

protected:
    void Update() override;
};
