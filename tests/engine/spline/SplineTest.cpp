/*
 * Checks Bezier evaluation against hand-worked points, movement by distance against a straight
 * line, and walkers that follow a spline over stepped frames. Straight builds a 9-unit spline
 * whose x equals the distance travelled, so the movement tests can compare a single coordinate.
 * The walker test also reads a counter that is called by method name at the end of a pass.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/spline/BezierSpline.h"
#include "engine/spline/BezierWalkerWithSpeed.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Splines : public nauro::test::EngineTest {
protected:
    // A straight spline along +x from 0 to 9 in three segments; `thirds` places the handles a third of the way
    // along (even speed), otherwise the points have no handles (the curve slows to a stop at each point).
    BezierSpline* Straight(bool thirds) {
        GameObject* go = GameObject::Create("Spline");
        auto* s = go->AddComponent<BezierSpline>();
        for (int i = 0; i <= 3; ++i) {
            BezierPoint p;
            p.position = Vector3(3.0f * static_cast<float>(i), 0, 0);
            if (thirds) {
                // Handles are offsets from their point. With them a segment's control points are
                // 0, 1, 2, 3 and x = 3u; without them they are 0, 0, 3, 3 and the speed is zero at
                // both ends.
                p.handleIn = Vector3(-1, 0, 0);
                p.handleOut = Vector3(1, 0, 0);
            }
            s->points.push_back(p);
        }
        return s;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Splines, EvaluatesKnownPointsAndTangents) {
    // One quarter-circle-like segment from (0,0,0) to (1,0,1), leaving along +z and arriving along +x.
    GameObject* go = GameObject::Create("Arc");
    go->GetTransform().SetPosition({10, 0, 0});
    auto* s = go->AddComponent<BezierSpline>();
    // Position, handle in, handle out: the control points are (0,0,0), (0,0,0.5), (0.5,0,1),
    // (1,0,1). At t = 0.5, x = (3 * 0.5 + 1) / 8 = 0.3125 and z = (3 * 0.5 + 3 * 1 + 1) / 8 =
    // 0.6875. The object's position adds 10 to the x of points but leaves tangents alone.
    s->points = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0.5f}}, {{1, 0, 1}, {-0.5f, 0, 0}, {0, 0, 0}}};
    struct Case {
        float t;
        Vector3 point, tangent;
    };
    const Case cases[] = {
        {0.0f, {10, 0, 0}, {0, 0, 1.5f}}, {0.5f, {10.3125f, 0, 0.6875f}, {1.125f, 0, 1.125f}},
        {1.0f, {11, 0, 1}, {1.5f, 0, 0}}, {-1.0f, {10, 0, 0}, {0, 0, 1.5f}}, // open: clamped
        {2.0f, {11, 0, 1}, {1.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(s->GetPoint(c.t), c.point);
        ExpectNear(s->GetTangent(c.t), c.tangent);
    }
    // A closed spline of the same points has two segments and wraps around.
    s->loop = true;
    EXPECT_EQ(s->SegmentCount(), 2);
    // t now spans two segments, so 0.25 is the middle of the first, the point that 0.5 gave while
    // the spline was open.
    ExpectNear(s->GetPoint(0.25f), {10.3125f, 0, 0.6875f});
    ExpectNear(s->GetPoint(1.25f), s->GetPoint(0.25f));
    ExpectNear(s->GetPoint(1.0f), {10, 0, 0});
}

TEST_F(Splines, MoveByDistanceOnAStraightSplineAdvancesByTheDistance) {
    for (const bool thirds : {true, false}) {
        SCOPED_TRACE(thirds ? "even handles" : "no handles");
        BezierSpline* s = Straight(thirds);
        EXPECT_NEAR(s->Length(), 9.0f, 1e-3f);
        float t = 0.0f;
        float expected = 0.0f;
        for (const float d : {0.5f, 1.25f, 2.0f, 0.1f, 3.0f}) {
            // t is carried from call to call and advanced by the move. The steps add up to 6.85,
            // crossing the points at 3 and 6 without reaching the end at 9. Without handles the
            // speed varies inside a step, hence the wider tolerance.
            const Vector3 p = s->MoveAlongSpline(t, d, 3);
            expected += d;
            EXPECT_NEAR(p.x, expected, thirds ? 1e-4f : 0.05f);
        }
        const Vector3 back = s->MoveAlongSpline(t, -4.0f, 3);
        EXPECT_NEAR(back.x, expected - 4.0f, thirds ? 1e-4f : 0.05f);
        DestroyImmediate(&s->GetGameObject());
    }
}

class PathCounter : public Component {
    NAURO_TYPE(PathCounter, Component)
public:
    int completed = 0;
    // Registers the name that the walker's onPathCompleted entry refers to.
    static void Describe(TypeBuilder<PathCounter>& t) { t.Method("Completed", &PathCounter::Completed); }
    void Completed() { ++completed; }
};

TEST_F(Splines, WalkerLoopsFiringOncePerPassAndPingPongTurnsBack) {
    BezierSpline* s = Straight(true);
    struct Case {
        TravelMode mode;
        int frames;
        int completed;
        float x;
    };
    // 9 units at 3 units per second: 3 s a pass, 0.25 s frames.
    const Case cases[] = {
        {TravelMode::Once, 16, 1, 9.0f},     {TravelMode::Loop, 16, 1, 3.0f},     {TravelMode::Loop, 28, 2, 3.0f},
        {TravelMode::PingPong, 16, 1, 6.0f}, {TravelMode::PingPong, 28, 2, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + c.frames);
        GameObject* go = GameObject::Create("Walker");
        auto* counter = go->AddComponent<PathCounter>();
        auto* w = go->AddComponent<BezierWalkerWithSpeed>();
        w->spline = s;
        w->speed = 3.0f;
        w->travelMode = c.mode;
        w->onPathCompleted.entries.push_back({counter, "Completed", {}});
        // A pass takes 12 frames. 16 frames cover 12 units: Once stops at 9, Loop is at 12 - 9 =
        // 3, PingPong at 9 - 3 = 6. 28 frames cover 21 units, two passes and 3 more.
        StepFrames(c.frames, 0.25f);
        EXPECT_EQ(counter->completed, c.completed);
        EXPECT_NEAR(go->GetTransform().GetPosition().x, c.x, 1e-3f);
        // Facing along the way it walks.
        EXPECT_NEAR(std::abs(go->GetTransform().GetForward().x), 1.0f, 1e-3f);
        DestroyImmediate(go);
    }
}

TEST_F(Splines, WalkerWithoutASplineStaysPut) {
    GameObject* go = GameObject::Create("Walker");
    go->GetTransform().SetPosition({1, 2, 3});
    go->AddComponent<BezierWalkerWithSpeed>();
    StepFrames(10);
    ExpectNear(go->GetTransform().GetPosition(), {1, 2, 3});
}

} // namespace
