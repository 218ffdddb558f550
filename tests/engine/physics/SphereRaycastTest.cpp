// Closest-hit ray casts against spheres, which the query solves itself rather than through Bullet: the same
// answers as for any other shape (distance, point, normal, closest first, filters, scale, rays from inside).
#include "PhysicsTestSupport.h"
#include "engine/core/LayerMask.h"

using namespace engine;
using namespace nauro::test;

namespace {

class SphereRaycastTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RestartOnGameContent(engine);
    }
};

TEST_F(SphereRaycastTest, HitsTheSurfaceWithPointNormalAndDistanceFromAnyDirection) {
    GameObject* ball = MakeSphere("Ball", Vector3(1, 2, 3), 0.5f);
    struct Case {
        Vector3 origin, direction;
        float distance; // < 0: a miss
        Vector3 normal;
    };
    const Case cases[] = {
        {Vector3(1, 2, -2), Vector3(0, 0, 1), 4.5f, Vector3(0, 0, -1)},
        {Vector3(1, 10, 3), Vector3(0, -2, 0), 7.5f, Vector3(0, 1, 0)},
        {Vector3(4, 2, 3), Vector3(-1, 0, 0), 2.5f, Vector3(1, 0, 0)},
        // Off-centre: enters at x = 0.3 from the centre line, z = -0.4.
        {Vector3(1.3f, 2, -2), Vector3(0, 0, 1), 4.6f, Vector3(0.6f, 0, -0.8f)},
        {Vector3(1.6f, 2, -2), Vector3(0, 0, 1), -1.0f, Vector3(0)}, // passes beside
        {Vector3(1, 2, 5), Vector3(0, 0, 1), -1.0f, Vector3(0)},     // the ball is behind
        {Vector3(1, 2, 3.2f), Vector3(0, 0, 1), -1.0f, Vector3(0)},  // starts inside, going out
        {Vector3(1, 2, 2.8f), Vector3(0, 0, 1), -1.0f, Vector3(0)},  // starts inside, through the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.origin.x << "," << c.origin.y << "," << c.origin.z);
        RaycastHit hit;
        const bool any = Physics::Raycast(c.origin, c.direction, hit);
        ASSERT_EQ(any, c.distance >= 0.0f);
        if (!any) continue;
        EXPECT_EQ(hit.GetGameObject(), ball);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        const Vector3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f);
    }
}

TEST_F(SphereRaycastTest, TheClosestOfSpheresAndOtherShapesWinsWithinReachAndFilters) {
    MakeSphere("FarBall", Vector3(0, 0, 9), 0.5f);
    MakeBox("Box", Vector3(0, 0, 6));
    const Ray forward(Vector3(0), Vector3(0, 0, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.GetGameObject()->name, "Box");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

    GameObject* near = MakeSphere("NearBall", Vector3(0, 0, 3), 0.5f);
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.GetGameObject(), near);
    EXPECT_FALSE(Physics::Raycast(forward, hit, 2.4f));
    EXPECT_TRUE(Physics::Raycast(forward, hit, 2.6f));

    // Out of the mask: the box behind it is hit.
    near->layer = LayerMask::NameToLayer("ghost");
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(forward, hit, kInfinity, LayerMask::GetMask({"Default"})));
    EXPECT_EQ(hit.GetGameObject()->name, "Box");
    ASSERT_TRUE(Physics::Raycast(forward, hit, kInfinity, LayerMask::GetMask({"ghost"})));
    EXPECT_EQ(hit.GetGameObject(), near);

    // A trigger sphere counts only when the query takes triggers.
    near->layer = 0;
    near->GetComponent<SphereCollider>()->isTrigger = true;
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(forward, hit, kInfinity, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.GetGameObject()->name, "Box");
    ASSERT_TRUE(Physics::Raycast(forward, hit, kInfinity, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.GetGameObject(), near);
}

TEST_F(SphereRaycastTest, AScaledOrMovedSphereIsHitWhereItIsNow) {
    GameObject* ball = MakeSphere("Ball", Vector3(0, 0, 5), 0.5f);
    ball->GetTransform().SetLocalScale(Vector3(2.0f));
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    ball->GetTransform().SetPosition(Vector3(3, 0, 5));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit));
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(3, 0, 0), Vector3(0, 0, 1)), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

} // namespace
