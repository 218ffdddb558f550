/*
 * Moves a box and a camera about, steps frames, and checks when the renderer counts as visible and
 * which notifications reach its object. Visibility is judged as frames run, so a changed
 * transform, layer, tag or enabled flag shows after the next StepFrames, while bounds are computed
 * on request. The fixture starts with the box in view, 5 units ahead of the camera.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace nauro::test;

namespace {

class VisibilityLog : public Component {
    NAURO_TYPE(VisibilityLog, Component)
public:
    int visible = 0;
    int invisible = 0;

protected:
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

class VisibilityTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* camGo = GameObject::Create("Main Camera");
        // The tag makes this the main camera; without it the renderer turns invisible, as a later
        // test checks.
        camGo->tag = "MainCamera";
        cam = camGo->AddComponent<Camera>();
        GameObject* go = GameObject::Create("Ghost");
        go->GetTransform().SetPosition(Vector3(0, 0, 5));
        renderer = go->AddComponent<MeshRenderer>();
        watcher = go->AddComponent<VisibilityLog>();
    }
    Camera* cam = nullptr;
    MeshRenderer* renderer = nullptr;
    VisibilityLog* watcher = nullptr;
};

TEST_F(VisibilityTest, EnteringAndLeavingTheViewNotifiesOnceEach) {
    StepFrames(3);
    EXPECT_TRUE(renderer->IsVisible());
    // Still 1 after three frames: the call marks the change, not each visible frame.
    EXPECT_EQ(watcher->visible, 1);
    cam->GetTransform().SetRotation(Euler(0, 180, 0));
    StepFrames(3);
    EXPECT_FALSE(renderer->IsVisible());
    EXPECT_EQ(watcher->invisible, 1);
    cam->GetTransform().SetRotation(Euler(0, 0, 0));
    StepFrames(1);
    EXPECT_EQ(watcher->visible, 2);
}

TEST_F(VisibilityTest, EdgesOfTheFrustumAndTheCullingMaskCount) {
    // A unit box at depth 5: just outside the side of the view (60 degrees tall, portrait) where it is widest,
    // then overlapping its edge where it is narrowest.
    const float slope = std::tan(glm::radians(30.0f)) * cam->GetAspect();
    // With an aspect of 1080/1920 the slope is about 0.325. At depth 5.5 the view reaches 1.786
    // sideways and the box starts at 1.806, 0.02 outside. The second position starts it at 1.411
    // against 1.461 at depth 4.5, 0.05 inside.
    renderer->GetTransform().SetPosition(Vector3(slope * 5.5f + 0.52f, 0, 5));
    StepFrames(1);
    EXPECT_FALSE(renderer->IsVisible());
    renderer->GetTransform().SetPosition(Vector3(slope * 4.5f + 0.45f, 0, 5));
    StepFrames(1);
    EXPECT_TRUE(renderer->IsVisible());
    renderer->GetTransform().SetPosition(Vector3(0, 0, 1001));
    StepFrames(1);
    EXPECT_FALSE(renderer->IsVisible());
    renderer->GetTransform().SetPosition(Vector3(0, 0, 5));
    StepFrames(1);
    EXPECT_TRUE(renderer->IsVisible());
    renderer->GetGameObject().layer = 4;
    cam->cullingMask = ~(1 << 4);
    StepFrames(1);
    EXPECT_FALSE(renderer->IsVisible());
    // The first frame found the box outside and fired nothing, so the four changes are: into view,
    // too far away, back again, masked out.
    EXPECT_EQ(watcher->visible, 2);
    EXPECT_EQ(watcher->invisible, 2);
}

TEST_F(VisibilityTest, ADisabledRendererOrMissingMainCameraMeansInvisible) {
    StepFrames(1);
    renderer->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(watcher->invisible, 1);
    renderer->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(watcher->visible, 2);
    cam->GetGameObject().tag = "Untagged";
    StepFrames(1);
    EXPECT_EQ(watcher->invisible, 2);
    // An inactive object's components hear nothing.
    cam->GetGameObject().tag = "MainCamera";
    StepFrames(1);
    renderer->GetGameObject().SetActive(false);
    StepFrames(1);
    EXPECT_EQ(watcher->invisible, 2);
}

TEST_F(VisibilityTest, BoundsFollowTheTransform) {
    renderer->boundsSize = Vector3(2, 1, 1);
    renderer->GetTransform().SetRotation(Euler(0, 90, 0));
    renderer->GetTransform().SetLocalScale(Vector3(2.0f));
    // Size (2, 1, 1) doubled has half extents (2, 1, 1), and the quarter turn about y swaps x and
    // z to give (1, 1, 2).
    const Bounds b = renderer->GetBounds();
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-5f);
    EXPECT_NEAR(b.center.z, 5.0f, 1e-5f);
}

} // namespace
