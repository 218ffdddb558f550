// The proximity blur's reach: widened by a puzzle and restored, trigger radius included.
#include <gtest/gtest.h>

#include "engine/physics/PrimitiveColliders.h"
#include "game/effects/BlurActivator.h"
#include "support/EngineTest.h"

namespace {

class BlurActivatorTest : public nauro::test::EngineTest {};

TEST_F(BlurActivatorTest, APuzzlesDistanceHoldsUntilItIsResetToTheCreationValues) {
    GameObject* go = GameObject::Create("AR Camera");
    // Inactive while the three distances are set, so that activation takes them as the values to
    // return to. They differ from one another, so a mixed-up restore would show.
    go->SetActive(false);
    auto* blur = go->AddComponent<BlurActivator>();
    blur->distanceToActivate = 0.4f;
    blur->triggerRadius = 0.3f;
    blur->minDistanceToActivate = 0.2f;
    go->SetActive(true);
    // The test adds no collider itself; it comes with the BlurActivator and takes its radius from
    // triggerRadius.
    auto* trigger = go->GetComponent<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_FLOAT_EQ(trigger->radius, 0.3f);

    // One argument overwrites the reach, the minimum and the live collider's radius alike.
    blur->SetDistanceValues(2.0f);
    EXPECT_TRUE(log.Contains("BlurActivator.SetDistanceValues: 2"));
    EXPECT_FLOAT_EQ(blur->distanceToActivate, 2.0f);
    EXPECT_FLOAT_EQ(blur->minDistanceToActivate, 2.0f);
    EXPECT_FLOAT_EQ(trigger->radius, 2.0f);

    blur->ResetToInitialValues();
    EXPECT_TRUE(log.Contains("BlurActivator.ResetToInitialValues()"));
    EXPECT_FLOAT_EQ(blur->distanceToActivate, 0.4f);
    EXPECT_FLOAT_EQ(blur->triggerRadius, 0.3f);
    EXPECT_FLOAT_EQ(blur->minDistanceToActivate, 0.2f);
    EXPECT_FLOAT_EQ(trigger->radius, 0.3f);
}

} // namespace
