#pragma once
// One cell of the containment tower: a left and a right dial, its lasers and four rows of LEDs. The left and
// right rows follow their dials, the back row lights when both are right, front LED 0 follows the right dial
// and front LED 1 the left one.
#include <vector>

#include "game/Prelude.h"
#include "game/puzzles/tower/LedIndicator.h"

class TowerPuzzleDial;

class TowerPuzzleCell : public engine::Component {
    NAURO_TYPE(TowerPuzzleCell, engine::Component)
public:
    Ref<GameObject> cellLasers;
    Ref<TowerPuzzleDial> leftPuzzleDial;
    Ref<TowerPuzzleDial> rightPuzzleDial;
    std::vector<Ref<NauroAR::Utilities::LedIndicator>> leftLedIndicators;
    std::vector<Ref<NauroAR::Utilities::LedIndicator>> rightLedIndicators;
    std::vector<Ref<NauroAR::Utilities::LedIndicator>> backLedIndicators;
    // At least two: 0 follows the right dial, 1 the left one.
    std::vector<Ref<NauroAR::Utilities::LedIndicator>> frontLedIndicators;

    static void Describe(engine::TypeBuilder<TowerPuzzleCell>& t);

    // Set that row and its dial's flag, then the back and front rows.
    void SetLeftLedIndicators(bool enabled);
    void SetRightLedIndicators(bool enabled);
    // Set every LED of that row only.
    void SetBackLedIndicators(bool enabled);
    void SetFrontLedIndicators(bool enabled);
    void UnlockLasers();

protected:
    // The first frame: the rows from the dials.
    void Start() override;

private:
    static void SetRow(const std::vector<Ref<NauroAR::Utilities::LedIndicator>>& row, bool enabled);
    void CheckIfCellUnlockComplete();

    bool _leftDialUnlocked = false;
    bool _rightDialUnlocked = false;
};
