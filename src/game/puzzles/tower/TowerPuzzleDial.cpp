/*
 * Takes the rotator's authored angle as the solution, scrambles it in quarter turns on waking, and
 * turns it 90 degrees for each accepted press. When a turn ends, the angle is measured and the
 * result goes out three ways: as an event to the tower, as emission and button glow on the dial,
 * and as an LED row on the cell. Presses count only during a puzzle part and while the tower
 * allows interaction and is incomplete.
 */
#include "game/puzzles/tower/TowerPuzzleDial.h"

#include <cmath>
#include <string>

#include "engine/tween/Tween.h"
#include "game/episodes/EpisodeManager.h"
#include "game/puzzles/tower/TowerPuzzle.h"
#include "game/puzzles/tower/TowerPuzzleCell.h"

namespace {
constexpr float kRightAngleTolerance = 0.01f; // degrees
constexpr float kStartAngleTolerance = 1e-4f; // degrees

// Degrees between two angles read within one turn, the short way round: 359.999 and 0 are the same angle.
float AngleGap(float a, float b) {
    // fmod keeps the sign of the difference, hence the fabs: 0 and 270 give -270, then 270, and
    // the shorter way is 90. For 359.999 and 0 the result is 0.001, within the right-angle
    // tolerance.
    const float d = std::fabs(std::fmod(a - b, 360.0f));
    return std::min(d, 360.0f - d);
}
} // namespace

void TowerPuzzleDial::Describe(engine::TypeBuilder<TowerPuzzleDial>& t) {
    t.Field("rotator", &TowerPuzzleDial::rotator)
        .Field("greenButton", &TowerPuzzleDial::greenButton)
        .Field("dialRotatingAudio", &TowerPuzzleDial::dialRotatingAudio)
        .Field("dialUnlockedAudio", &TowerPuzzleDial::dialUnlockedAudio)
        .Field("dialSide", &TowerPuzzleDial::dialSide)
        .Field("_clickedParticles", &TowerPuzzleDial::_clickedParticles)
        .Field("_dialRenderer", &TowerPuzzleDial::_dialRenderer)
        .Field("_linesCorrectColor", &TowerPuzzleDial::_linesCorrectColor);
    t.Method("DialButtonPressed", &TowerPuzzleDial::DialButtonPressed)
        .Method("RotateDial", &TowerPuzzleDial::RotateDial)
        .Method("IsUnlocked", &TowerPuzzleDial::IsUnlocked);
}

void TowerPuzzleDial::Awake() {
    _towerPuzzleCell = GetComponentInParent<TowerPuzzleCell>();
    _towerPuzzle = GetComponentInParent<TowerPuzzle>();
    if (!rotator) {
        Debug::LogError("ERROR: TowerPuzzleDial '" + GetGameObject().name + "' has no rotator to turn.");
        return;
    }
    // Has to be read before the scrambling below, as this is the only record of the solution. Its
    // z should be a multiple of 90: the dial starts on such an angle and moves in steps of 90, so
    // an authored 45 could not be reached.
    _unlockRotation = rotator->GetLocalEulerAngles();
    // A random quarter turn other than the authored one. The authored tilt (x, y) is kept, so only the turn
    // about z decides, as in the right-angle test.
    for (;;) {
        // The first pass compares the authored rotation with itself, so at least one draw follows.
        // A draw that hits the solution, such as 90 for an authored 90, is repeated; the attempt
        // counter keeps the loop finite.
        const Vector3 now = rotator->GetLocalEulerAngles();
        const bool differs = AngleGap(now.x, _unlockRotation.x) > kStartAngleTolerance ||
                             AngleGap(now.y, _unlockRotation.y) > kStartAngleTolerance ||
                             AngleGap(now.z, _unlockRotation.z) > kStartAngleTolerance;
        if (differs || _randomAttemptsFailsafe >= _MAX_RANDOM_ATTEMPTS) break;
        const int k = Random::Range(0, 4);
        rotator->SetLocalEulerAngles(Vector3(_unlockRotation.x, _unlockRotation.y, static_cast<float>(k) * 90.0f));
        ++_randomAttemptsFailsafe;
        if (_randomAttemptsFailsafe == _MAX_RANDOM_ATTEMPTS) {
            Vector3 last = rotator->GetLocalEulerAngles();
            last.z += 90.0f;
            rotator->SetLocalEulerAngles(last);
        }
    }
    CheckIfIsInUnlockRotation();
}

void TowerPuzzleDial::OnEnable() {
    _subs.Add(EpisodeManager::EventStartedEpisodePart, this, &TowerPuzzleDial::HandleEventStartedEpisodePart);
}

void TowerPuzzleDial::OnDisable() { _subs.Clear(); }

void TowerPuzzleDial::HandleEventStartedEpisodePart(int, EpisodePart::PartType partType) {
    // Any part other than a puzzle switches the button off again, so the latest announced part
    // decides.
    _dialButtonActivated = partType == EpisodePart::PartType::Puzzle;
}

void TowerPuzzleDial::DialButtonPressed() {
    if (!_dialButtonActivated || !_towerPuzzle || _towerPuzzle->IsPuzzleComplete() || !_towerPuzzle->CanInteractWith())
        return;
    Debug::Log("DialButtonPressed!: " + GetGameObject().name +
               " Tower cell: " + (_towerPuzzleCell ? _towerPuzzleCell->GetGameObject().name : std::string()));
    // Raised before the turn, so the tower locks its top button while the dial is moving.
    if (EventDialLocked.HasListeners()) EventDialLocked.Raise(this, _towerPuzzleCell.Get());
    RotateDial();
}

void TowerPuzzleDial::RotateDial() {
    if (!rotator) return;
    // The target is computed from the current angle. A second turn begun at 45 degrees would end
    // at 135, and the dial would stay off the quarter steps from then on.
    if (engine::Tween::IsTweening(*rotator)) {
        Debug::Log("Dial still rotating! Can't rotate again yet.");
        return;
    }
    const Vector3 from = rotator->GetLocalEulerAngles();
    Ref<TowerPuzzleDial> self = this;
    engine::Tween::RotateLocal(*rotator, from, from + Vector3(0.0f, 0.0f, 90.0f), 1.0f)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([self] {
            // Runs a second after the press, when the dial may be gone, hence the check of the
            // captured reference.
            if (self) self->CheckIfIsInUnlockRotation();
        });
    if (greenButton) {
        engine::Tween::MoveLocal(greenButton->GetTransform(), Vector3(0.0f, 0.0f, -0.03f), 0.1f)
            .SetEase(engine::Ease::InBack);
        SetButtonGlow(0.0f);
    }
    if (_clickedParticles) _clickedParticles->Play();
    if (dialRotatingAudio) dialRotatingAudio->Play();
}

bool TowerPuzzleDial::IsUnlocked() {
    // Measures the rotator at the moment of the call, so a dial in mid-turn reads as locked. Only
    // z is compared. Without a rotator the dial is never unlocked, which also keeps its tower
    // incomplete.
    _isUnlocked = rotator && AngleGap(_unlockRotation.z, rotator->GetLocalEulerAngles().z) < kRightAngleTolerance;
    return _isUnlocked;
}

void TowerPuzzleDial::CheckIfIsInUnlockRotation() {
    const std::string cellName = _towerPuzzleCell ? _towerPuzzleCell->GetGameObject().name : std::string();
    const bool unlocked = IsUnlocked();
    if (unlocked) {
        Debug::Log("*** IsUnlocked!: " + GetGameObject().name + " Tower cell: " + cellName + " ***");
        // Goes out before the LEDs below are updated; the tower's handler measures the dials
        // itself and does not depend on them.
        if (EventDialUnlocked.HasListeners()) EventDialUnlocked.Raise(this, _towerPuzzleCell.Get());
        SetSecondMaterialEmission(_linesCorrectColor);
        if (dialUnlockedAudio) dialUnlockedAudio->Play();
    } else {
        if (greenButton) {
            // Brings back the button that RotateDial() pushed in and restores its glow. On a
            // correct dial this is skipped, so the button stays pressed and dark.
            engine::Tween::MoveLocal(greenButton->GetTransform(), Vector3(0.0f), 0.2f).SetEase(engine::Ease::InBack);
            SetButtonGlow(1.0f);
        }
        SetSecondMaterialEmission(Color(1.0f));
    }
    TowerPuzzleCell* cell = _towerPuzzleCell.Get();
    switch (dialSide) {
        case E_DIAL_SIDE::RIGHT:
            if (cell) cell->SetRightLedIndicators(unlocked);
            break;
        case E_DIAL_SIDE::LEFT:
            if (cell) cell->SetLeftLedIndicators(unlocked);
            break;
        // A side other than left or right only logs an error: the cell is not told, so no LED row
        // follows this dial.
        default:
            Debug::LogError("Dial Side not defined!: " + std::to_string(static_cast<int>(dialSide)) +
                            " Dial: " + GetGameObject().name);
            break;
    }
}

void TowerPuzzleDial::SetSecondMaterialEmission(const Color& color) {
    if (!_dialRenderer) return;
    std::vector<engine::Material*> materials = _dialRenderer->GetMaterials();
    // The emission goes to the second material, so a renderer with only one is left unchanged.
    if (materials.size() > 1 && materials[1]) materials[1]->SetColor("_EmissionColor", color);
}

void TowerPuzzleDial::SetButtonGlow(float value) {
    if (!greenButton) return;
    if (engine::Material* material = greenButton->GetMaterial()) material->SetFloat("_Glow_ONOFF", value);
}
