// The Orbisk: its place straight ahead of the player, the touch damage held back until it stands there.
#include "VariantTestSupport.h"

#include "engine/render/ImageEffects.h"
#include "game/behaviours/EnemyBehaviourSpawnPath.h"
#include "game/enemies/variants/OrbiskEnemy.h"
#include "game/player/QuorilGun.h"

namespace nauro::test {
namespace {

// Tests a placement that runs about a tenth of a second after activation and takes its distance
// from the z of the spawn path's target. MakeOrbisk starts the enemy at (7, -1, 7), away from the
// expected places, so its position tells whether the placement has run. Activation switches the
// touch flag off, and the placement or a deactivation puts the earlier value back.
class OrbiskEnemyTest : public VariantTest {
protected:
    OrbiskEnemy* MakeOrbisk(float pathZ) {
        OrbiskEnemy* orbisk = MakeVariant<OrbiskEnemy>("Orbisk");
        orbisk->GetTransform().SetPosition(Vector3(7.0f, -1.0f, 7.0f));
        auto* path = orbisk->GetGameObject().AddComponent<EnemyBehaviourSpawnPath>();
        // Only z is used as the distance ahead; the x of 0.5 and the y of 0.3 must not show up in
        // the final position.
        path->targetPosition = Vector3(0.5f, 0.3f, pathZ);
        path->IsRunning = false;
        return orbisk;
    }
};

TEST_F(OrbiskEnemyTest, AfterATenthOfASecondItStandsAheadOfThePlayerAndMayTouchAgain) {
    MakePlayer(Vector3(1.0f, 1.6f, 2.0f), 90.0f);
    OrbiskEnemy* orbisk = MakeOrbisk(3.0f);
    Activate(orbisk);
    EXPECT_FALSE(orbisk->canDamagePlayerOnTouch);
    EXPECT_TRUE(orbisk->IsInvoking("SetupInitialOrbiskPosition"));
    // 0.05 s is still inside the delay, and the further 0.1 s brings the total to 0.15 s, past it.
    StepSeconds(0.05f);
    EXPECT_NEAR(orbisk->GetTransform().GetPosition().x, 7.0f, 1e-4f);
    StepSeconds(0.1f);
    const Vector3 p = orbisk->GetTransform().GetPosition();
    // The player at x 1, z 2 with a yaw of 90 faces along +x, so 3 units ahead is (1 + 3, 0, 2).
    // The player's height of 1.6 is not carried over.
    EXPECT_NEAR(p.x, 4.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    EXPECT_NEAR(orbisk->GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(orbisk->GetTransform().GetEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_TRUE(orbisk->canDamagePlayerOnTouch);
}

TEST_F(OrbiskEnemyTest, PutAwayBeforeItsPlacementItForgetsThePlacementAndMayTouchAgain) {
    MakePlayer(Vector3(0.0f, 1.6f, 0.0f));
    OrbiskEnemy* orbisk = Activate(MakeOrbisk(2.0f));
    orbisk->GetGameObject().SetActive(false);
    EXPECT_TRUE(orbisk->canDamagePlayerOnTouch);
    EXPECT_FALSE(orbisk->IsInvoking("SetupInitialOrbiskPosition"));
    // Twice the delay passes, so a placement that was still pending would have moved it by now.
    StepSeconds(0.2f);
    EXPECT_NEAR(orbisk->GetTransform().GetPosition().x, 7.0f, 1e-4f);
}

TEST_F(OrbiskEnemyTest, AnOrbiskThatMustNotTouchKeepsSoAfterItsPlacement) {
    MakePlayer(Vector3(0.0f, 1.6f, 0.0f));
    OrbiskEnemy* orbisk = MakeOrbisk(2.0f);
    // Set before activation, so false is the value that gets remembered and put back.
    orbisk->canDamagePlayerOnTouch = false;
    Activate(orbisk);
    StepSeconds(0.15f);
    // A z of 2 proves that the placement has run, so the flag is not false merely because it is
    // still held back.
    EXPECT_NEAR(orbisk->GetTransform().GetPosition().z, 2.0f, 1e-4f);
    EXPECT_FALSE(orbisk->canDamagePlayerOnTouch);
}

TEST_F(OrbiskEnemyTest, WithoutAPlayerItKeepsItsSpawnPosition) {
    OrbiskEnemy* orbisk = Activate(MakeOrbisk(2.0f));
    StepSeconds(0.15f);
    EXPECT_NEAR(orbisk->GetTransform().GetPosition().x, 7.0f, 1e-4f);
}

TEST_F(OrbiskEnemyTest, BeforeItsFirstFrameItLightsTheWeaponsHighlight) {
    auto* gunObject = GameObject::Create("QuorilGun");
    gunObject->SetActive(false);
    auto* gun = gunObject->AddComponent<QuorilGun>();
    auto* highlight = GameObject::Create("Highlight")->AddComponent<engine::OutlineGlowEffect>();
    highlight->SetEnabled(false);
    gun->highlightFX = highlight;
    Activate(MakeOrbisk(2.0f));
    StepFrames(1);
    EXPECT_TRUE(highlight->IsEnabled());
    EXPECT_TRUE(log.Contains("Quorilgun.highlightFX Enabled for Orbisk Battle ..."));
}

} // namespace
} // namespace nauro::test
