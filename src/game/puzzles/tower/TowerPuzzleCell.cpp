/*
 * Turns the results of a cell's two dials into LED rows. A dial reports through the left or right
 * setter, which lights that row, remembers the result and recomputes the back and front rows from
 * both remembered flags. Start() builds the same picture by asking the dials directly.
 */
#include "game/puzzles/tower/TowerPuzzleCell.h"

#include "game/puzzles/tower/TowerPuzzleDial.h"

void TowerPuzzleCell::Describe(engine::TypeBuilder<TowerPuzzleCell>& t) {
    t.Field("cellLasers", &TowerPuzzleCell::cellLasers)
        .Field("leftPuzzleDial", &TowerPuzzleCell::leftPuzzleDial)
        .Field("rightPuzzleDial", &TowerPuzzleCell::rightPuzzleDial)
        .Field("leftLedIndicators", &TowerPuzzleCell::leftLedIndicators)
        .Field("rightLedIndicators", &TowerPuzzleCell::rightLedIndicators)
        .Field("backLedIndicators", &TowerPuzzleCell::backLedIndicators)
        .Field("frontLedIndicators", &TowerPuzzleCell::frontLedIndicators);
    t.Method("SetLeftLedIndicators", &TowerPuzzleCell::SetLeftLedIndicators)
        .Method("SetRightLedIndicators", &TowerPuzzleCell::SetRightLedIndicators)
        .Method("SetBackLedIndicators", &TowerPuzzleCell::SetBackLedIndicators)
        .Method("SetFrontLedIndicators", &TowerPuzzleCell::SetFrontLedIndicators)
        .Method("UnlockLasers", &TowerPuzzleCell::UnlockLasers);
}

void TowerPuzzleCell::Start() {
    // A missing dial leaves its flag false, so the back row stays dark in a cell with only one
    // dial unless a setter raises the other flag.
    if (leftPuzzleDial) {
        _leftDialUnlocked = leftPuzzleDial->IsUnlocked();
        SetRow(leftLedIndicators, _leftDialUnlocked);
    }
    if (rightPuzzleDial) {
        _rightDialUnlocked = rightPuzzleDial->IsUnlocked();
        SetRow(rightLedIndicators, _rightDialUnlocked);
    }
    CheckIfCellUnlockComplete();
}

void TowerPuzzleCell::SetRow(const std::vector<Ref<NauroAR::Utilities::LedIndicator>>& row, bool enabled) {
    for (const auto& led : row)
        if (led) led->SetState(enabled);
}

void TowerPuzzleCell::SetLeftLedIndicators(bool enabled) {
    SetRow(leftLedIndicators, enabled);
    _leftDialUnlocked = enabled;
    CheckIfCellUnlockComplete();
}

void TowerPuzzleCell::SetRightLedIndicators(bool enabled) {
    SetRow(rightLedIndicators, enabled);
    _rightDialUnlocked = enabled;
    CheckIfCellUnlockComplete();
}

// Does not touch the dial flags, so the next report from a dial overwrites what was set here.
void TowerPuzzleCell::SetBackLedIndicators(bool enabled) { SetRow(backLedIndicators, enabled); }

void TowerPuzzleCell::SetFrontLedIndicators(bool enabled) { SetRow(frontLedIndicators, enabled); }

void TowerPuzzleCell::UnlockLasers() {
    if (cellLasers) cellLasers->SetActive(false);
}

void TowerPuzzleCell::CheckIfCellUnlockComplete() {
    if (_leftDialUnlocked && _rightDialUnlocked)
        Debug::Log("CheckIfCellUnlockComplete() - Left and Right Dials Complete! Enabling Back and Front Lights!");
    // Written on every report, so the row also goes dark again when a dial is turned away. With
    // the left dial right and the right one wrong, the back row and front LED 0 are off and front
    // LED 1 is on. Front LEDs from index 2 on are not touched here.
    SetRow(backLedIndicators, _leftDialUnlocked && _rightDialUnlocked);
    if (frontLedIndicators.size() > 0 && frontLedIndicators[0]) frontLedIndicators[0]->SetState(_rightDialUnlocked);
    if (frontLedIndicators.size() > 1 && frontLedIndicators[1]) frontLedIndicators[1]->SetState(_leftDialUnlocked);
}
