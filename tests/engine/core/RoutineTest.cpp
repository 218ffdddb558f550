/*
 * Checks when routines, the engine's coroutines, resume within a frame and what stops them. Runner
 * offers one small routine for each kind of wait, and these leave their traces in the steps
 * counter or in the shared Journal next to its Update entries. A routine runs up to its first
 * unfinished wait inside StartRoutine, so many expected counts are one higher than the number of
 * frames stepped.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "support/EngineTest.h"

using namespace engine;
using nauro::test::Journal;

namespace {

class Runner : public Component {
    NAURO_TYPE(Runner, Component)
public:
    bool flag = false;
    int steps = 0;

    // Counts once before each wait and once after the last, so n waits give n + 1 steps: with n =
    // 3, one inside the start, then one per frame up to 4.
    Routine CountFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps;
            co_await NextFrame();
        }
        ++steps;
    }
    // The condition reads flag through this each time it is checked, so a test can set it between
    // frames and have the wait end.
    Routine WaitFlag() {
        co_await Until([this] { return flag; });
        Journal().push_back("flag");
    }
    Routine WaitSeconds(float s) {
        co_await Seconds(s);
        Journal().push_back("seconds");
    }
    Routine WaitFrames(int n) {
        co_await Frames(n);
        Journal().push_back("frames");
    }
    Routine Inner() {
        Journal().push_back("inner-start");
        co_await NextFrame();
        Journal().push_back("inner-end");
    }
    // Awaits Inner directly instead of starting it as a separate routine, so its own next line
    // runs only when Inner has ended.
    Routine Outer() {
        Journal().push_back("outer-start");
        co_await Inner();
        Journal().push_back("outer-end");
    }
    Routine AtEnd() {
        co_await EndOfFrame();
        Journal().push_back("end-of-frame");
    }
    // Never ends by itself, so a handle that reports not running proves that something stopped it.
    // Steps is 1 after the start and grows by one a frame.
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
    Ref<Runner> other;
    RoutineHandle started;
    // Starts the routine on the other runner, which therefore owns it; other must be set first.
    // The two waits keep this routine unfinished, so that the test has something to stop.
    Routine StartOther() {
        started = other->StartRoutine(other->Forever());
        co_await NextFrame();
        co_await NextFrame();
    }
    // Registers a routine under its name, so that a call by name must start it as well as find it.
    static void Describe(TypeBuilder<Runner>& t) { t.Method("WaitFlag", &Runner::WaitFlag); }

protected:
    void Update() override { Journal().push_back("update"); }
};

class Routines : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        runner = GameObject::Create("Runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(Routines, TheFirstStepRunsInsideStart) {
    runner->StartRoutine(runner->CountFrames(3));
    EXPECT_EQ(runner->steps, 1);
    StepFrames(1);
    EXPECT_EQ(runner->steps, 2);
}

TEST_F(Routines, AnUntilThatAlreadyHoldsFinishesBeforeStartReturns) {
    runner->flag = true;
    const RoutineHandle h = runner->StartRoutine(runner->WaitFlag());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"flag"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, UntilIsCheckedAfterUpdateFromTheNextFrameOn) {
    runner->StartRoutine(runner->WaitFlag());
    StepFrames(1);
    runner->flag = true;
    StepFrames(1);
    // The flag is set between the two frames, yet "flag" follows the second "update": the
    // condition is tested after Update, not before it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update", "update", "flag"}));
}

struct PauseCase {
    const char* name;
    int which; // 0 Seconds, 1 Frames
    bool resumesWhilePaused;
};
// Test names and failure lines show the case, not the bytes of its pointers (which change every run).
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

// Runs both waits through one test body, with the expected outcome taken from the case.
class RoutinePause : public Routines, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(RoutinePause, GameTimeWaitsStandStillWhilePausedAndFrameWaitsDoNot) {
    const PauseCase& c = GetParam();
    Time::timeScale = 0.0f;
    if (c.which == 0)
        runner->StartRoutine(runner->WaitSeconds(0.5f));
    else
        runner->StartRoutine(runner->WaitFrames(5));
    // Far more than the five frames of the frame wait, and long enough for 0.5 s to pass if game
    // time were running.
    StepFrames(120);
    const bool resumed =
        std::find(Journal().begin(), Journal().end(), c.which == 0 ? "seconds" : "frames") != Journal().end();
    EXPECT_EQ(resumed, c.resumesWhilePaused) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutinePause,
                         ::testing::Values(PauseCase{"Seconds", 0, false}, PauseCase{"Frames", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, SecondsResumesAfterThatMuchGameTime) {
    runner->StartRoutine(runner->WaitSeconds(0.5f));
    // At about sixty frames a second 0.5 s is 30 frames. Looking at 29 and again at 31 leaves one
    // frame of slack for rounding.
    StepFrames(29);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "seconds"), 0);
    StepFrames(2);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "seconds"), 1);
}

TEST_F(Routines, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    const RoutineHandle a = runner->StartRoutine(runner->Forever());
    StepFrames(2);
    runner->GetGameObject().SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    const int stepsAfterStop = runner->steps;
    runner->GetGameObject().SetActive(true);
    StepFrames(2);
    // Reactivation doesn't revive a stopped routine: steps stays at the 3 reached before, one from
    // the start and two from the frames.
    EXPECT_EQ(runner->steps, stepsAfterStop);

    const RoutineHandle b = runner->StartRoutine(runner->Forever());
    Destroy(&runner->GetGameObject());
    // Destroy acts at the end of the frame, so the routine has to be looked at after a step.
    StepFrames(1);
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(Routines, DisablingTheComponentDoesNotStopItsRoutines) {
    const RoutineHandle a = runner->StartRoutine(runner->Forever());
    runner->SetEnabled(false);
    StepFrames(2);
    EXPECT_TRUE(a.IsRunning());
    // One step from the start and two from the frames, although the disabled component gets no
    // Update.
    EXPECT_EQ(runner->steps, 3);
}

TEST_F(Routines, ARoutineStartedByAnotherKeepsRunningWhenTheStarterStops) {
    auto* other = GameObject::Create("Other")->AddComponent<Runner>();
    runner->other = other;
    RoutineHandle starter = runner->StartRoutine(runner->StartOther());
    runner->StopRoutine(starter);
    StepFrames(3);
    EXPECT_TRUE(runner->started.IsRunning());
    // One step at the start and three from the frames: stopping the starter took no turn away from
    // the routine it had started.
    EXPECT_EQ(other->steps, 4);
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
    runner->StartRoutine(runner->Outer());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"outer-start", "inner-start"}));
    StepFrames(1);
    // Outer goes on in the same frame in which Inner ends, so awaiting a routine costs no extra
    // frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"outer-start", "inner-start", "update", "inner-end", "outer-end"}));
}

TEST_F(Routines, EndOfFrameResumesAfterUpdateInTheSameFrame) {
    StepFrames(1);
    Journal().clear();
    runner->StartRoutine(runner->AtEnd());
    StepFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update", "end-of-frame"}));
}

TEST_F(Routines, StopAllRoutinesStopsOnlyThisComponentsRoutines) {
    auto* other = GameObject::Create("Other")->AddComponent<Runner>();
    const RoutineHandle mine = runner->StartRoutine(runner->Forever());
    const RoutineHandle theirs = other->StartRoutine(other->Forever());
    runner->StopAllRoutines();
    EXPECT_FALSE(mine.IsRunning());
    EXPECT_TRUE(theirs.IsRunning());
}

TEST_F(Routines, ARoutineMethodCalledByNameStarts) {
    // With the flag already up the routine finishes inside CallMethod, so its journal entry can be
    // checked without stepping a frame.
    runner->flag = true;
    ASSERT_TRUE(CallMethod(*runner, "WaitFlag"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"flag"}));
}

TEST_F(Routines, StartingOnAnInactiveObjectIsAnError) {
    runner->GetGameObject().SetActive(false);
    const RoutineHandle h = runner->StartRoutine(runner->Forever());
    // The refused start still returns a handle that can be asked, and it reports not running.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

} // namespace
