/*
 * Shows a logo plane that grows and fades in as the camera moves away from the puzzle's place,
 * then shrinks it away when the puzzle opens. Events only set state: the start of a puzzle part
 * shows the plane, an enabled puzzle becomes the target whose distances and delay are used, and a
 * reached distance or another kind of part starts the closing. Update turns that state into scale
 * and colour, and DisablePlane ends the cycle by clearing the flag that Update depends on.
 */
#include "game/puzzles/PuzzleLogoPlane.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "game/ar/InfinitePlaneManager.h"
#include "game/episodes/EpisodeManager.h"
#include "game/framework/SystemManager.h"
#include "game/puzzles/Puzzle.h"

void PuzzleLogoPlane::Describe(engine::TypeBuilder<PuzzleLogoPlane>& t) {
    t.Field("planeObject", &PuzzleLogoPlane::planeObject)
        .Field("planeMaterial", &PuzzleLogoPlane::planeMaterial)
        .Field("minDistance", &PuzzleLogoPlane::minDistance)
        .Field("maxAlpha", &PuzzleLogoPlane::maxAlpha);
}

void PuzzleLogoPlane::Awake() {
    if (const engine::Camera* camera = engine::Camera::Main()) _cameraTransform = &camera->GetTransform();
    // Built once, so a later change to maxAlpha does not reach the colour blend.
    _maxAlphaColor = Color(1.0f, 1.0f, 1.0f, maxAlpha);
    DisablePlane();
}

void PuzzleLogoPlane::OnEnable() {
    _subs.Add(EpisodeManager::EventStartedEpisodePart, this, &PuzzleLogoPlane::HandleEventStartedEpisodePart);
    _subs.Add(Puzzle::EventPuzzleDistanceReached, this, &PuzzleLogoPlane::DisablePlaneAnimated);
    _subs.Add(InfinitePlaneManager::OnCenterPlaced, this, &PuzzleLogoPlane::UpdatePosition);
    _subs.Add(Puzzle::EventPuzzleEnabled, this, &PuzzleLogoPlane::SetTargetPuzzle);
    _isDisablingPlaneAnimated = false;
    _isPlacingPuzzle = false;
}

void PuzzleLogoPlane::OnDisable() { _subs.Clear(); }

void PuzzleLogoPlane::SetColor(const Color& color) {
    if (planeMaterial) planeMaterial->SetColor(color);
}

void PuzzleLogoPlane::DisablePlane() {
    Debug::Log("Disabling!");
    if (planeObject) planeObject->GetGameObject().SetActive(false);
    SetColor(_TRANSPARENT_COLOR);
    _isPlacingPuzzle = false;
}

// Restarts the closing clock and records which puzzle opened, so that
// HandleEventStartedEpisodePart can tell a repeated announcement from a new puzzle.
void PuzzleLogoPlane::DisablePlaneAnimated() {
    _isDisablingPlaneAnimated = true;
    _currentDisableAnimationTime = 0.0f;
    _openedPuzzle = _targetPuzzle;
}

void PuzzleLogoPlane::UpdatePosition(Vector3 newPos) { GetTransform().SetPosition(newPos); }

void PuzzleLogoPlane::SetTargetPuzzle(Puzzle* puzzle) { _targetPuzzle = puzzle; }

void PuzzleLogoPlane::HandleEventStartedEpisodePart(int, EpisodePart::PartType episodePartType) {
    if (episodePartType == EpisodePart::PartType::Puzzle) {
        // An opened puzzle announced again (after its sub-episode) keeps its plane away; any other puzzle part
        // gets a fresh plane, so a second puzzle of the episode shows its logo too.
        const bool reannouncedOpenedPuzzle =
            _openedPuzzle && _openedPuzzle == _targetPuzzle && _openedPuzzle->GetGameObject().IsActiveInHierarchy();
        if (!reannouncedOpenedPuzzle) _isDisablingPlaneAnimated = false;
        // For a re-announced puzzle the closing flag and the elapsed time are kept, so Update
        // picks up the shrink where it stood and hides the plane again.
        if (planeObject) planeObject->GetGameObject().SetActive(true);
        _isPlacingPuzzle = true;
    } else if (_isPlacingPuzzle) {
        // Another kind of part has begun while the plane is up, so it shrinks away instead of
        // vanishing; _openedPuzzle is left alone because no puzzle opened.
        _isDisablingPlaneAnimated = true;
        _currentDisableAnimationTime = 0.0f;
    }
}

void PuzzleLogoPlane::Update() {
    // A puzzle part and an enabled puzzle are announced by separate events, so the plane waits
    // until both have arrived.
    if (!_isPlacingPuzzle || !_targetPuzzle) return;
    Transform* plane = planeObject.Get();
    if (!_isDisablingPlaneAnimated) {
        const Vector3 camera = _cameraTransform ? _cameraTransform->GetPosition() : GetTransform().GetPosition();
        const Vector3 here = GetTransform().GetPosition();
        const float d =
            std::sqrt((camera.x - here.x) * (camera.x - here.x) + (camera.z - here.z) * (camera.z - here.z));
        const float span = _targetPuzzle->playerStepBackDistanceNeededToStartPuzzle - minDistance;
        // A step-back distance equal to minDistance would divide by zero: the plane is then at full size at once.
        const float k = span > 0.0f ? std::max(0.0f, d - minDistance) / span : 1.0f;
        // Only the colour is clamped. With minDistance 0.2 and a step-back distance of 1, a camera
        // 0.6 m away gives k = 0.5, while 1.4 m gives 1.5: the plane keeps growing but its alpha
        // stays at the maximum.
        if (plane) plane->SetLocalScale(Vector3(k));
        SetColor(glm::mix(_TRANSPARENT_COLOR, _maxAlphaColor, Mathf::Clamp01(k)));
        return;
    }
    const float delay = _targetPuzzle->puzzleEnableDelay;
    // Runs from 1 down to 0 over the delay; a delay of zero or less gives 0 at once, so the plane
    // is hidden in this same frame.
    const float f = delay > 0.0f ? SystemManager::EaseOutCubic(1.0f, 0.0f, _currentDisableAnimationTime / delay) : 0.0f;
    if (plane) plane->SetLocalScale(Vector3(f));
    SetColor(glm::mix(_TRANSPARENT_COLOR, _maxAlphaColor, Mathf::Clamp01(f)));
    // The ease flattens out near its end, so the plane is dropped once it is under 1% of full
    // size, without waiting for an exact 0.
    if (f < 0.01f) DisablePlane();
    // Advanced after use, so the first closing frame is drawn at time 0, at full size.
    _currentDisableAnimationTime += Time::deltaTime;
}
