/*
 * Checks that canvases tied to a camera or placed in the world lay out and take taps in screen
 * pixels, as overlay canvases do. The fixture swaps the inherited overlay canvas for a main
 * camera, so a test makes its own canvas, picks a render mode, adds graphics, then taps or
 * raycasts at screen positions. Buttons from MakeButton share one click count.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The inherited canvas pointer is dead after SetUp; work with what MakeCanvas returns instead.
class CameraCanvasTest : public nauro::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
        // The overlay canvas of the fixture is not wanted here.
        DestroyImmediate(&canvas->GetGameObject());
    }
    Button* MakeButton(Component& parent, Vector2 position, Vector2 size) {
        Image* image = Make("Button", parent, position, size);
        auto* button = image->GetGameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }
    Camera* camera = nullptr;
    int clicks = 0;
};

TEST_F(CameraCanvasTest, AScreenSpaceCameraCanvasFillsTheCamerasView) {
    Canvas* c = MakeCanvas("CameraCanvas", 0);
    c->renderMode = RenderMode::ScreenSpaceCamera;
    c->worldCamera = camera;
    c->planeDistance = 10.0f;
    auto* root = c->GetGameObject().GetComponent<RectTransform>();
    // Its corners land on the screen's corners, 10 units in front of the camera.
    const auto corners = root->GetWorldCorners();
    // Corner 0 is bottom left and corner 2 top right. The z of a screen point is the depth ahead
    // of the camera, here the plane distance.
    const Vector3 bottomLeft = camera->WorldToScreenPoint(corners[0]);
    const Vector3 topRight = camera->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(bottomLeft.x, 0.0f, 0.05f);
    EXPECT_NEAR(bottomLeft.y, 0.0f, 0.05f);
    EXPECT_NEAR(topRight.x, 1080.0f, 0.05f);
    EXPECT_NEAR(topRight.y, 1920.0f, 0.05f);
    EXPECT_NEAR(bottomLeft.z, 10.0f, 1e-3f);

    // Layout and taps work in pixels, as on an overlay.
    Button* button = MakeButton(*c, {200, 300}, {100, 100});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *button->GetGameObject().GetComponent<RectTransform>(), {760, 1280}, camera, local));
    EXPECT_NEAR(local.x, 20.0f, 0.05f);
    EXPECT_NEAR(local.y, 20.0f, 0.05f);
    // The button sits 200 right of and 300 above the centre (540, 960), so around (740, 1260), and
    // spans 690 to 790 across. That is why (760, 1280) was (20, 20) inside it and why a tap on the
    // centre misses.
    Tap({740, 1260});
    EXPECT_EQ(clicks, 1);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    const auto hits = eventSystem->RaycastAll({740, 1260});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].eventCamera, camera);
    // The loose tolerance leaves room for the slant: a ray to an off-centre point is slightly
    // longer than the 10 units of depth.
    EXPECT_NEAR(hits[0].distance, 10.0f, 0.5f);
}

TEST_F(CameraCanvasTest, AWorldCanvasIsHitThroughTheMainCamera) {
    Canvas* c = MakeCanvas("WorldCanvas", 0);
    c->renderMode = RenderMode::WorldSpace;
    auto* root = c->GetGameObject().GetComponent<RectTransform>();
    root->SetSizeDelta({100, 100});
    // One world unit square, 5 units ahead of the camera.
    c->GetTransform().SetPosition({0, 0, 5});
    c->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    // No worldCamera is set, so the tagged main camera serves. 100 units at scale 0.01 make the
    // square one unit wide, enough to cover the middle of the view but not the corner at (20, 20).
    MakeButton(*c, {0, 0}, {100, 100});
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    Tap({20, 20});
    EXPECT_EQ(clicks, 1);
    // Behind the camera it cannot be hit.
    c->GetTransform().SetPosition({0, 0, -5});
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CameraCanvasTest, OverlaysLieAboveCameraCanvases) {
    // The world canvas has the higher sorting order, 100 against 0, yet the overlay must come
    // first in the hits.
    Canvas* world = MakeCanvas("WorldCanvas", 100);
    world->renderMode = RenderMode::WorldSpace;
    world->worldCamera = camera;
    world->GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    world->GetTransform().SetPosition({0, 0, 5});
    world->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    Image* behind = Make("Behind", *world, {0, 0}, {100, 100});
    Canvas* overlay = MakeCanvas("Overlay", 0);
    Image* front = Make("Front", *overlay, {0, 0}, {200, 200});
    const auto hits = eventSystem->RaycastAll(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic.Get(), front);
    EXPECT_EQ(hits[1].graphic.Get(), behind);
}

} // namespace
