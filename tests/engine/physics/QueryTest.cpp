/*
 * Checks the static Physics queries (rays, sphere casts, overlaps) and the layer table against
 * small scenes of boxes and spheres. A test places colliders, casts into them and compares the hit
 * with a distance worked out by hand from the shape's nearest surface. The fixture restarts the
 * engine on the game content first, since many tests look layers up by name. Queries read the
 * collider poses the physics world knows, so tests that move things twice within a frame call
 * SyncTransforms before casting again.
 */
#include <array>
#include <functional>

#include "PhysicsTestSupport.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace nauro::test;

namespace {

class QueryTest : public EngineTest {
protected:
    // The base set-up has to run first, because the restart works on the engine it provides.
    void SetUp() override {
        EngineTest::SetUp();
        RestartOnGameContent(engine);
    }
};

// Starts at the origin with a unit direction, so a unit box centred at z is hit at distance z -
// 0.5.
const Ray kForward(Vector3(0, 0, 0), Vector3(0, 0, 1));

TEST_F(QueryTest, RaycastReportsTheClosestHitWithPointNormalDistanceAndTransform) {
    // The far box is made first, so returning the first collider created would fail the test.
    MakeBox("Far", Vector3(0, 0, 10));
    GameObject* near = MakeBox("Near", Vector3(0, 0, 5));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.collider, near->GetComponent<Collider>());
    EXPECT_EQ(hit.transform, &near->GetTransform());
    EXPECT_EQ(hit.GetGameObject(), near);
    // The near box is centred at z 5 with half size 0.5, so its front face is at 4.5 and its
    // normal points back along -Z.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The box has a collider but no Rigidbody, so the hit carries a null one.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(QueryTest, RaycastHonoursMaxDistanceAndLayerMask) {
    const int ghost = LayerMask::NameToLayer("ghost");
    const int plane = LayerMask::NameToLayer("ARPlane");
    // A failed lookup gives a negative layer, so the test stops here before placing a box on it.
    ASSERT_GE(ghost, 0);
    MakeBox("Ghost", Vector3(0, 0, 5), Vector3(1.0f), ghost);
    MakeBox("Ignored", Vector3(0, 0, 3), Vector3(1.0f), LayerMask::NameToLayer("Ignore Raycast"));
    MakeBox("Plane", Vector3(0, 0, 8), Vector3(1.0f), plane);
    struct Case {
        float maxDistance;
        int mask;
        const char* expected; // nullptr: no hit
    };
    // The front faces are at 2.5 (Ignored), 4.5 (Ghost) and 7.5 (Plane). The default layers pass
    // over Ignored although it is nearest, while AllLayers takes it. Lengths 4.4 and 4.6 fall just
    // short of and just past Ghost, and 7.4 stops short of Plane. A zero length hits nothing.
    const Case cases[] = {
        {kInfinity, Physics::DefaultRaycastLayers, "Ghost"},   {4.4f, Physics::DefaultRaycastLayers, nullptr},
        {4.6f, Physics::DefaultRaycastLayers, "Ghost"},        {kInfinity, Physics::AllLayers, "Ignored"},
        {kInfinity, LayerMask::GetMask({"ARPlane"}), "Plane"}, {7.4f, LayerMask::GetMask({"ARPlane"}), nullptr},
        {kInfinity, LayerMask::GetMask({"UI"}), nullptr},      {0.0f, Physics::AllLayers, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(kForward, hit, c.maxDistance, c.mask);
        SCOPED_TRACE(testing::Message() << "maxDistance " << c.maxDistance << " mask " << c.mask);
        EXPECT_EQ(any, c.expected != nullptr);
        // The name is compared only when a hit was both found and expected; a mismatch has already
        // been reported above, and a null expected name must not reach the comparison.
        if (any && c.expected) {
            EXPECT_EQ(hit.GetGameObject()->name, c.expected);
        }
    }
}

TEST_F(QueryTest, TriggersAreHitAsTheSettingOrTheQuerySays) {
    MakeBox("Trigger", Vector3(0, 0, 3))->GetComponent<Collider>()->isTrigger = true;
    MakeBox("Solid", Vector3(0, 0, 6));
    RaycastHit hit;
    // With no interaction argument the global setting decides, and it starts out letting triggers
    // be hit.
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.GetGameObject()->name, "Trigger");
    // An explicit Ignore overrides the setting for this one query, so the ray goes on to the solid
    // box behind.
    ASSERT_TRUE(Physics::Raycast(kForward, hit, kInfinity, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.GetGameObject()->name, "Solid");
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.GetGameObject()->name, "Solid");
    // The override works the other way too: Collide finds the trigger although the setting is now
    // off.
    ASSERT_TRUE(Physics::Raycast(kForward, hit, kInfinity, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.GetGameObject()->name, "Trigger");
}

TEST_F(QueryTest, AllHitsAreSortedByDistanceAndKeepTheClosestWhenTheBufferIsShort) {
    // Created out of order, so sorted results cannot come from creation order. At size 0.5 the
    // boxes leave gaps between them.
    for (int z : {9, 3, 7, 5})
        MakeBox("Box" + std::to_string(z), Vector3(0, 0, static_cast<float>(z)), Vector3(0.5f));
    const auto all = Physics::RaycastAll(kForward);
    ASSERT_EQ(all.size(), 4u);
    // Index i maps to z = 3 + 2i, so i = 2 must be Box7.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].GetGameObject()->name, "Box" + std::to_string(3 + 2 * i));

    // Four boxes are in line but only two slots exist: the nearest two are kept, and the return
    // value is the number written, not the number found.
    std::array<RaycastHit, 2> two;
    ASSERT_EQ(Physics::RaycastNonAlloc(kForward, two), 2);
    EXPECT_EQ(two[0].GetGameObject()->name, "Box3");
    EXPECT_EQ(two[1].GetGameObject()->name, "Box5");
    // The front faces are at 2.75, 4.75, 6.75 and 8.75, so length 6 reaches two of them and length
    // 4 only one.
    EXPECT_EQ(Physics::RaycastNonAlloc(kForward, two, 6.0f), 2);
    EXPECT_EQ(Physics::RaycastNonAlloc(kForward, two, 4.0f), 1);
}

TEST_F(QueryTest, ARayStartingInsideAConvexColliderDoesNotHitIt) {
    // The ray starts at the centre of this radius 2 sphere. Its far side at distance 2 is not
    // reported, so the box ahead is the first hit.
    MakeSphere("Around", Vector3(0), 2.0f);
    MakeBox("Ahead", Vector3(0, 0, 5));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.GetGameObject()->name, "Ahead");
}

TEST_F(QueryTest, ARayAtAnARPlaneMeshHitsItFromAboveOnly) {
    GameObject* plane = GameObject::Create("Plane");
    plane->layer = LayerMask::NameToLayer("ARPlane");
    plane->GetTransform().SetPosition(Vector3(0, -1.2f, 2));
    // The square reaches 1 unit each way from the object, so it covers x -1 to 1 and z 1 to 3 at
    // height -1.2.
    plane->AddComponent<MeshCollider>()->SetPolygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    const int mask = LayerMask::GetMask({"ARPlane"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0.5f, 0, 2), Vector3(0, -1, 0)), hit, 10.0f, mask));
    EXPECT_EQ(hit.GetGameObject(), plane);
    EXPECT_NEAR(hit.distance, 1.2f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // From below, the ray meets the back of the polygon, which counts only once back faces are
    // switched on.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.5f, -3, 2), Vector3(0, 1, 0), 10.0f, mask));
    Physics::SetQueriesHitBackfaces(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0.5f, -3, 2), Vector3(0, 1, 0), 10.0f, mask));
    // At x 1.5 the ray passes outside the polygon's edge at x 1, so this misses whatever the back
    // face setting is.
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(1.5f, 0, 2), Vector3(0, -1, 0)), hit, 10.0f, mask));
}

TEST_F(QueryTest, AThinBoxPlaneIsHitToo) {
    // The top face is at -1 + 0.0005, so the expected distance is 0.9995, inside the tolerance
    // around 1. A shape padded noticeably beyond its size would fail.
    MakeBox("Floor", Vector3(0, -1, 0), Vector3(4, 0.001f, 4), LayerMask::NameToLayer("ARPlane"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 0, 1), Vector3(0, -1, 0), hit, 5.0f, LayerMask::GetMask({"ARPlane"})));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
}

TEST_F(QueryTest, QueriesSeeCollidersMovedChangedOrDisabledSinceTheLastStep) {
    GameObject* box = MakeBox("Box", Vector3(0, 0, 5));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    StepFrames(1);
    // Moved after a step, with no explicit sync: the next query still has to find the front face
    // at 8 - 0.5 = 7.5.
    box->GetTransform().SetPosition(Vector3(0, 0, 8));
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // Within a frame, later moves need an explicit sync.
    box->GetTransform().SetPosition(Vector3(0, 0, 3));
    // Size and position change together: centre 3 minus the new half size 1 gives distance 2.
    box->GetComponent<BoxCollider>()->size = Vector3(2.0f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    // Disabling the collider or deactivating its object takes effect on the very next query,
    // without a sync, and so does turning them back on.
    box->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(kForward, hit));
    box->GetComponent<Collider>()->SetEnabled(true);
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(kForward, hit));
    box->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(kForward, hit));
}

TEST_F(QueryTest, QueriesSeeChangesAboveTheColliderAndToItsCentre) {
    GameObject* grand = GameObject::Create("Grand");
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetParent(&grand->GetTransform(), false);
    GameObject* box = MakeBox("Box", Vector3(0, 0, 5));
    // Keeps the world pose, so the box stays at z 5 and the first hit is still at 4.5.
    box->GetTransform().SetParent(&parent->GetTransform(), true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    struct Step {
        const char* what;
        std::function<void()> change;
        float distance;
    };
    // The steps build on each other. Moving the parent by 2 puts the box at z 7, hit at 6.5. The
    // half turn sends it to z -7, a miss, written as -1. Turned back and doubled, its centre is at
    // 14 with half size 1, hit at 13. Leaving the parents keeps the local pose, z 5 at scale 1,
    // hit at 4.5. The centre offset of 2 then gives 6.5.
    const Step steps[] = {
        {"the parent moves", [&] { parent->GetTransform().SetLocalPosition(Vector3(0, 0, 2)); }, 6.5f},
        {"the grandparent turns", [&] { grand->GetTransform().SetLocalEulerAngles(Vector3(0, 180, 0)); }, -1.0f},
        {"the grandparent turns back and grows",
         [&] {
             grand->GetTransform().SetLocalEulerAngles(Vector3(0));
             grand->GetTransform().SetLocalScale(Vector3(2.0f));
         },
         13.0f},
        {"the box leaves its parents", [&] { box->GetTransform().SetParent(nullptr, false); }, 4.5f},
        {"its centre moves", [&] { box->GetComponent<BoxCollider>()->center = Vector3(0, 0, 2); }, 6.5f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Stepping first lets the world settle on the old state, so the change has to be picked up
        // by the sync that follows it.
        StepFrames(1);
        step.change();
        Physics::SyncTransforms();
        const bool any = Physics::Raycast(kForward, hit);
        ASSERT_EQ(any, step.distance >= 0.0f);
        if (any) {
            EXPECT_NEAR(hit.distance, step.distance, 1e-3f);
        }
    }
}

TEST_F(QueryTest, ScaleAndCentreShapeTheCollider) {
    GameObject* go = GameObject::Create("Scaled");
    go->GetTransform().SetPosition(Vector3(0, 0, 10));
    go->GetTransform().SetLocalScale(Vector3(2.0f));
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->radius = 1.0f;
    sphere->center = Vector3(0, 0, -1); // 2 world units nearer
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    // Scale 2 applies to both radius and centre: the centre lies at 10 - 2 = 8 and the radius is
    // 2, so the surface is met at 6. The bounds below must agree.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    const Bounds b = sphere->GetBounds();
    EXPECT_NEAR(b.center.z, 8.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-4f);
}

TEST_F(QueryTest, SphereCastHitsWhatTheRayMissesAndSkipsWhatItStartsIn) {
    MakeBox("Side", Vector3(0.8f, 0, 5), Vector3(1.0f));
    MakeSphere("Start", Vector3(0), 0.2f);
    RaycastHit hit;
    const Ray ray(Vector3(0), Vector3(0, 0, 1));
    // This ray starts at z 1 to be clear of the Start sphere, and passes the box, whose side
    // begins at x 0.3.
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0, 0, 1), Vector3(0, 0, 1)), hit));
    ASSERT_TRUE(Physics::SphereCast(ray, 0.5f, hit));
    EXPECT_EQ(hit.GetGameObject()->name, "Side");
    // The sphere first touches the box's near edge (x 0.3, z 4.5).
    EXPECT_NEAR(hit.distance, 4.1f, 1e-2f);
    // Stops 0.1 short of the contact at 4.1. In the next cast a radius of 0.2 is less than the 0.3
    // gap, so the sphere passes beside the box.
    EXPECT_FALSE(Physics::SphereCast(ray, 0.5f, hit, 4.0f));
    EXPECT_FALSE(Physics::SphereCast(ray, 0.2f, hit));
    EXPECT_FALSE(Physics::SphereCast(ray, 0.5f, hit, kInfinity, LayerMask::GetMask({"ghost"})));
    const auto all = Physics::SphereCastAll(ray, 0.5f);
    // Only Side is listed; the collider the sphere overlaps at its start is left out here as well.
    ASSERT_EQ(all.size(), 1u);
}

TEST_F(QueryTest, OverlapSphereFindsEachTouchingColliderOnceWithinTheMask) {
    MakeBox("A", Vector3(1, 0, 0));
    MakeSphere("B", Vector3(-1.2f, 0, 0), 0.5f, LayerMask::NameToLayer("ghost"));
    MakeBox("Far", Vector3(5, 0, 0));
    // A reaches in to x 0.5 and B to x -0.7, both within radius 1, while Far begins at 4.5. Only
    // the count is checked, so no order is assumed.
    auto found = Physics::OverlapSphere(Vector3(0), 1.0f);
    ASSERT_EQ(found.size(), 2u);
    found = Physics::OverlapSphere(Vector3(0), 1.0f, LayerMask::GetMask({"ghost"}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetName(), "B");
    // Radius 0.4 ends before A's face at 0.5.
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0), 0.4f));
}

TEST_F(QueryTest, ColliderRaycastTestsThatColliderAlone) {
    MakeBox("Front", Vector3(0, 0, 2));
    GameObject* back = MakeBox("Back", Vector3(0, 0, 6));
    RaycastHit hit;
    // Front stands in the way, at 1.5, but is not considered: only Back's own face at 5.5 counts,
    // and a limit of 5 falls short of it.
    ASSERT_TRUE(back->GetComponent<Collider>()->Raycast(kForward, hit, 100.0f));
    EXPECT_EQ(hit.GetGameObject(), back);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_FALSE(back->GetComponent<Collider>()->Raycast(kForward, hit, 5.0f));
}

TEST_F(QueryTest, LayerCollisionMatrixReadsPairsAndReportsBadOnes) {
    PhysicsWorld& world = PhysicsWorld::Get();
    const int ghost = LayerMask::NameToLayer("ghost"), projectile = LayerMask::NameToLayer("projectile");
    // One good pair, one with an unknown name and one entry that is no pair. The bad entries are
    // logged as errors and do not keep the good one from being applied.
    world.LoadLayerCollisions(R"({"$type": "LayerTable", "$ignoreLayerCollisions": [["ghost", "projectile"],
        ["ghost", "Nowhere"], [1]]})",
                              "Config/Layers.json");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ghost, projectile));
    // The matrix is symmetric: the pair was given in one order and reads the same in both.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(projectile, ghost));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ghost, ghost));
    EXPECT_TRUE(log.Contains(LogType::Error, "unknown layer in [\"ghost\",\"Nowhere\"]"));
    EXPECT_TRUE(log.Contains(LogType::Error, "expected a pair of layer names"));
    Physics::IgnoreLayerCollision(ghost, projectile, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ghost, projectile));
    // Layer 40 is outside 0 to 31, so the call logs an error.
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "layers are 0 to 31"));
}

TEST_F(QueryTest, GameLayerTableNamesTheLayersTheGameUses) {
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // The game's own names only need to exist at 6 or above, so their exact order in the table is
    // left free.
    for (const char* name : {"ARPlane", "FloorPlane", "planesDetected", "ghost", "projectile", "EnemyTriggerCollider",
                             "ARCamera", "CameraObject"})
        EXPECT_GE(LayerMask::NameToLayer(name), 6) << name;
}

} // namespace
