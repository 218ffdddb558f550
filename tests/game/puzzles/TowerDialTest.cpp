// Dials and cells built in code, for what the content does not show: authored tilts, a right angle of 0
// degrees reached at 360, and LEDs authored lit beside wrong dials.
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "game/puzzles/tower/LedIndicator.h"
#include "game/puzzles/tower/TowerPuzzleCell.h"
#include "game/puzzles/tower/TowerPuzzleDial.h"
#include "support/EngineTest.h"

namespace {

using NauroAR::Utilities::LedIndicator;

// Builds lone dials and one bare cell in code and checks how a dial judges its angle and how a
// cell drives its LEDs. A test sets the rotator's authored angles, switches the object on so that
// the dial takes them as right and draws a wrong start, then turns or sets the rotator and asks
// IsUnlocked. References have to be filled in before anything is switched on, so MakeDial hands
// every dial back inactive.
class TowerDialTest : public nauro::test::EngineTest {
protected:
    // A dial whose rotator is authored at `angles`, woken on an active parent.
    TowerPuzzleDial* MakeDial(GameObject* parent, const Vector3& angles,
                              TowerPuzzleDial::E_DIAL_SIDE side = TowerPuzzleDial::E_DIAL_SIDE::LEFT) {
        GameObject* go = GameObject::Create("Dial");
        go->SetActive(false);
        if (parent) go->GetTransform().SetParent(&parent->GetTransform(), false);
        GameObject* rotator = GameObject::Create("Rotator");
        rotator->GetTransform().SetParent(&go->GetTransform(), false);
        rotator->GetTransform().SetLocalEulerAngles(angles);
        auto* dial = go->AddComponent<TowerPuzzleDial>();
        dial->rotator = &rotator->GetTransform();
        dial->dialSide = side;
        return dial;
    }
};

// The start is drawn at random, so twenty seeds are tried. The draw may change only z: the x tilt
// of 20 has to come through unchanged.
TEST_F(TowerDialTest, AnAuthoredTiltIsKeptSoTheStartIsWrongAboutZ) {
    for (int seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        TowerPuzzleDial* dial = MakeDial(nullptr, Vector3(20.0f, 0.0f, 90.0f));
        dial->GetGameObject().SetActive(true);
        EXPECT_FALSE(dial->IsUnlocked()) << "seed " << seed;
        EXPECT_NEAR(dial->rotator->GetLocalEulerAngles().x, 20.0f, 1e-3f);
    }
}

TEST_F(TowerDialTest, ARightAngleOfZeroIsRecognisedWhenATurnReaches360) {
    TowerPuzzleDial* dial = MakeDial(nullptr, Vector3(0.0f));
    dial->GetGameObject().SetActive(true);
    ASSERT_FALSE(dial->IsUnlocked());
    bool reached = false;
    // Turns add 90 degrees, so from a start of 90 the third ends at 360, which has to count as the
    // authored 0.
    for (int i = 0; i < 4 && !reached; ++i) {
        dial->RotateDial();
        StepFrames(65);
        reached = dial->IsUnlocked();
    }
    EXPECT_TRUE(reached);
    EXPECT_TRUE(log.Contains("*** IsUnlocked!: Dial Tower cell:  ***"));
    // A turn that ends a hair short of the full circle still shows the right angle.
    dial->rotator->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 359.995f));
    EXPECT_TRUE(dial->IsUnlocked());
    // An error of 0.005 degrees passes and 0.1 does not, so the tolerance lies between them and is
    // measured across the 360 wrap.
    dial->rotator->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 359.9f));
    EXPECT_FALSE(dial->IsUnlocked());
}

TEST_F(TowerDialTest, LedsAuthoredLitShowTheirDialsStateFromTheFirstFrame) {
    GameObject* cellObject = GameObject::Create("Cell");
    cellObject->SetActive(false);
    auto* cell = cellObject->AddComponent<TowerPuzzleCell>();
    auto makeLed = [&] {
        GameObject* led = GameObject::Create("Led");
        led->GetTransform().SetParent(&cellObject->GetTransform(), false);
        auto* l = led->AddComponent<LedIndicator>();
        // Lit before the cell wakes, so the cell has to overwrite the authored state, not merely
        // react to later turns.
        l->state = true;
        return Ref<LedIndicator>(l);
    };
    cell->leftLedIndicators = {makeLed()};
    cell->rightLedIndicators = {makeLed()};
    cell->backLedIndicators = {makeLed()};
    cell->frontLedIndicators = {makeLed(), makeLed()};
    cell->leftPuzzleDial = MakeDial(cellObject, Vector3(0.0f, 0.0f, 90.0f), TowerPuzzleDial::E_DIAL_SIDE::LEFT);
    cell->rightPuzzleDial = MakeDial(cellObject, Vector3(0.0f, 0.0f, 180.0f), TowerPuzzleDial::E_DIAL_SIDE::RIGHT);
    cell->leftPuzzleDial->GetGameObject().SetActive(true);
    cell->rightPuzzleDial->GetGameObject().SetActive(true);
    // The cell goes on last, when its rows and both dials are in place.
    cellObject->SetActive(true);
    StepFrames(2);
    for (const auto* row :
         {&cell->leftLedIndicators, &cell->rightLedIndicators, &cell->backLedIndicators, &cell->frontLedIndicators})
        for (const auto& led : *row)
            EXPECT_FALSE(led->GetGameObject().IsActiveSelf());
}

} // namespace
