/*
 * Steps animators through controller assets and checks states, transitions, events, layers and
 * root motion. Each frame is 0.125 s, so a state's time can be worked out by counting frames. Make
 * builds an object with a probe and an animator, Frames advances the engine, and the results are
 * read from the animator, the probe or the shared journal. The first step after creation only
 * enters the default state as far as behaviours can tell, which is why update counts are one lower
 * than frame counts.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

using namespace engine;
using nauro::test::AnimEventProbe;
using nauro::test::AnimJournal;

namespace {

constexpr float kStep = 0.125f; // exact in binary: normalised times below are exact

class Animators : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is static and still holds the entries of the previous test.
        AnimJournal().clear();
    }
    // The probe member is overwritten on each call, so with two animators it belongs to the one
    // made last.
    Animator* Make(const char* controller, const char* name = "Door") {
        GameObject* go = GameObject::Create(name);
        probe = go->AddComponent<AnimEventProbe>();
        auto* a = go->AddComponent<Animator>();
        a->SetController(Resources::Load<AnimatorController>(controller));
        return a;
    }
    void Frames(int n) { StepFrames(n, kStep); }
    static std::string State(const Animator& a, int layer = 0) { return a.GetCurrentAnimatorStateInfo(layer).Name(); }
    AnimEventProbe* probe = nullptr;
};

// The trigger is taken up in the first step, so Idle is entered and left without an update. Kick
// then gets four updates of 0.125 s, reaches its 0.5 s, and ends, exits and re-enters Idle within
// that same step.
TEST_F(Animators, ATriggerFiresOneTransitionAndIsConsumed) {
    Animator* a = Make("Anim/Door");
    EXPECT_EQ(State(*a), "Idle"); // before the first step: the default state
    a->SetTrigger("Kick");
    Frames(1);
    EXPECT_EQ(State(*a), "Kick");
    EXPECT_FALSE(a->GetBool("Kick"));
    Frames(4); // Kick lasts 0.5 s; its exit time of 1 takes it back to Idle
    EXPECT_EQ(State(*a), "Idle");
    Frames(8);
    EXPECT_EQ(State(*a), "Idle");
    const std::vector<std::string> expected = {"Idle.Enter",  "Idle.Exit",   "Kick.Enter", "Kick.Update", "Kick.Update",
                                               "Kick.Update", "Kick.Update", "Kick.Ended", "Kick.Exit",   "Idle.Enter"};
    ASSERT_GE(AnimJournal().size(), expected.size());
    // Only the first ten entries are compared, because the eight extra frames go on adding Idle
    // updates.
    EXPECT_EQ(std::vector<std::string>(AnimJournal().begin(), AnimJournal().begin() + 10), expected);
}

TEST_F(Animators, BehavioursHearEndedOncePerEntryOfALoopingState) {
    Animator* a = Make("Anim/Door");
    Frames(20); // Idle loops 2.5 times
    int ended = 0, updates = 0;
    for (const std::string& e : AnimJournal()) {
        // The comparison counts as 1 or 0.
        ended += e == "Idle.Ended";
        updates += e == "Idle.Update";
    }
    EXPECT_EQ(ended, 1);
    // Twenty steps give nineteen updates, since the first one reports Enter instead.
    EXPECT_EQ(updates, 19);
    EXPECT_EQ(AnimJournal()[7], "Idle.Update"); // step 8 reaches normalised time 1...
    EXPECT_EQ(AnimJournal()[8], "Idle.Ended");  // ...and ends the first play
    a->SetTrigger("Kick");
    // One frame switches to Kick and four play it out, so Idle has just been entered anew when the
    // journal is cleared. Eight more frames bring that entry to its first end.
    Frames(5);
    AnimJournal().clear();
    Frames(8);
    EXPECT_EQ(std::count(AnimJournal().begin(), AnimJournal().end(), "Idle.Ended"), 1); // once more per new entry
}

TEST_F(Animators, ExitTimeTransitionsFireAtTheirNormalisedTime) {
    Animator* a = Make("Anim/Door");
    a->SetBool("Open", true);
    a->SetInteger("Count", 3);
    Frames(1);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).IsName("Idle -> Swing"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Swing"));
    Frames(2); // the 0.25 s blend ends
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(State(*a), "Swing");
    // Open turns false while Swing is at 0.25, but the way back waits for the exit time.
    a->SetBool("Open", false);
    // Swing's time already runs during the blend: two steps there and three here make 5 x 0.125 =
    // 0.625.
    Frames(3); // Swing at 0.625
    EXPECT_EQ(State(*a), "Swing");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);
    Frames(1); // 0.75: the exit time
    EXPECT_EQ(State(*a), "Idle");
}

TEST_F(Animators, AnyStateTransitionsAreNamedAndDoNotRestartThemselves) {
    Animator* a = Make("Anim/Door");
    Frames(2);
    // Count stays at 7, so the AnyState condition holds in later frames too. It must not lead from
    // Special into Special again.
    a->SetInteger("Count", 7);
    Frames(1);
    EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).IsName("AnyState -> Special"));
    EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).anyState);
    Frames(4);
    EXPECT_EQ(State(*a), "Special");
    EXPECT_FALSE(a->IsInTransition(0));
    // Eight steps after the switch the time is 8 x 0.125 = 1.0. A restart in between would have
    // left a smaller value.
    Frames(4);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f); // not restarted by AnyState
}

// Each event reaches the probe method of its name with the matching argument type. The one naming
// an unknown method must log exactly one error.
TEST_F(Animators, ClipEventsCallRegisteredMethodsWithTheirArguments) {
    Make("Anim/Events");
    Frames(9);
    const std::vector<std::string> expected = {"Ping", "Int 3", "Float 2.500000", "Text boo", "Object Anim/Door",
                                               "Ping"};
    EXPECT_EQ(probe->calls, expected);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "animation event 'NoSuchMethod' of state 'Play' on 'Door' has no receiver"));
}

TEST_F(Animators, SpeedZeroHoldsEveryState) {
    Animator* a = Make("Anim/Door");
    Frames(2);
    a->speed = 0.0f;
    a->SetTrigger("Kick");
    Frames(1); // condition transitions still switch...
    EXPECT_EQ(State(*a), "Kick");
    Frames(20); // ...but time stands: no exit time is reached, no event fires
    EXPECT_EQ(State(*a), "Kick");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    a->speed = 1.0f;
    // Kick was held at 0, so it needs its full four frames once the speed is back.
    Frames(4);
    EXPECT_EQ(State(*a), "Idle");
}

// Both play one normal frame. During the pause only the unscaled one moves on, by three frames, to
// 4 x 0.125 = 0.5.
TEST_F(Animators, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    Animator* normal = Make("Anim/Door", "Normal");
    Animator* unscaled = Make("Anim/Door", "Unscaled");
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    Frames(1);
    Time::timeScale = 0.0f;
    Frames(3);
    EXPECT_FLOAT_EQ(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // The time scale is static. The checks above are EXPECTs, which do not leave the test early,
    // so this line is reached even when they fail.
    Time::timeScale = 1.0f;
}

TEST_F(Animators, ParametersReportKindsAndWarnOnUnknownNames) {
    Animator* a = Make("Anim/Door");
    const auto params = a->GetParameters();
    ASSERT_EQ(params.size(), 4u);
    // The kinds are compared as plain numbers, so changing the values of the enum fails here even
    // if the names stay.
    EXPECT_EQ(static_cast<int>(params[0].type), 1);
    EXPECT_EQ(static_cast<int>(params[1].type), 3);
    EXPECT_EQ(static_cast<int>(params[2].type), 4);
    EXPECT_EQ(static_cast<int>(params[3].type), 9);
    EXPECT_FLOAT_EQ(params[0].floatValue, 1.0f);
    EXPECT_EQ(a->GetInteger("Count"), 2);
    a->SetFloat("Speed", 0.5f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
    a->SetBool("Nope", true);
    // Writing with the wrong type warns and changes nothing, so Count is still 2 at the end.
    a->SetFloat("Count", 1.0f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "parameter 'Nope' does not exist"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "parameter 'Count' is not a float"));
    EXPECT_EQ(a->GetInteger("Count"), 2);
}

TEST_F(Animators, LayersPlayCrossFadeAndRebind) {
    Animator* a = Make("Anim/Door");
    EXPECT_EQ(a->GetLayerCount(), 2);
    EXPECT_EQ(a->GetLayerIndex("Lights"), 1);
    EXPECT_EQ(a->GetLayerIndex("Nope"), -1);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
    // Weights are clamped to the range 0 to 1.
    a->SetLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
    // The layer's name in front of the state selects layer 1, with no index given.
    a->Play("Lights.Blink");
    a->CrossFade("Swing", 0.25f);
    EXPECT_EQ(State(*a, 1), "Off"); // plays take effect at the next step
    Frames(1);
    EXPECT_EQ(State(*a, 1), "Blink");
    EXPECT_TRUE(a->IsInTransition(0));
    // A cross-fade started from code is a transition without a name, unlike those of the
    // controller.
    EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).IsName(""));
    // Kick lasts 0.5 s, so one frame adds 0.125 / 0.5 = 0.25 to the start at 0.5, which gives
    // 0.75.
    a->Play("Kick", 0, 0.5f);
    Frames(1);
    EXPECT_EQ(State(*a), "Kick");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    a->Play("Nowhere");
    EXPECT_TRUE(log.Contains(LogType::Warning, "no state 'Nowhere' to play"));

    a->SetInteger("Count", 5);
    AnimJournal().clear();
    // Rebinding returns parameters, states and layer weights to the controller's defaults: Count
    // to 2, layer 0 to Idle, the weight to 0.5.
    a->Rebind();
    EXPECT_EQ(a->GetInteger("Count"), 2);
    EXPECT_EQ(State(*a), "Idle");
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
    Frames(1);
    EXPECT_EQ(AnimJournal(), std::vector<std::string>{"Idle.Enter"}); // no exit for the state rebinding dropped
}

// Three frames bring Idle to 0.375. The two frames while disabled add nothing, so a kept animator
// resumes at 0.375 with Count 4, and the other starts again at 0 with the default 2.
TEST_F(Animators, DisablingResetsUnlessTheStateIsKept) {
    for (const bool keep : {false, true}) {
        Animator* a = Make("Anim/Door");
        a->keepAnimatorStateOnDisable = keep;
        a->SetInteger("Count", 4);
        Frames(3);
        a->GetGameObject().SetActive(false);
        Frames(2);
        a->GetGameObject().SetActive(true);
        EXPECT_EQ(a->GetInteger("Count"), keep ? 4 : 2);
        EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, keep ? 0.375f : 0.0f);
        DestroyImmediate(&a->GetGameObject());
    }
}

// Takes root motion over by summing up the deltas without applying them, so the object itself
// should not move.
class MoveTaker : public Component {
    NAURO_TYPE(MoveTaker, Component)
public:
    Vector3 taken{0.0f};
    static void Describe(TypeBuilder<MoveTaker>& t) { t.Method("OnAnimatorMove", &MoveTaker::OnAnimatorMove); }
    void OnAnimatorMove() override { taken += GetComponent<Animator>()->GetDeltaPosition(); }
};

TEST_F(Animators, RootMotionMovesTheObjectUnlessAComponentTakesItOver) {
    Animator* a = Make("Anim/Door");
    a->applyRootMotion = true;
    a->Play("Walk");
    // One frame of Walk moves 0.25 along z and turns 11.25 degrees about y.
    Frames(1);
    Transform& t = a->GetTransform();
    EXPECT_NEAR(t.GetPosition().z, 0.25f, 1e-5f);
    EXPECT_NEAR(t.GetEulerAngles().y, 11.25f, 1e-3f);
    EXPECT_NEAR(a->GetDeltaPosition().z, 0.25f, 1e-5f);

    Animator* b = Make("Anim/Door", "Taken");
    auto* taker = b->GetGameObject().AddComponent<MoveTaker>();
    b->applyRootMotion = true;
    b->Play("Walk");
    Frames(2);
    EXPECT_EQ(b->GetTransform().GetPosition(), Vector3(0.0f));
    // Two steps of 0.25 only add up to 0.5 if they point the same way. With a turn of 11.25
    // degrees between them the length would be about 0.498, outside the tolerance.
    EXPECT_NEAR(glm::length(taker->taken), 0.5f, 1e-5f);
    // The root rotation is that of a single frame, not the sum of two.
    EXPECT_NEAR(ToEulerAngles(b->GetRootRotation()).y, 11.25f, 1e-3f);
}

TEST_F(Animators, BrokenControllersLogTheirFaultsAndStillRun) {
    Animator* a = Make("Anim/Broken");
    // The faults are already logged when the controller is set, before any frame runs. Each text
    // stands for one fault, and is printed if it is missing.
    for (const char* text : {"unknown kind 2", "no state 'Missing'", "length of 0", "no state 'Nowhere'",
                             "no parameter 'Ghost'", "needs conditions or an exit time"})
        EXPECT_TRUE(log.Contains(LogType::Error, text)) << text;
    EXPECT_TRUE(log.Contains(LogType::Error, "Broken.json"));
    // The state with length 0 is run as 1 s long, so four frames reach its exit time of 0.5.
    Frames(4);
    EXPECT_EQ(State(*a), "B"); // A (1 s after the fix) leaves at its exit time of 0.5
}

// Stepping and asking must both work without a controller: the state info is invalid, there are no
// layers, and no error is logged.
TEST_F(Animators, AnAnimatorWithoutAControllerDoesNothing) {
    GameObject* go = GameObject::Create("Bare");
    auto* a = go->AddComponent<Animator>();
    Frames(3);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsValid());
    EXPECT_EQ(a->GetLayerCount(), 0);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

} // namespace
