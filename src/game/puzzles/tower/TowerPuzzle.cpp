/*
 * Runs the tower from its locked start to its exit. Finished dial turns arrive as events; once the
 * dials measure right, the top button unlocks and the volume in front starts reporting the player.
 * A press from there opens the laser wall and listens for a swipe; a downward swipe starts the
 * retrieval animation, whose end stores the gun as unlocked and raises the solved event. Steps are
 * shut off by comparing the state with >=, so the enum's order matters. A battle part starts the
 * exit separately.
 */
#include "game/puzzles/tower/TowerPuzzle.h"

#include <string>

#include "game/effects/BlurActivator.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/framework/MessageSystem.h"
#include "game/input/InputManager.h"
#include "game/media/AudioCaller.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"
#include "game/player/WeaponSelector.h"
#include "game/puzzles/tower/TowerPuzzleCell.h"
#include "game/puzzles/tower/TowerPuzzleDial.h"
#include "game/saves/PlayerData.h"
#include "game/ui/InteractibleButtonHelper.h"

namespace {
using State = TowerPuzzle::E_PUZZLE_STATE;
// Compared with the name of the animator state that ended, so the two must match; otherwise the
// gun is not stored as unlocked and the solved event is not raised.
constexpr const char* kRetrieveState = "TowerPuzzle_RetrieveQuorilPack";
constexpr int kGreenButtonOnSound = 0;
constexpr int kGreenButtonOffSound = 1;
constexpr int kLockedBeepSound = 2;
// The part of the episode from which the player holds the beam weapon.
constexpr int kBeamWeaponPartIndex = 8;
} // namespace

void TowerPuzzle::Describe(engine::TypeBuilder<TowerPuzzle>& t) {
    t.Field("unlockButton", &TowerPuzzle::unlockButton)
        .Field("unlockParticleSystem", &TowerPuzzle::unlockParticleSystem)
        .Field("blinkEffect", &TowerPuzzle::blinkEffect)
        .Field("lockIconLocked", &TowerPuzzle::lockIconLocked)
        .Field("lockIconUnlocked", &TowerPuzzle::lockIconUnlocked)
        .Field("quorilPackFull", &TowerPuzzle::quorilPackFull)
        .Field("playerInFrontOfTowerPuzzleTrigger", &TowerPuzzle::playerInFrontOfTowerPuzzleTrigger)
        .Field("subepisode", &TowerPuzzle::subepisode)
        .Field("laserWallsAudioContainer", &TowerPuzzle::laserWallsAudioContainer)
        .Field("audioCaller", &TowerPuzzle::audioCaller)
        .Field("interactibleButtonHelper", &TowerPuzzle::interactibleButtonHelper)
        .Field("subepisodeStartDelay", &TowerPuzzle::subepisodeStartDelay)
        .Field("blurActivatorDistance", &TowerPuzzle::blurActivatorDistance);
    // DelayedStartSubEpisode and HideTowerPuzzleAnimation are also passed to Invoke() as strings
    // below, so a rename has to change both spellings.
    t.Method("ButtonPressed_TopUnlockButton", &TowerPuzzle::ButtonPressed_TopUnlockButton)
        .Method("ActivateSubEpisode", &TowerPuzzle::ActivateSubEpisode)
        .Method("DelayedStartSubEpisode", &TowerPuzzle::DelayedStartSubEpisode)
        .Method("HideTowerPuzzleAnimation", &TowerPuzzle::HideTowerPuzzleAnimation)
        .Method("ShowSwipeDownMessage", &TowerPuzzle::ShowSwipeDownMessage)
        .Method("HideSwipeDownMessage", &TowerPuzzle::HideSwipeDownMessage)
        .Method("UnlockLasersWall", &TowerPuzzle::UnlockLasersWall)
        .Method("SetUnlockButtonLocked", &TowerPuzzle::SetUnlockButtonLocked)
        .Method("SetUnlockButtonUnlocked", &TowerPuzzle::SetUnlockButtonUnlocked);
}

// ---- properties ----

void TowerPuzzle::PlayerInFrontOfTowerPuzzle(bool value) {
    _playerInFrontOfTowerPuzzle = value;
    if (_animator) _animator->SetBool(_IS_PLAYER_IN_FRONT_ANIM_PARAM, value);
    // The sounds tell whether the button can be used from here, so they play only between the last
    // dial coming right and the wall opening.
    if (IsPuzzleComplete() && !IsLasersWallOpen() && audioCaller)
        audioCaller->Play(value ? kGreenButtonOnSound : kGreenButtonOffSound);
}

void TowerPuzzle::PuzzleState(E_PUZZLE_STATE value) {
    // Compared before the overwrite, as the old value is gone afterwards. The event goes out after
    // the store, so a listener that reads PuzzleState() finds the value it was handed.
    const bool changed = value != _puzzleState;
    _puzzleState = value;
    if (changed && EventPuzzleStateChanged.HasListeners()) EventPuzzleStateChanged.Raise(value);
}

bool TowerPuzzle::IsPuzzleComplete() const {
    // Each dial is measured afresh, so the answer can change during a turn: a dial halfway through
    // its quarter turn counts as wrong. Empty references are skipped and do not hold the tower
    // back.
    for (const Ref<TowerPuzzleDial>& dial : _towerPuzzleDialsList)
        if (dial && !dial->IsUnlocked()) return false;
    return true;
}

// The animator parameter is the only record of an open wall; without an animator the wall counts
// as closed.
bool TowerPuzzle::IsLasersWallOpen() const { return _animator && _animator->GetBool(_IS_OPEN_ANIM_PARAM); }

// ---- lifecycle ----

void TowerPuzzle::Awake() {
    Puzzle::Awake();
    for (TowerPuzzleDial* dial : GetGameObject().GetComponentsInChildren<TowerPuzzleDial>(true))
        _towerPuzzleDialsList.emplace_back(dial);
    for (TowerPuzzleCell* cell : GetGameObject().GetComponentsInChildren<TowerPuzzleCell>(true))
        _towerPuzzleCellsList.emplace_back(cell);
    if (unlockButton) _mrUnlockedButton = unlockButton->GetComponent<engine::Renderer>();
    _blurActivator = engine::FindObjectOfType<BlurActivator>();
}

void TowerPuzzle::OnEnable() {
    Puzzle::OnEnable();
    // The dial and animator events are not tied to one tower, so their handlers first check that
    // the sender belongs to this one.
    _towerSubs.Add(TowerPuzzleDial::EventDialUnlocked, this, &TowerPuzzle::HandleEventDialUnlocked);
    _towerSubs.Add(TowerPuzzleDial::EventDialLocked, this, &TowerPuzzle::HandleEventDialLocked);
    _towerSubs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateExit, this, &TowerPuzzle::HandleAnimatorStateExit);
    _towerSubs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnded, this,
                   &TowerPuzzle::HandleAnimatorStateEnded);
    _partSubs.Add(EpisodeManager::EventStartedEpisodePart, this, &TowerPuzzle::HandleNewEpisodePart);
    MessageSystem::SetScreenBottomMessage(_STEP_BACK_MESSAGE);
    if (_blurActivator) _blurActivator->SetDistanceValues(blurActivatorDistance);
    SetTriggerEnabled(false);
}

void TowerPuzzle::Start() {
    WeaponSelector* selector = WeaponSelector::Instance.Get();
    _quorilGun = selector ? selector->quorilGun : Ref<QuorilGun>();
    if (!_quorilGun)
        Debug::LogError("QuorilGun NOT Found!");
    else
        _quorilGun->GetGameObject().SetActive(false);
    SetUnlockButtonLocked();
    // Facing the player again, upright.
    Transform& root = GetTransform();
    if (_player) root.LookAt(_player->GetTransform().GetPosition());
    // LookAt may also tilt the root when the player's height differs. Only the yaw is kept, turned
    // by half a circle: a yaw of 250 becomes 70, with x and z at zero.
    root.SetLocalEulerAngles(Vector3(0.0f, root.GetLocalEulerAngles().y - 180.0f, 0.0f));
    if (_player) _player->SetPlayerInvulnerable(false);
}

void TowerPuzzle::OnDisable() {
    Puzzle::OnDisable();
    _towerSubs.Clear();
    _partSubs.Clear();
    _swipeSubs.Clear();
    StopAllRoutines();
    if (_blurActivator) _blurActivator->ResetToInitialValues();
}

void TowerPuzzle::PuzzleSolved() {
    if (EventPuzzleSolved.HasListeners()) EventPuzzleSolved.Raise();
}

// ---- sub-episode ----

void TowerPuzzle::ActivateSubEpisode() {
    // The wall's audio stays off during the sub-episode; HandleEventSubEpisodeEnded() switches it
    // on again.
    if (laserWallsAudioContainer) laserWallsAudioContainer->SetActive(false);
    Invoke("DelayedStartSubEpisode", subepisodeStartDelay);
}

void TowerPuzzle::DelayedStartSubEpisode() { StartSubEpisode(subepisode); }

void TowerPuzzle::HandleEventSubEpisodeEnded(EpisodeStructure* subEpisodeEnded) {
    const std::string name = subEpisodeEnded ? subEpisodeEnded->name : std::string();
    Debug::Log("Closed SubEpisode:" + name);
    // Matched by name. Closing the tutorial only announces it, so it neither enables the dials nor
    // restarts the hint routine. A null sub-episode does not match and goes on to the steps below.
    if (subepisodeTutorial && subEpisodeEnded && name == subepisodeTutorial->name) {
        Debug::Log("Puzzle Tutorial Panel Closed.");
        if (EventPuzzleTutorialClosed.HasListeners()) EventPuzzleTutorialClosed.Raise();
        return;
    }
    // Once the pack is taken the part is over: a later sub-episode must not bring the dials and the info
    // button back.
    if (PuzzleState() >= State::PUZZLE_COMPLETED_ANIMATING_RETRIEVING_WEAPON) return;
    if (laserWallsAudioContainer) laserWallsAudioContainer->SetActive(true);
    if (EventPuzzleShowInfoButton.HasListeners()) EventPuzzleShowInfoButton.Raise();
    CanInteractWith(true);
    // Two hint routines at once would both count down _timeToShowHelperIcon and both steer the
    // icon, so a running one is stopped first.
    if (_interactibleButtonHelperRoutine.IsRunning()) StopRoutine(_interactibleButtonHelperRoutine);
    _interactibleButtonHelperRoutine = StartRoutine(InteractibleButtonHelperRoutine());
}

// ---- dials ----

bool TowerPuzzle::IsOwnDial(const TowerPuzzleDial* dial) const {
    for (const Ref<TowerPuzzleDial>& own : _towerPuzzleDialsList)
        if (own.Get() == dial) return true;
    return false;
}

void TowerPuzzle::HandleEventDialUnlocked(TowerPuzzleDial* dial, TowerPuzzleCell*) {
    if (!IsOwnDial(dial)) return;
    Debug::Log("HandleEventDialUnlocked");
    _timeToShowHelperIcon = _TIME_TO_SHOW_HELPER_ICON;
    // The other dials are measured at this moment too. If one dial finishes while another is still
    // turning, the tower stays incomplete and the second dial's own event decides.
    if (IsPuzzleComplete()) {
        Debug::Log("Puzzle Complete! Unlocking top button!");
        SetUnlockButtonUnlocked();
        if (_animator) _animator->SetBool(_IS_UNLOCKED_ANIM_PARAM, true);
        PuzzleState(State::PUZZLE_COMPLETED_NEEDS_PLAYER_TO_GET_IN_FRONT_OF_IT);
        SetTriggerEnabled(true);
    } else {
        if (_animator) _animator->SetBool(_IS_UNLOCKED_ANIM_PARAM, false);
        SetTriggerEnabled(false);
    }
}

void TowerPuzzle::HandleEventDialLocked(TowerPuzzleDial* dial, TowerPuzzleCell*) {
    if (!IsOwnDial(dial)) return;
    Debug::Log("HandleEventDialLocked");
    _timeToShowHelperIcon = _TIME_TO_SHOW_HELPER_ICON;
    // The dial raises this event before it starts to turn, so the button is locked and the state
    // set back ahead of the movement.
    SetUnlockButtonLocked();
}

void TowerPuzzle::SetTriggerEnabled(bool enabled) {
    if (playerInFrontOfTowerPuzzleTrigger) playerInFrontOfTowerPuzzleTrigger->SetEnabled(enabled);
}

// ---- the top button ----

void TowerPuzzle::SetUnlockButtonLocked() {
    if (_mrUnlockedButton)
        if (engine::Material* material = _mrUnlockedButton->GetMaterial())
            material->SetColor("_EmissionColor", Color(1.0f, 0.0f, 0.0f, 1.0f));
    // This icon's active flag doubles as the button's lock: ButtonPressed_TopUnlockButton() reads
    // it to choose between the beeps and the wall. Changing the icons therefore changes what a
    // press does.
    if (lockIconLocked) lockIconLocked->SetActive(true);
    if (lockIconUnlocked) lockIconUnlocked->SetActive(false);
    PuzzleState(State::PUZZLE_NOT_COMPLETE_YET);
}

void TowerPuzzle::SetUnlockButtonUnlocked() {
    // Unlike its counterpart this leaves the state alone. HandleEventDialUnlocked() sets it
    // afterwards, so state listeners find the button already unlocked.
    if (unlockButton)
        if (auto* collider = unlockButton->GetComponent<engine::Collider>()) collider->SetEnabled(true);
    if (lockIconLocked) lockIconLocked->SetActive(false);
    if (lockIconUnlocked) lockIconUnlocked->SetActive(true);
}

void TowerPuzzle::ButtonPressed_TopUnlockButton() {
    Debug::Log("TowerPuzzle.ButtonPressed_TopUnlockButton()");
    if (lockIconLocked && lockIconLocked->IsActiveSelf()) {
        // A quick second press restarts the beeps; two routines side by side would switch
        // blinkEffect off at each other's times.
        if (_lockedFeedbackRoutine.IsRunning()) StopRoutine(_lockedFeedbackRoutine);
        _lockedFeedbackRoutine = StartRoutine(LockedFeedbackRoutine());
        return;
    }
    // The pack is taken: the wall and its message are done with.
    if (PuzzleState() >= State::PUZZLE_COMPLETED_ANIMATING_RETRIEVING_WEAPON) return;
    if (!PlayerInFrontOfTowerPuzzle()) {
        Debug::Log("Player NOT in front of TowerPuzzle!");
        return;
    }
    Debug::Log("Player in front of TowerPuzzle! Unlocking lasers!");
    ShowSwipeDownMessage();
    UnlockLasersWall();
    // Set after the wall's animator parameter, so a listener that asks IsLasersWallOpen() on this
    // change already sees the wall open. Reaching this state also ends the hint routine.
    PuzzleState(State::PUZZLE_COMPLETED_UNLOCKED_LASERS_WALL);
    if (unlockParticleSystem) unlockParticleSystem->Play();
}

Routine TowerPuzzle::LockedFeedbackRoutine() {
    // The beeps come at about 0, 0.4 and 0.8 seconds: the effect lights for 0.1 seconds each time,
    // with a pause of 0.3 between. It is dark again at about 0.9.
    for (int beep = 0; beep < 3; ++beep) {
        if (beep > 0) co_await Seconds(0.3f);
        if (audioCaller) audioCaller->PlayOneShot(kLockedBeepSound);
        if (blinkEffect) blinkEffect->SetActive(true);
        co_await Seconds(0.1f);
        if (blinkEffect) blinkEffect->SetActive(false);
    }
}

// ---- the laser wall and the pack ----

void TowerPuzzle::ShowSwipeDownMessage() {
    MessageSystem::SetScreenBottomMessage(_SWIPE_DOWN_MESSAGE);
    _swipeSubs.Add(InputManager::EventSwipe, this, &TowerPuzzle::HandleSwipe);
}

void TowerPuzzle::HideSwipeDownMessage() {
    MessageSystem::HideScreenBottomMessage();
    _swipeSubs.Clear();
}

void TowerPuzzle::UnlockLasersWall() {
    if (_animator) _animator->SetBool(_IS_OPEN_ANIM_PARAM, true);
}

void TowerPuzzle::HandleSwipe(const SwipeData& swipe) {
    // Other directions leave the subscription in place, so the player can try again. A downward
    // swipe drops it before the retrieval starts.
    if (swipe.Direction() != EDIRECTION::DOWN) return;
    HideSwipeDownMessage();
    PuzzleState(State::PUZZLE_COMPLETED_ANIMATING_RETRIEVING_WEAPON);
    if (_animator) _animator->SetBool(_IS_RETRIEVED_QUORIL_PACK_ANIM_PARAM, true);
}

void TowerPuzzle::HandleAnimatorStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    if (!_animator || animator != _animator.Get() || !info.IsName(kRetrieveState)) return;
    Debug::Log("QuorilPackRetrievedComplete()");
    if (quorilPackFull) quorilPackFull->SetActive(false);
    // Recorded before the solved event goes out, so a listener that looks at the saved data finds
    // the gun unlocked.
    PlayerData::QuorilGunUnlocked(true);
    PuzzleSolved();
}

void TowerPuzzle::HandleAnimatorStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    if (_animator && animator == _animator.Get() && info.IsName(_EXIT_ANIMATION_STATE))
        GetGameObject().SetActive(false);
}

// ---- the hint over the top button ----

Routine TowerPuzzle::InteractibleButtonHelperRoutine() {
    InteractibleButtonHelper* hint = nullptr;
    bool first = true;
    while (PuzzleState() != State::PUZZLE_COMPLETED_UNLOCKED_LASERS_WALL) {
        hint = interactibleButtonHelper.Get();
        // The first pass only yields, so the countdown starts one frame after the routine does.
        if (!first && hint) {
            _timeToShowHelperIcon -= Time::deltaTime;
            const bool visible = hint->IsVisible();
            // While the time left is zero or more the icon stays hidden. Starting from 0, a frame
            // of 0.016 seconds gives -0.016, so the icon may show in that same pass if the dials
            // are right and the player stands in front.
            if (_timeToShowHelperIcon >= 0.0f) {
                if (visible) hint->Hide();
            } else if (visible) {
                if (IsPuzzleComplete() && !PlayerInFrontOfTowerPuzzle()) hint->Hide();
            } else if (IsPuzzleComplete()) {
                // Moved while still hidden, so that it appears at the button and not where it was
                // last.
                if (unlockButton) hint->GetTransform().SetPosition(unlockButton->GetTransform().GetPosition());
                if (PlayerInFrontOfTowerPuzzle()) hint->Show();
            }
        }
        first = false;
        co_await NextFrame();
    }
    hint = interactibleButtonHelper.Get();
    if (hint && hint->IsVisible()) hint->Hide();
}

// ---- announcements ----

void TowerPuzzle::HandleNewEpisodePart(int index, EpisodePart::PartType partType) {
    Debug::Log("TowerPuzzle.HandleNewEpisodePart: " + std::to_string(index) +
               " part: " + EpisodePart::PartTypeName(partType));
    // Part indices of a sub-episode are not the episode's own.
    const bool topLevel = !EpisodeManager::Instance || EpisodeManager::Instance->SubEpisodeDepth() == 0;
    // Index 8 inside a sub-episode must not equip the gun, so only depth 0 counts; a missing
    // EpisodeManager is treated as depth 0.
    if (topLevel && index == kBeamWeaponPartIndex && WeaponSelector::Instance)
        WeaponSelector::Instance->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::QUORIL_GUN);
    if (partType != EpisodePart::PartType::Battle) return;
    Debug::Log("Battle with Radio starting! Hiding puzzle and moving RadioEnemy to behind the TowerPuzzle ...");
    Invoke("HideTowerPuzzleAnimation", 1.0f);
    // Keeps a second battle part from scheduling the exit again during the one-second delay or
    // later.
    _partSubs.Clear();
    SetTargetIndicatorVisibility(false);
}

void TowerPuzzle::HideTowerPuzzleAnimation() {
    if (_animator) _animator->SetBool(_IS_EXIT_ANIM_PARAM, true);
    // This value lies above PUZZLE_COMPLETED_ANIMATING_RETRIEVING_WEAPON, so a sub-episode ending
    // during the exit does not bring the dials and the info button back.
    PuzzleState(State::PUZZLE_COMPLETED_ANIMATING_BACK_TO_GROUND);
}

// ---- the volume in front ----

void TowerPuzzleTriggerInFront::Awake() { _towerPuzzle = GetComponentInParent<TowerPuzzle>(); }

void TowerPuzzleTriggerInFront::OnTriggerEnter(engine::Collider& other) {
    // The search goes up through the parents, so a collider on a child of the player's object
    // counts as the player; other objects are ignored.
    if (!_towerPuzzle || !other.GetComponentInParent<Player>()) return;
    _towerPuzzle->PlayerInFrontOfTowerPuzzle(true);
    Debug::Log("Player in front of Tower Puzzle!");
}

void TowerPuzzleTriggerInFront::OnTriggerExit(engine::Collider& other) {
    if (!_towerPuzzle || !other.GetComponentInParent<Player>()) return;
    _towerPuzzle->PlayerInFrontOfTowerPuzzle(false);
    Debug::Log("Player NOT in front of Tower Puzzle!");
}
