// A parent's enable hook runs before its children wake: an animator below it is set before it has built its
// parameters, and must neither crash nor lose the values.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AnimatorBeforeAwake : public nauro::test::EngineTest {};

TEST_F(AnimatorBeforeAwake, ParametersSetBeforeItWakesAreKeptAndReadsAnswerSafely) {
    GameObject* go = GameObject::Create("Board");
    go->SetActive(false);
    auto* a = go->AddComponent<Animator>();
    a->controller = Resources::Load<AnimatorController>("Anim/Door");
    ASSERT_NE(a->controller, nullptr);
    EXPECT_EQ(a->GetInteger("Count"), 0);
    EXPECT_FALSE(a->GetBool("Open"));

    a->SetInteger("Count", 7);
    a->SetBool("Open", true);
    go->SetActive(true); // wakes and enables: the values stay
    EXPECT_EQ(a->GetInteger("Count"), 7);
    EXPECT_TRUE(a->GetBool("Open"));
    StepFrames(1);
    EXPECT_EQ(a->GetInteger("Count"), 7);
}

} // namespace
