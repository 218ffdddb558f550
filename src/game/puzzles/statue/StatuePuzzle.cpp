/*
 * Takes the statue puzzle from its opening to its exit. The opening shows the holes, raises the
 * statue and starts a call sub-episode, whose end puts the goggles on the player. Once all pieces
 * are in place, a per-frame routine compares the player's position and gaze with a set viewpoint,
 * and a match unlocks the animator. From then on animator states lead: one starts the battery
 * prize, another closes the puzzle, and leaving the exit state reports it solved. A second
 * component turns a closeness value into particle colour and rate during the viewpoint stage.
 */
#include "game/puzzles/statue/StatuePuzzle.h"

#include <algorithm>

#include "engine/math/VectorMath.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/framework/MessageSystem.h"
#include "game/player/LumoGoggles.h"
#include "game/player/Player.h"
#include "game/player/WeaponSelector.h"
#include "game/player/utilities/SmoothFollow.h"
#include "game/puzzles/cards/ZenerCard.h"
#include "game/puzzles/statue/StatuePuzzleIntroAnimation.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/LivesPanel.h"

namespace {
// The parameter and state names here must match those in the animator, and _Emission_Power the
// material's property. A state renamed on one side only would no longer pass the IsName tests
// below.
constexpr const char* kBatteryReceivedParam = "BatteryReceived";
constexpr const char* kReleaseBatteryPrizeState = "ReleaseBatteryPrize";
constexpr const char* kBombExplodeStatueState = "BombExplodeStatue";
constexpr const char* kExitState = "Exit";
constexpr const char* kEmissionPower = "_Emission_Power";
constexpr float kFeedbackRateScale = 200.0f;
// The lower bound of a threshold's span: a threshold at or past the far end makes any excess count in full
// instead of dividing by zero or turning the sign.
constexpr float kMinSpan = 1e-6f;

float Clamp01(float v) { return Mathf::Clamp01(v); }
} // namespace

void StatuePuzzle::Describe(engine::TypeBuilder<StatuePuzzle>& t) {
    using S = StatuePuzzle;
    t.Field("modelContainer", &S::modelContainer)
        .Field("playerLookFromWinTriggerTransformRef", &S::playerLookFromWinTriggerTransformRef)
        .Field("playerDistanceWinTriggerThreshold", &S::playerDistanceWinTriggerThreshold)
        .Field("playerAngleWinTriggerThreshold", &S::playerAngleWinTriggerThreshold)
        .Field("badPiecesMat", &S::badPiecesMat)
        .Field("badPiecesEmissionValueWhenEnabled", &S::badPiecesEmissionValueWhenEnabled)
        .Field("beamShock", &S::beamShock)
        .Field("teslaDamageParticles", &S::teslaDamageParticles)
        .Field("subepisodeCall", &S::subepisodeCall)
        .Field("subepisodeBatteryPrize", &S::subepisodeBatteryPrize)
        .Field("groundHolesParent", &S::groundHolesParent)
        .Field("delayBeforeStartingSubEpisode", &S::delayBeforeStartingSubEpisode)
        .Field("dummyDynamiteAnim", &S::dummyDynamiteAnim)
        .Field("introAnimationDelay", &S::introAnimationDelay)
        .Field("earthquakePrefab", &S::earthquakePrefab)
        .Field("puzzlePerspectiveFoundAction", &S::puzzlePerspectiveFoundAction)
        .Field("showLogs", &S::showLogs)
        .Field("d_skipSubepisodeOnEditor", &S::d_skipSubepisodeOnEditor)
        .Field("d_skipSelectPiecesToPerspectivePuzzleOnEditor", &S::d_skipSelectPiecesToPerspectivePuzzleOnEditor);
    // Invoke is given some of these same strings further down, so a rename has to reach both
    // places. ShockAndRecoverPlayerLives is bound to the starter method, which launches the
    // coroutine of that name.
    t.Method("PuzzleSolved", &S::PuzzleSolved)
        .Method("FillPlayerLives", &S::FillPlayerLives)
        .Method("ExplodeDummyDynamite", &S::ExplodeDummyDynamite)
        .Method("EnableBeamShock", &S::EnableBeamShock)
        .Method("DisableBeamShock", &S::DisableBeamShock)
        .Method("ShockAndRecoverPlayerLives", &S::StartShockAndRecoverPlayerLives)
        .Method("ClosePuzzle", &S::ClosePuzzle)
        .Method("PuzzleUnlocked", &S::PuzzleUnlocked)
        .Method("Disable", &S::Disable)
        .Method("DelayedStartSubEpisode", &S::DelayedStartSubEpisode)
        .Method("Debug_SelectAllGoodPieces", &S::Debug_SelectAllGoodPieces);
}

// Scores closeness from 0 to 1, distance and angle weighing half each. An excess below its
// threshold clamps to 0, so being inside both gives 1. Distance counts in full from 1 unit on,
// angle at 180 degrees. With dT 0.5 and aT 20, d 0.75 and a 60 give parts of 0.5 and 0.25, hence 1
// - 0.375 = 0.625. A player far away but facing the right way still scores 0.5.
float StatuePuzzle::WinTriggerValueFor(float d, float a, float dT, float aT) {
    const float distancePart = Clamp01((d - dT) / std::max(1.0f - dT, kMinSpan));
    const float anglePart = Clamp01((a - aT) / std::max(180.0f - aT, kMinSpan));
    return 1.0f - Clamp01(0.5f * distancePart + 0.5f * anglePart);
}

// ---- lifecycle ----

void StatuePuzzle::Awake() {
    Puzzle::Awake();
    _animator = GetGameObject().GetComponent<engine::Animator>();
    _lumoGoggles = engine::FindObjectOfType<LumoGoggles>(true);
    _statuePuzzleIntroAnimation = GetGameObject().GetComponentInChildren<StatuePuzzleIntroAnimation>(true);
    // Without a canvas the panel stays unset and only an error is logged. The healing methods test
    // for the panel, so the player still gains the life.
    if (CanvasManager* canvas = CanvasManager::Instance.Get())
        _livesPanelUI = canvas->livesPanelUI;
    else
        Debug::LogError("Couldn't Find CanvasManager! WUT! Need it to show player gaining HP when shocked!");
    Transform* playerT = _player ? &_player->GetTransform() : nullptr;
    if (beamShock) beamShock->SetupAimEndFollowTarget(playerT);
    if (teslaDamageParticles)
        if (auto* follow = teslaDamageParticles->GetComponent<NauroAR::Utilities::ARSmoothFollow>())
            follow->target = playerT;
    RemoveAllLogicFromGroundHoles();
}

void StatuePuzzle::RemoveAllLogicFromGroundHoles() {
    if (!groundHolesParent) return;
    Transform& holes = groundHolesParent->GetTransform();
    // Only direct children are stripped, and the objects themselves stay, so the index remains
    // valid throughout the loop. The transform is spared because it holds the hole's place in the
    // scene.
    for (int i = 0; i < holes.GetChildCount(); ++i) {
        GameObject& hole = holes.GetChild(i)->GetGameObject();
        for (Component* component : hole.GetComponents<Component>())
            if (component != &hole.GetTransform()) engine::DestroyImmediate(component);
    }
}

void StatuePuzzle::OnEnable() {
    Puzzle::OnEnable();
    _statueSubs.Add(EventPuzzleOpened, this, &StatuePuzzle::HandleEventPuzzleOpened);
    // The state events are static and carry the animator they came from, which is why both
    // handlers compare it with this puzzle's own before acting.
    _statueSubs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateExit, this, &StatuePuzzle::HandleEventOnStateExit);
    _statueSubs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnded, this,
                    &StatuePuzzle::HandleEventOnStateEnded);
    _statueSubs.Add(LumoGoggles::EventLumoGogglesVisionEnabled, this,
                    &StatuePuzzle::HandleEventLumoGogglesVisionEnabled);
    _statueSubs.Add(LumoGoggles::EventLumoGogglesVisionDisabled, this,
                    &StatuePuzzle::HandleEventLumoGogglesVisionDisabled);
    _statueSubs.Add(StatuePuzzleIntroAnimation::EventIntroAnimationComplete, this,
                    &StatuePuzzle::HandleEventIntroAnimationComplete);
    _statueSubs.Add(StatuePuzzleIntroAnimation::EventAllPiecesInPlace, this,
                    &StatuePuzzle::HandleEventAllPiecesInPlace);
    MessageSystem::SetScreenBottomMessage(_STEP_BACK_MESSAGE);
    SetBadPuzzlePiecesVisilibity(false);
    // Holes and model stay hidden until PlayIntroAnimRoutine shows them, the holes first.
    if (groundHolesParent) groundHolesParent->SetActive(false);
    if (modelContainer) modelContainer->SetActive(false);
}

void StatuePuzzle::OnDisable() {
    Puzzle::OnDisable();
    _statueSubs.Clear();
    // Ends the viewpoint loop and any sequence still waiting on a delay, so none of them acts on a
    // disabled puzzle.
    StopAllRoutines();
}

// ---- the opening ----

void StatuePuzzle::HandleEventPuzzleOpened() {
    // A repeated opening event is ignored, so the intro cannot run twice side by side.
    if (_introStarted) return;
    _introStarted = true;
    _statuePuzzleIntroAnimRoutine = StartRoutine(PlayIntroAnimRoutine());
}

Routine StatuePuzzle::PlayIntroAnimRoutine() {
    // Without a HUD there is nowhere to show the earthquake; the statue still rises.
    if (CanvasManager* canvas = CanvasManager::Instance.Get()) canvas->InstantiatePanel(earthquakePrefab);
    if (groundHolesParent) groundHolesParent->SetActive(true);
    if (_statuePuzzleIntroAnimation) _statuePuzzleIntroAnimation->SetAllHoles(true);
    // The holes are already open during this wait. The model is switched on only afterwards, just
    // before its pieces are told to animate.
    co_await Seconds(introAnimationDelay);
    if (modelContainer) modelContainer->SetActive(true);
    if (_statuePuzzleIntroAnimation) _statuePuzzleIntroAnimation->PlayPiecesIntroAnimation();
}

void StatuePuzzle::HandleEventIntroAnimationComplete() {
    if (EventPuzzleOpeningComplete.HasListeners()) EventPuzzleOpeningComplete.Raise();
    if (Application::isEditor && d_skipSubepisodeOnEditor) {
        // Calls the end handler directly, as though the call had been played, so the goggles are
        // equipped by the same path as in a normal run.
        HandleEventSubEpisodeEnded(subepisodeCall);
        return;
    }
    Invoke("DelayedStartSubEpisode", delayBeforeStartingSubEpisode);
}

void StatuePuzzle::DelayedStartSubEpisode() { StartSubEpisode(subepisodeCall); }

void StatuePuzzle::HandleEventSubEpisodeEnded(EpisodeStructure* subEpisodeEnded) {
    const std::string name = subEpisodeEnded ? subEpisodeEnded->name : std::string();
    Debug::Log("Closed SubEpisode:" + name);
    // A null sub-episode is logged with an empty name and then dropped, because the branches below
    // need a real name to compare.
    if (!subEpisodeEnded) return;
    // Sub-episodes are matched by name and not by pointer, so another instance with the same name
    // counts as the same one. The branches are tried in order, and the first match wins.
    if (subepisodeCall && name == subepisodeCall->name) {
        Debug::Log("SubEp Zinkel call SubEp Ended.");
        StartRoutine(EquipLumoGoggles());
        if (Application::isEditor && d_skipSelectPiecesToPerspectivePuzzleOnEditor)
            Invoke("Debug_SelectAllGoodPieces", 5.0f);
    } else if (subepisodeBatteryPrize && name == subepisodeBatteryPrize->name) {
        Debug::Log("SubEp Battery Panel closed.");
        // Hands control back to the animator, which has been left to itself since the prize
        // sub-episode started.
        if (_animator) _animator->SetBool(kBatteryReceivedParam, true);
    } else if (subepisodeTutorial && name == subepisodeTutorial->name) {
        Debug::Log("SubEp Puzzle Tutorial Panel Closed.");
        if (EventPuzzleTutorialClosed.HasListeners()) EventPuzzleTutorialClosed.Raise();
    }
}

// The goggles become the equipped item 2 seconds after the call ends and go onto the face 1 second
// later.
Routine StatuePuzzle::EquipLumoGoggles() {
    co_await Seconds(2.0f);
    if (WeaponSelector* selector = WeaponSelector::Instance.Get())
        selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::LUMO_GOGGLES);
    co_await Seconds(1.0f);
    if (_lumoGoggles) _lumoGoggles->EquipInFace();
}

// ---- vision, placing and the viewpoint ----

void StatuePuzzle::HandleEventLumoGogglesVisionEnabled() { RestartViewpointCheck(); }

// Vision going off stops the viewpoint check as well. ActivatePerspectivePuzzleRoutine therefore
// has to start it anew once the goggles are gone.
void StatuePuzzle::HandleEventLumoGogglesVisionDisabled() {
    SetBadPuzzlePiecesVisilibity(false);
    StopViewpointCheck();
}

void StatuePuzzle::HandleEventAllPiecesInPlace() {
    if (_allPiecesInPlace) return;
    StartRoutine(ActivatePerspectivePuzzleRoutine());
    // Setting the flag after starting the routine is fine for the viewpoint check, which begins at
    // least 2 seconds later and would end at once if the flag were still false.
    _allPiecesInPlace = true;
}

Routine StatuePuzzle::ActivatePerspectivePuzzleRoutine() {
    if (_statuePuzzleIntroAnimation) co_await _statuePuzzleIntroAnimation->CFadeOutBadPiecesRoutine();
    if (_lumoGoggles) _lumoGoggles->UnequipFromFace();
    co_await Seconds(2.0f);
    if (_lumoGoggles) _lumoGoggles->Hide();
    // Comes last because a vision-disabled event stops a running check. Started before the goggles
    // were taken off, the loop could be ended by their removal.
    RestartViewpointCheck();
}

void StatuePuzzle::StopViewpointCheck() { StopRoutine(_checkIfPlayerOnRightPuzzlePerspectiveRoutine); }

// The old loop is stopped first, so that repeated vision events never leave two checks running and
// unlocking side by side.
void StatuePuzzle::RestartViewpointCheck() {
    StopViewpointCheck();
    _checkIfPlayerOnRightPuzzlePerspectiveRoutine = StartRoutine(CheckIfPlayerOnRightPuzzlePerspectiveRoutine());
}

Routine StatuePuzzle::CheckIfPlayerOnRightPuzzlePerspectiveRoutine() {
    Debug::Log("Started CheckIfPlayerOnRightPuzzlePerspectiveRoutine!");
    while (true) {
        // Either condition ends the loop. A check started by switching vision on before all pieces
        // are placed therefore finishes on its first pass, and one that has unlocked the puzzle
        // finishes on the next.
        if (_puzzleIsUnlocked || !_allPiecesInPlace) {
            Debug::Log("Puzzle Unlocked! Ended CheckIfPlayerOnRightPuzzlePerspectiveRoutine!");
            co_return;
        }
        const Transform* viewpoint = playerLookFromWinTriggerTransformRef.Get();
        if (viewpoint && _player) {
            const Transform& player = _player->GetTransform();
            const float d = glm::length(player.GetPosition() - viewpoint->GetPosition());
            const float a = engine::Angle(viewpoint->GetForward(), player.GetForward());
            const float dT = playerDistanceWinTriggerThreshold;
            const float aT = playerAngleWinTriggerThreshold;
            // Stored before the test below, so the value is already 1 on the frame that unlocks
            // the puzzle.
            _winTriggerValue = WinTriggerValueFor(d, a, dT, aT);
            if (showLogs)
                Debug::Log("playerDistanceToWinTrigger: " + std::to_string(d - dT) + " playerAngleToWinTrigger: " +
                           std::to_string(a - aT) + " winTriggerValue: " + std::to_string(_winTriggerValue));
            // Both limits are inclusive and both must hold; a good angle cannot make up for
            // distance. With limits of 0.5 and 20, a player at 0.4 and 25 degrees does not unlock.
            if (d <= dT && a <= aT) {
                Debug::Log("Player inside win Trigger! Puzzle Unlocked!");
                // Set before the event, so that listeners already find the puzzle unlocked. The
                // content's action follows, and the animator is told last.
                _puzzleIsUnlocked = true;
                if (EventPuzzleUnlocked.HasListeners()) EventPuzzleUnlocked.Raise();
                puzzlePerspectiveFoundAction.Invoke();
                PuzzleUnlocked();
            }
        }
        co_await NextFrame();
    }
}

// ---- the animator's part and the end ----

void StatuePuzzle::HandleEventOnStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    if (!animator || animator != _animator.Get()) return;
    // The prize starts when its release state has ended, and the explosion's end begins the exit.
    // PuzzleSolved waits for a different event, the leaving of the exit state.
    if (info.IsName(kReleaseBatteryPrizeState))
        StartSubEpisode(subepisodeBatteryPrize);
    else if (info.IsName(kBombExplodeStatueState))
        ClosePuzzle();
}

void StatuePuzzle::HandleEventOnStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    if (!animator || animator != _animator.Get()) return;
    if (info.IsName(kExitState)) PuzzleSolved();
}

void StatuePuzzle::PuzzleSolved() {
    // The animator is switched off before the model is hidden, and listeners are told last, when
    // both are done.
    if (_animator) _animator->SetEnabled(false);
    if (modelContainer) modelContainer->SetActive(false);
    if (EventPuzzleSolved.HasListeners()) EventPuzzleSolved.Raise();
}

// Only asks the animator to exit. The puzzle counts as solved later, when HandleEventOnStateExit
// sees the exit state being left.
void StatuePuzzle::ClosePuzzle() {
    Debug::Log("Puzzle Exitting!");
    if (_animator) _animator->SetBool(_ANIM_EXIT_PARAM, true);
}

void StatuePuzzle::PuzzleUnlocked() {
    if (_animator) _animator->SetBool(_ANIM_IS_UNLOCKED_PARAM, true);
}

// Returns null when there is no intro animation or it has no parent for the holes, so callers must
// check the result.
GameObject* StatuePuzzle::GetHolesPrefabObj() const {
    Transform* dad = _statuePuzzleIntroAnimation ? _statuePuzzleIntroAnimation->GetHolesDad() : nullptr;
    return dad ? &dad->GetGameObject() : nullptr;
}

void StatuePuzzle::Disable() { GetGameObject().SetActive(false); }

// ---- for the content ----

void StatuePuzzle::FillPlayerLives() {
    // The panel is shown before the healing, so that the gained life can be seen on it.
    if (_livesPanelUI) _livesPanelUI->GetGameObject().SetActive(true);
    if (_player) _player->Heal(1);
}

void StatuePuzzle::ExplodeDummyDynamite() {
    if (dummyDynamiteAnim) dummyDynamiteAnim->SetBool("Explode", true);
}

void StatuePuzzle::SetBeamShockEnabled(bool enabled) {
    if (beamShock) beamShock->GetGameObject().SetActive(enabled);
}

void StatuePuzzle::StartShockAndRecoverPlayerLives() { StartRoutine(ShockAndRecoverPlayerLives()); }

// Counted from the start, the weapon is put away at 2 seconds, the beam comes on at 3, the life is
// gained and the beam goes off at 4, and the exit is requested at 5.
Routine StatuePuzzle::ShockAndRecoverPlayerLives() {
    Debug::Log("ShockAndRecoverPlayerLives() Started!");
    co_await Seconds(2.0f);
    if (WeaponSelector* selector = WeaponSelector::Instance.Get())
        selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::NONE);
    co_await Seconds(1.0f);
    EnableBeamShock();
    co_await Seconds(1.0f);
    if (_livesPanelUI) _livesPanelUI->GetGameObject().SetActive(true);
    if (_player) _player->Heal(1);
    DisableBeamShock();
    co_await Seconds(1.0f);
    ClosePuzzle();
    Debug::Log("ShockAndRecoverPlayerLives() Ended!");
}

void StatuePuzzle::SetBadPuzzlePiecesVisilibity(bool enabled) {
    // Writes to the material and not to single pieces, so one call reaches whatever is drawn with
    // it.
    if (badPiecesMat) badPiecesMat->SetFloat(kEmissionPower, enabled ? badPiecesEmissionValueWhenEnabled : 0.0f);
}

void StatuePuzzle::Debug_SelectAllGoodPieces() {
    if (_statuePuzzleIntroAnimation) StartRoutine(_statuePuzzleIntroAnimation->Debug_SelectAllGoodPiecesRoutine());
}

// ---- viewpoint feedback ----

void PrespectiveFeedback::Describe(engine::TypeBuilder<PrespectiveFeedback>& t) {
    t.Field("_statuePuzzle", &PrespectiveFeedback::_statuePuzzle)
        .Field("_feedbackParticles", &PrespectiveFeedback::_feedbackParticles)
        .Field("_feedbackCurve", &PrespectiveFeedback::_feedbackCurve)
        .Field("_startColorGrad", &PrespectiveFeedback::_startColorGrad);
}

void PrespectiveFeedback::Update() {
    if (!_feedbackParticles) return;
    const float value = Clamp01(Range());
    // The rate stays 0 outside the viewpoint stage, that is before all pieces are placed and again
    // after the unlock. Within it the curve's result is scaled up: 0.25 gives a rate of 50.
    float rate = 0.0f;
    if (_statuePuzzle && _statuePuzzle->AllPiecesInPlace() && !_statuePuzzle->PuzzleIsUnlocked())
        rate = _feedbackCurve.Evaluate(value) * kFeedbackRateScale;
    // The colour follows the value even while the rate is 0, so the first particles of the stage
    // start with the current colour.
    _feedbackParticles->startColor = _startColorGrad.Evaluate(value);
    _feedbackParticles->rateOverTime = rate;
}
