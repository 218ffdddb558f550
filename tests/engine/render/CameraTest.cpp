/*
 * Checks how a camera maps between world, viewport and screen, which camera counts as the main
 * one, and the order in which cameras render. The mapping tests mostly go out and back, projecting
 * a point and rebuilding a ray or position from the result, so both directions must agree. Pixel
 * values assume a screen of 1080 by 1920 unless a target texture replaces it.
 */
#include "engine/render/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace nauro::test;

namespace {

class CameraTest : public EngineTest {
protected:
    // The tag is what makes the camera a candidate for Camera::Main; pass false for one that must
    // not be picked.
    Camera* MakeCamera(const std::string& name = "Main Camera", bool main = true) {
        GameObject* go = GameObject::Create(name);
        if (main) go->tag = "MainCamera";
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ViewportCentreIsTheScreenCentreAndPointsAheadLandThere) {
    Camera* cam = MakeCamera();
    cam->GetTransform().SetPosition(Vector3(1, 2, 3));
    // The camera looks along +Z from z 3, so z 13 lies straight ahead at depth 10, which comes
    // back in the z component.
    const Vector3 ahead = cam->WorldToViewportPoint(Vector3(1, 2, 13));
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-5f);
    const Vector3 screen = cam->ViewportToScreenPoint(Vector3(0.5f, 0.5f, 0));
    EXPECT_FLOAT_EQ(screen.x, 540.0f);
    EXPECT_FLOAT_EQ(screen.y, 960.0f);
    const Ray ray = cam->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6f);
    // The ray starts on the near plane, not at the camera's position.
    EXPECT_NEAR(ray.origin.z, 3.0f + cam->nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, WorldToScreenToRayPassesThroughThePoint) {
    Camera* cam = MakeCamera();
    cam->GetTransform().SetPosition(Vector3(0.3f, 1.5f, -2));
    cam->GetTransform().SetRotation(Euler(20, 35, 5));
    const Vector3 points[] = {{0, 0, 3}, {1.2f, 0.4f, 2.5f}, {-0.7f, 2.0f, 4.0f}};
    // A perspective ray fans out from the camera while an orthographic one runs parallel to its
    // view, so both ways of building it are covered.
    for (const bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (const Vector3& p : points) {
            const Vector3 s = cam->WorldToScreenPoint(p);
            ASSERT_GT(s.z, 0.0f);
            const Ray ray = cam->ScreenPointToRay(s);
            // The point lies on the ray: its distance from the line is zero.
            const Vector3 toPoint = p - ray.origin;
            // Takes away the part of toPoint along the ray and leaves the perpendicular offset.
            // This holds only for a direction of unit length.
            const Vector3 off = toPoint - ray.direction * glm::dot(toPoint, ray.direction);
            EXPECT_NEAR(glm::length(off), 0.0f, 1e-3f) << "ortho " << ortho;
            // s still carries its depth in z, which is what makes the way back to a single point
            // possible.
            const Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
        }
    }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Camera* cam = MakeCamera();
    EXPECT_LT(cam->WorldToScreenPoint(Vector3(0, 0, -5)).z, 0.0f);
    EXPECT_LT(cam->WorldToViewportPoint(Vector3(1, 0, -5)).x, 0.5f); // mirrored, as a projection does
    EXPECT_GT(cam->WorldToViewportPoint(Vector3(1, 0, 5)).x, 0.5f);
}

TEST_F(CameraTest, ScreenRayHitsWhatIsDrawnThere) {
    Camera* cam = MakeCamera();
    GameObject* box = GameObject::Create("Box");
    box->GetTransform().SetPosition(Vector3(1, -0.5f, 6));
    box->AddComponent<BoxCollider>();
    RaycastHit hit;
    // Aims at the pixel where the box's centre is projected, so the ray must run through the
    // collider.
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(cam->WorldToScreenPoint(Vector3(1, -0.5f, 6))), hit));
    EXPECT_EQ(hit.GetGameObject(), box);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* other = MakeCamera("Other", false);
    Camera* main = MakeCamera();
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Tagging an existing camera is enough; it is found on the next call although it had no tag
    // when it was created.
    other->GetGameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), other);
    main->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), other); // cached while it stays valid
    // Destroying the cached camera makes the lookup start again, and it then finds the one enabled
    // earlier.
    DestroyImmediate(&other->GetGameObject());
    EXPECT_EQ(Camera::Main(), main);
}

TEST_F(CameraTest, PixelRectFollowsTheScreenOrTheTargetTexture) {
    Camera* cam = MakeCamera();
    cam->rect = Rect(0.5f, 0, 0.5f, 0.5f);
    // The rect is in fractions of the screen: 0.5 of 1080 is 540 and 0.5 of 1920 is 960.
    EXPECT_EQ(cam->GetPixelRect(), Rect(540, 0, 540, 960));
    EXPECT_FLOAT_EQ(cam->GetAspect(), 540.0f / 960.0f);
    EXPECT_FLOAT_EQ(cam->ViewportToScreenPoint(Vector3(0, 0, 0)).x, 540.0f);
    RenderTexture target(256, 128, 16);
    cam->targetTexture = &target;
    cam->rect = Rect(0, 0, 1, 1);
    // With a target set, the texture's 256 by 128 replaces the screen size, giving an aspect of 2.
    EXPECT_EQ(cam->GetPixelWidth(), 256);
    EXPECT_FLOAT_EQ(cam->GetAspect(), 2.0f);
    cam->SetPixelRect(Rect(0, 0, 128, 128));
    // A pixel rect is stored back as a fraction of the target: 128 of 256 is 0.5.
    EXPECT_FLOAT_EQ(cam->rect.width, 0.5f);
}

TEST_F(CameraTest, CopyFromTakesTheSettingsAndRenderIsRecordedWithPreRender) {
    Camera* a = MakeCamera();
    a->fieldOfView = 40;
    a->cullingMask = 1 << 3;
    a->clearFlags = CameraClearFlags::SolidColor;
    a->depth = 2;
    Camera* b = MakeCamera("B", false);
    b->CopyFrom(*a);
    EXPECT_FLOAT_EQ(b->fieldOfView, 40.0f);
    EXPECT_EQ(b->cullingMask, 1 << 3);
    EXPECT_EQ(b->clearFlags, CameraClearFlags::SolidColor);
    std::vector<std::string> order;
    const auto token = Camera::EventPreRender.Add([&](Camera& c) { order.push_back(c.GetName()); });
    // Below the 2 of the other camera, so B renders first although it was created later.
    b->depth = 1;
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "Main Camera"})); // by depth
    b->SetEnabled(false);
    // A direct call renders even a disabled camera, and fires the event too. Together with the
    // frame above, B reaches 2 while the other camera stays at 1.
    b->Render();
    EXPECT_EQ(b->GetRenderCount(), 2);
    EXPECT_EQ(a->GetRenderCount(), 1);
    EXPECT_EQ(order.back(), "B");
    // The handler holds a reference to the local order list, so it must be removed before the list
    // goes out of scope.
    Camera::EventPreRender.Remove(token);
}

} // namespace
