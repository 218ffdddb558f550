/*
 * Checks the clip-by-name Animation component and the stored data of the rig constraints. Frames
 * of 0.125 s are exact in binary, so clip times can be compared with simple sums.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/RigConstraints.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class LegacyAnimation : public nauro::test::EngineTest {
protected:
    Animation* Make() {
        GameObject* go = GameObject::Create("Fader");
        // The object stays inactive while the clips are filled in, so that enabling it finds the
        // default clip and starts it.
        go->SetActive(false);
        auto* a = go->AddComponent<Animation>();
        a->clip = "Fade";
        // Each clip is a name, a length in seconds and whether it loops.
        a->clips = {{"Fade", 0.5f, false}, {"Pulse", 0.25f, true}};
        go->SetActive(true);
        return a;
    }
};

TEST_F(LegacyAnimation, PlaysItsDefaultClipOnEnableAndStopsAtItsEnd) {
    Animation* a = Make();
    EXPECT_TRUE(a->IsPlaying("Fade"));
    // Three steps reach 0.375 s of the 0.5 s clip. The fourth reaches its end and stops it.
    StepFrames(3, 0.125f);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FLOAT_EQ(a->GetTime(), 0.375f);
    StepFrames(1, 0.125f);
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(LegacyAnimation, PlaysByNameLoopsRewindsAndStops) {
    Animation* a = Make();
    EXPECT_TRUE(a->Play("Pulse"));
    EXPECT_FALSE(a->IsPlaying("Fade"));
    // Five steps make 0.625 s. The looping clip is 0.25 s long, so two full rounds leave 0.125 s.
    StepFrames(5, 0.125f);
    EXPECT_TRUE(a->IsPlaying("Pulse"));
    EXPECT_FLOAT_EQ(a->GetTime(), 0.125f);
    a->Rewind();
    EXPECT_FLOAT_EQ(a->GetTime(), 0.0f);
    EXPECT_TRUE(a->IsPlaying());
    a->Stop("Fade"); // not playing: nothing happens
    EXPECT_TRUE(a->IsPlaying());
    a->Stop();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(a->Play("Nope"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no clip 'Nope'"));
}

TEST_F(LegacyAnimation, RigConstraintsKeepClampedWeightsAndSources) {
    GameObject* go = GameObject::Create("Rig");
    GameObject* target = GameObject::Create("Target");
    auto* aim = go->AddComponent<MultiAimConstraint>();
    auto* twist = go->AddComponent<TwistChainConstraint>();
    auto* look = go->AddComponent<LookAtConstraint>();
    aim->sourceObjects.push_back({&target->GetTransform(), 1.0f});
    // Weights are held between 0 and 1: 1.5 becomes 1 and -1 becomes 0.
    aim->SetWeight(1.5f);
    twist->SetWeight(-1.0f);
    EXPECT_FLOAT_EQ(aim->GetWeight(), 1.0f);
    EXPECT_FLOAT_EQ(twist->GetWeight(), 0.0f);
    EXPECT_EQ(aim->GetSource(0), &target->GetTransform());
    // An index past the last source gives null instead of reading out of range.
    EXPECT_EQ(aim->GetSource(1), nullptr);
    // Setting index 0 on an empty list adds the entry, so the count is 1 afterwards.
    look->SetSource(0, {&target->GetTransform(), 0.0f});
    look->constraintActive = true;
    EXPECT_EQ(look->GetSourceCount(), 1);
    EXPECT_EQ(look->GetSource(0).transform.Get(), &target->GetTransform());
    // The constraint holds its source through a handle that reads as null once the target is
    // destroyed.
    DestroyImmediate(target);
    EXPECT_EQ(look->GetSource(0).transform.Get(), nullptr);
}

} // namespace
