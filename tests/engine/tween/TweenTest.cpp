/*
 * Runs tweens over fixed frame steps and checks their values, completion calls and lifetime. A
 * static call starts a tween and returns a handle, on which ease, delay, loops and completion are
 * set before the first frame. With steps of 0.125 s a one-second tween ends on the eighth frame,
 * so the tests can look just before the end, halfway and at the end itself. Running tweens are
 * found again by target, id or name, and completions arrive as callbacks or as methods called by
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A stand-in for a UI image: a colour and a fill behind the tween seams.
class TweenProbe : public Component {
    NAURO_TYPE(TweenProbe, Component)
public:
    Color color = Colors::white;
    float fill = 0.0f;
    Vector2 anchored{0.0f};
    std::vector<std::string> calls;
    static void Describe(TypeBuilder<TweenProbe>& t) {
        t.Method("Done", &TweenProbe::Done);
        t.Method("DoneWith", &TweenProbe::DoneWith);
    }
    void Done() { calls.push_back("Done"); }
    void DoneWith(int n) { calls.push_back("DoneWith" + std::to_string(n)); }
};

// Exact binary frame steps: durations below are whole numbers of them.
constexpr float kStep = 0.125f;

class Tweens : public nauro::test::EngineTest {
protected:
    GameObject* Make(const char* name = "T") { return GameObject::Create(name); }
    void Frames(int n) { StepFrames(n, kStep); }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Tweens, EveryKindReachesItsEndAtItsDurationUnderEveryEase) {
    // Walks the enum by its integer values, so an ease is covered if its value lies between Linear
    // and InOutBounce.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE("ease " + std::to_string(e));
        const auto ease = static_cast<Ease>(e);
        GameObject* go = Make();
        Transform& t = go->GetTransform();
        // The child's goals are local, so moving and scaling its parent at the same time must not
        // disturb them.
        GameObject* child = GameObject::Create("Child", &t);
        auto* probe = go->AddComponent<TweenProbe>();
        Transform& c = child->GetTransform();
        t.SetPosition({1, 0, 0});
        c.SetLocalPosition({0, 1, 0});
        float plain = 0.0f;
        // The vector holds copies of the handles; they still address the running tweens, which
        // SetEase and IsActive below rely on.
        std::vector<Tween> tweens = {
            Tween::Move(t, {4, 5, 6}, 1.0f),
            Tween::MoveLocal(c, {1, 2, 3}, 1.0f),
            Tween::RotateLocal(c, {0, 0, 90}, 1.0f),
            Tween::Scale(t, {2, 3, 4}, 1.0f),
            Tween::To<Color>(
                probe, [probe] { return probe->color; }, [probe](const Color& v) { probe->color = v; },
                Color(1, 0, 0, 1), 1.0f),
            Tween::To<float>(
                probe, [probe] { return probe->fill; }, [probe](const float& v) { probe->fill = v; }, 0.75f, 1.0f),
            Tween::To<Vector2>(
                probe, [probe] { return probe->anchored; }, [probe](const Vector2& v) { probe->anchored = v; },
                Vector2(10, -20), 1.0f),
            Tween::Float(nullptr, 2.0f, 8.0f, 1.0f, [&plain](float v) { plain = v; }),
        };
        for (Tween& tw : tweens)
            tw.SetEase(ease);
        Frames(7);
        for (const Tween& tw : tweens)
            EXPECT_TRUE(tw.IsActive());
        Frames(1);
        for (const Tween& tw : tweens)
            EXPECT_FALSE(tw.IsActive());
        ExpectNear(t.GetPosition(), {4, 5, 6});
        ExpectNear(c.GetLocalPosition(), {1, 2, 3});
        EXPECT_NEAR(c.GetLocalEulerAngles().z, 90.0f, 1e-3f);
        ExpectNear(t.GetLocalScale(), {2, 3, 4});
        // Compared exactly: the last frame has to leave the end value as given, with no rounding
        // from the interpolation.
        EXPECT_EQ(probe->color, Color(1, 0, 0, 1));
        EXPECT_FLOAT_EQ(probe->fill, 0.75f);
        EXPECT_EQ(probe->anchored, Vector2(10, -20));
        EXPECT_FLOAT_EQ(plain, 8.0f);
        DestroyImmediate(go);
    }
}

TEST_F(Tweens, WorldRotateTurnsTheShortWayAndAlphaKeepsTheColour) {
    GameObject* go = Make();
    auto* probe = go->AddComponent<TweenProbe>();
    probe->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    go->GetTransform().SetEulerAngles({0, 350, 0});
    // From 350 to 10 is 20 degrees forward, so halfway is 360, read as 0; interpolating the plain
    // numbers would pass through 180.
    Tween::Rotate(go->GetTransform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::Alpha(
        probe, [probe] { return probe->color; }, [probe](const Color& v) { probe->color = v; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(go->GetTransform().GetEulerAngles().y, 0.0f, 1e-2f); // via 360, not back through 180
    EXPECT_NEAR(probe->color.a, 0.5f, 1e-5f);
    probe->color.r = 0.9f; // a change made by someone else survives the alpha tween
    Frames(4);
    EXPECT_NEAR(go->GetTransform().GetEulerAngles().y, 10.0f, 1e-2f);
    EXPECT_EQ(probe->color, Color(0.9f, 0.4f, 0.6f, 0.0f));
}

TEST_F(Tweens, FromToPlacesTheStartAtOnceAndDelayedToReadsTheStartWhenItBegins) {
    GameObject* go = Make();
    Transform& t = go->GetTransform();
    Tween::MoveLocal(t, {0, 0, 5}, {0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    ExpectNear(t.GetLocalPosition(), {0, 0, 5});
    Frames(8);
    ExpectNear(t.GetLocalPosition(), {0, 0, 0});

    // The delay takes 4 frames and the move 8. From 4 to 8 the halfway value is 6; a start read at
    // creation, 0, would give 4 there.
    Tween::Move(t, {8, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    t.SetPosition({4, 0, 0}); // moved before the delay ends: the tween starts from here
    Frames(4);
    ExpectNear(t.GetPosition(), {4, 0, 0});
    Frames(4);
    ExpectNear(t.GetPosition(), {6, 0, 0});
    Frames(4);
    ExpectNear(t.GetPosition(), {8, 0, 0});
}

TEST_F(Tweens, RotateAddTurnsAboutTheLocalAxisByPerFrameDeltas) {
    GameObject* go = Make();
    Transform& t = go->GetTransform();
    t.SetLocalEulerAngles({0, 0, 90}); // local up now points along world -x
    // After 360 degrees the end orientation equals the start, so interpolating between the two
    // would not turn at all. Adding 45 degrees per frame about the local up gives a half turn
    // after 4 frames, with forward reversed and up unmoved.
    Tween::RotateAdd(t, {0, 360, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    ExpectNear(t.GetUp(), {-1, 0, 0});
    ExpectNear(t.GetForward(), {0, 0, -1});
    Frames(4);
    ExpectNear(t.GetUp(), {-1, 0, 0});
    ExpectNear(t.GetForward(), {0, 0, 1});
}

TEST_F(Tweens, PunchAndShakeMoveTheScaleAndSettleBack) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    a->GetTransform().SetLocalScale({2, 2, 2});
    Tween::PunchScale(a->GetTransform(), {1, 1, 1}, 1.0f, 4);
    Tween::ShakeScale(b->GetTransform(), {0.35f, 0.35f, 0.35f}, 1.0f);
    float maxA = 0.0f, maxB = 0.0f;
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 1/16 s make exactly one second and sample the swing more finely than
        // kStep would.
        StepFrames(1, 1.0f / 16.0f);
        maxA = std::max(maxA, std::abs(a->GetTransform().GetLocalScale().x - 2.0f));
        maxB = std::max(maxB, std::abs(b->GetTransform().GetLocalScale().y - 1.0f));
        // The shake has to stay within its strength on each frame, not just at the end.
        EXPECT_LE(std::abs(b->GetTransform().GetLocalScale().y - 1.0f), 0.35f);
    }
    EXPECT_GT(maxA, 0.5f);
    EXPECT_GT(maxB, 0.05f);
    ExpectNear(a->GetTransform().GetLocalScale(), {2, 2, 2}, 1e-6f);
    ExpectNear(b->GetTransform().GetLocalScale(), {1, 1, 1}, 1e-6f);
    EXPECT_FALSE(Tween::IsTweening(*a));
}

TEST_F(Tweens, KillByTargetSkipsTheCompletionUnlessAsked) {
    GameObject* go = Make();
    auto* probe = go->AddComponent<TweenProbe>();
    Transform& t = go->GetTransform();
    int completions = 0;
    Tween::MoveLocal(t, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Frames(2);
    EXPECT_TRUE(Tween::IsTweening(t));
    EXPECT_TRUE(Tween::IsTweening(*go)); // a GameObject counts its transform's tweens
    // Kill returns how many tweens it ended. Without the second argument the value stays where it
    // was and the completion is dropped.
    EXPECT_EQ(Tween::Kill(*go), 1);
    EXPECT_FALSE(Tween::IsTweening(t));
    const Vector3 stopped = t.GetLocalPosition();
    Frames(8);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(t.GetLocalPosition(), stopped);

    Tween::MoveLocal(t, {0, 0, 3}, 1.0f).OnComplete(*probe, "Done");
    Frames(1);
    // With true the tween jumps to its end and runs its completion before Kill returns; no frame
    // is stepped before the checks.
    EXPECT_EQ(Tween::Kill(t, true), 1);
    ExpectNear(t.GetLocalPosition(), {0, 0, 3});
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Done"});
}

TEST_F(Tweens, KillByIdAndByNameEndOnlyThoseTweens) {
    GameObject* go = Make();
    Transform& t = go->GetTransform();
    Tween a = Tween::MoveLocal(t, {1, 0, 0}, 1.0f);
    Tween b = Tween::Scale(t, {2, 2, 2}, 1.0f).SetName("grow");
    Tween c = Tween::RotateLocal(t, {0, 90, 0}, 1.0f).SetName("grow");
    EXPECT_TRUE(Tween::KillId(a.Id()));
    // An id is spent once its tween has ended, so the second call reports false.
    EXPECT_FALSE(Tween::KillId(a.Id()));
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    // Three tweens on one transform ran side by side; the name picks out the two that are left.
    EXPECT_EQ(Tween::Kill(t, "grow"), 2);
    EXPECT_FALSE(c.IsActive());
    EXPECT_FALSE(Tween::IsTweening(t));
}

TEST_F(Tweens, GameTimeTweensStandStillWhilePausedAndUnscaledOnesRun) {
    GameObject* go = Make();
    float game = 0.0f, real = 0.0f;
    Tween::Float(go, 0.0f, 1.0f, 1.0f, [&](float v) { game = v; }).SetEase(Ease::Linear);
    Tween::Float(go, 0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUnscaled();
    Frames(2);
    Time::timeScale = 0.0f;
    // Paused frames still add 4 * 0.125 = 0.5 s of unscaled time, taking real from 0.25 to 0.75
    // while game holds.
    Frames(4);
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    Time::timeScale = 1.0f;
    Frames(6);
    EXPECT_FLOAT_EQ(game, 1.0f);
}

TEST_F(Tweens, LoopsRestartOrPingPongAndCompleteAfterTheLastPlay) {
    GameObject* go = Make();
    float restart = -1.0f, pingPong = -1.0f, forever = -1.0f;
    int done = 0;
    Tween r = Tween::Float(go, 0, 1, 1.0f, [&](float v) { restart = v; }).SetEase(Ease::Linear).SetLoops(2);
    r.OnComplete([&] { ++done; });
    Tween p = Tween::Float(go, 0, 1, 1.0f, [&](float v) { pingPong = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(2, LoopType::PingPong);
    Tween f = Tween::Float(go, 0, 1, 1.0f, [&](float v) { forever = v; }).SetEase(Ease::Linear).SetLoops(-1);
    // 1.25 s puts both two-play tweens a quarter into their second play: restart has climbed again
    // to 0.25, ping-pong has come down from 1 to 0.75.
    Frames(10);
    EXPECT_FLOAT_EQ(restart, 0.25f);
    EXPECT_FLOAT_EQ(pingPong, 0.75f);
    Frames(6);
    EXPECT_FALSE(r.IsActive());
    EXPECT_FALSE(p.IsActive());
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(restart, 1.0f);
    // An even number of ping-pong plays ends back at the start value.
    EXPECT_FLOAT_EQ(pingPong, 0.0f);
    Frames(80);
    EXPECT_TRUE(f.IsActive());
    // 96 frames are 12 whole plays; on the boundary the tween shows the end of the play just done,
    // not the start of the next.
    EXPECT_FLOAT_EQ(forever, 1.0f);
}

TEST_F(Tweens, CompletionByNameCarriesItsArgumentAndReportsAMissingTarget) {
    GameObject* go = Make();
    auto* probe = go->AddComponent<TweenProbe>();
    GameObject* other = Make("Other");
    auto* gone = other->AddComponent<TweenProbe>();
    Tween::Scale(go->GetTransform(), {2, 2, 2}, 0.25f).OnComplete(*probe, "DoneWith", 7);
    Tween::Scale(go->GetTransform(), {2, 2, 2}, 0.25f).OnComplete(*go, "Done"); // to every receiver on the object
    Tween::Scale(go->GetTransform(), {2, 2, 2}, 0.25f).OnComplete(*gone, "Done");
    // This destroys the receiver of the call, not the tweened object, so the tween still finishes
    // and the lost call is logged.
    DestroyImmediate(other);
    Frames(2);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"DoneWith7", "Done"}));
    EXPECT_TRUE(log.Contains(LogType::Error, "completion call to 'Done' has no target"));
}

TEST_F(Tweens, ADestroyedTargetEndsItsTweenSilently) {
    GameObject* go = Make();
    int done = 0;
    Tween tw = Tween::MoveLocal(go->GetTransform(), {1, 1, 1}, 1.0f).OnComplete([&] { ++done; });
    Frames(1);
    // Here the tweened object itself goes, which drops the tween without a completion or an error,
    // unlike a lost receiver.
    Destroy(go);
    Frames(10);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(Tweens, ATweenStartedByACompletionBeginsInTheNextPass) {
    GameObject* go = Make();
    Transform& t = go->GetTransform();
    float second = -1.0f;
    Tween::MoveLocal(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        // Its target is the game object, so the Kill on the transform that follows does not end
        // it.
        Tween::Float(go, 0.0f, 1.0f, 0.25f, [&](float v) { second = v; }).SetEase(Ease::Linear);
        Tween::Kill(t); // killing inside a completion is safe
    });
    Frames(2);
    // -1 shows that the setter has not run in the pass that created the tween; the next frame's
    // 0.125 s out of 0.25 s gives 0.5.
    EXPECT_FLOAT_EQ(second, -1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

} // namespace
