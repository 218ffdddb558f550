/*
 * Runs a puzzle from being enabled to being solved. Enabling announces it, turns it relative to
 * the player, freezes its animation and starts a routine that measures the player's distance from
 * the spawn point every frame. Once that distance is exceeded, the routine turns the puzzle again,
 * resumes the animation and raises the opening events. Solving deactivates the object and reports
 * the result, while disabling drops the subscriptions and stops the routine. The class events are
 * static, so listeners hear every puzzle and not one chosen instance.
 */
#include "game/puzzles/Puzzle.h"

#include "game/enemies/TargetIndicator.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/framework/GameManager.h"
#include "game/framework/MessageSystem.h"
#include "game/player/Player.h"
#include "game/ui/CanvasManager.h"

void Puzzle::Describe(engine::TypeBuilder<Puzzle>& t) {
    t.Field("subepisodeTutorial", &Puzzle::subepisodeTutorial)
        .Field("playerStepBackDistanceNeededToStartPuzzle", &Puzzle::playerStepBackDistanceNeededToStartPuzzle)
        .Field("puzzleEnableDelay", &Puzzle::puzzleEnableDelay);
    t.Method("PuzzleSolved", &Puzzle::PuzzleSolved)
        .Method("PauseAnimator", &Puzzle::PauseAnimator)
        .Method("ResumeAnimator", &Puzzle::ResumeAnimator)
        .Method("RotateToFacePlayer", &Puzzle::RotateToFacePlayer);
}

namespace {
// Height is left out, so crouching or raising the device does not count as stepping back.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

// The light's rotation is stored before the puzzle first turns it, because SetupDirectionalLight
// adds the puzzle's heading to this stored value.
void Puzzle::Awake() {
    _player = engine::FindObjectOfType<Player>();
    _animator = GetComponentInChildren<engine::Animator>(true);
    _targetIndicator = GetComponentInChildren<TargetIndicator>(true);
    // The scene's sun light, as the game state holds it.
    GameManager* game = GameManager::Instance();
    _sceneDirectionalLight = game ? game->directionalLight : Ref<engine::Light>();
    if (_sceneDirectionalLight)
        _sceneDirectionalLightInitRotation = _sceneDirectionalLight->GetTransform().GetLocalEulerAngles();
}

// The puzzle is announced first, so listeners such as the logo plane know which one is current
// before the walk-back routine can report any distance.
void Puzzle::OnEnable() {
    if (EventPuzzleEnabled.HasListeners()) EventPuzzleEnabled.Raise(this);
    _subs.Add(CanvasManager::EventInfoButtonPressed, this, &Puzzle::ShowTutorial);
    _subs.Add(EpisodeManager::EventSubEpisodeEnded, this, &Puzzle::HandleSubEpisodeEndedEvent);
    if (EpisodeManager::Instance) _playerStartingPosition = EpisodeManager::Instance->GetSpawnOffset();
    RotateToFacePlayer();
    PauseAnimator();
    _walkBackToStartPuzzleRoutine = StartRoutine(WalkBackToStartPuzzleRoutine());
}

void Puzzle::OnDisable() {
    if (EventPuzzleDisabled.HasListeners()) EventPuzzleDisabled.Raise();
    _subs.Clear();
    HideStepBackMessage();
    StopAllRoutines();
}

void Puzzle::RotateToFacePlayer() {
    // Covers a call made before the player was found. The qualified name runs this class's lookups
    // only, not a subclass's override of the hook.
    if (!_player) Puzzle::Awake();
    Transform& root = GetTransform();
    if (_player) root.LookAt(_player->GetTransform().GetPosition());
    Vector3 angles = root.GetLocalEulerAngles();
    // LookAt aims the forward axis at the player, so half a turn makes it point away: a heading of
    // 30 becomes 210. Pitch and roll are then zeroed, which keeps the puzzle upright when the
    // player's position is higher or lower.
    angles.y += 180.0f;
    root.SetLocalEulerAngles(Vector3(0.0f, angles.y, 0.0f));
    SetupDirectionalLight();
}

void Puzzle::SetupDirectionalLight() {
    Debug::Log("Puzzle.SetupDirectionalLight()");
    if (!_sceneDirectionalLight) return;
    // Starts from the stored rotation and not the current one, so a second turn does not add to
    // the first: a stored Y of 30 with the puzzle at 90 gives 120.
    _sceneDirectionalLight->GetTransform().SetLocalEulerAngles(
        _sceneDirectionalLightInitRotation + Vector3(0.0f, GetTransform().GetLocalEulerAngles().y, 0.0f));
}

void Puzzle::PauseAnimator() {
    if (_animator) _animator->speed = 0.0f;
}

void Puzzle::ResumeAnimator() {
    if (_animator) _animator->speed = 1.0f;
}

void Puzzle::HideStepBackMessage() { MessageSystem::HideScreenBottomMessage(); }

void Puzzle::SetTargetIndicatorVisibility(bool value) {
    if (_targetIndicator) _targetIndicator->SetEnabled(value);
}

void Puzzle::ShowTutorial() {
    if (!subepisodeTutorial) {
        Debug::LogWarning("Puzzle '" + GetName() + "' has no tutorial to show.");
        return;
    }
    StartSubEpisode(subepisodeTutorial);
}

void Puzzle::StartSubEpisode(EpisodeStructure* subEpisode) {
    if (EventStartedSubepisode.HasListeners()) EventStartedSubepisode.Raise(subEpisode);
}

// Every sub-episode's end arrives here, so the name test filters out those that are not this
// puzzle's tutorial. A null argument is logged with an empty name and matches nothing.
void Puzzle::HandleEventSubEpisodeEnded(EpisodeStructure* subEpisodeEnded) {
    const std::string endedName = subEpisodeEnded ? subEpisodeEnded->name : std::string();
    Debug::Log("Closed SubEpisode:" + endedName);
    if (subepisodeTutorial && subEpisodeEnded && endedName == subepisodeTutorial->name) {
        Debug::Log("Puzzle Tutorial Panel Closed.");
        if (EventPuzzleTutorialClosed.HasListeners()) EventPuzzleTutorialClosed.Raise();
    }
}

// The object is set inactive before the events go out, so listeners find it already inactive. The
// reported number counts from one: episodeIndex 0 is sent as 1.
void Puzzle::PuzzleSolved() {
    GetGameObject().SetActive(false);
    if (EventPuzzleSolved.HasListeners()) EventPuzzleSolved.Raise();
    // Without a tutorial asset there is no episode number to report.
    if (subepisodeTutorial && EventPuzzleComplete.HasListeners())
        EventPuzzleComplete.Raise(subepisodeTutorial->episodeIndex + 1);
}

Routine Puzzle::WalkBackToStartPuzzleRoutine() {
    Debug::Log("WalkBackToStartPuzzleRoutine Routine Started!");
    SetTargetIndicatorVisibility(false);
    co_await NextFrame();
    while (true) {
        // Without a player the starting position stands in for it, so the distance is 0 and the
        // puzzle stays closed for any threshold of zero or more. The comparison is strict: with a
        // threshold of 1, exactly 1 m still waits.
        const Vector3 playerPosition = _player ? _player->GetTransform().GetPosition() : _playerStartingPosition;
        if (HorizontalDistance(_playerStartingPosition, playerPosition) > playerStepBackDistanceNeededToStartPuzzle) {
            // Raised ahead of the other steps, so the logo plane begins closing before the puzzle
            // starts to move.
            if (EventPuzzleDistanceReached.HasListeners()) EventPuzzleDistanceReached.Raise();
            // The player has walked since the puzzle was enabled, so the facing and the light are
            // worked out again from the new position.
            RotateToFacePlayer();
            MessageSystem::HideScreenBottomMessage();
            ResumeAnimator();
            SetTargetIndicatorVisibility(true);
            Debug::Log("Puzzle Opened!");
            if (EventPuzzleOpened.HasListeners()) EventPuzzleOpened.Raise();
            co_await NextFrame();
            Debug::Log("WalkBackToStartPuzzleRoutine Routine Finished!");
            co_return;
        }
        co_await NextFrame();
    }
}
