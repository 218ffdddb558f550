/*
 * Checks how anchors, pivot, size and offset turn into pixel corners on a 1080 x 1920 overlay
 * canvas, and how screen points map back into an element. Element builds one rectangle under the
 * canvas or a given parent, and the assertions read it straight after each change. No frame is
 * stepped, so the queries themselves must bring the layout up to date, including after a change to
 * a parent or to the screen size.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Application.h"

using namespace engine;
using namespace engine::ui;

namespace {

class RectTransformTest : public nauro::test::UiTest {
protected:
    // Without a parent the element hangs directly under the canvas, so its anchors are fractions
    // of the whole screen.
    RectTransform* Element(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 position,
                           Component* parent = nullptr) {
        auto* go = GameObject::Create("Element", &(parent ? *parent : static_cast<Component&>(*canvas)).GetTransform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(position);
        return rt;
    }
};

// Compares x and y only, to a thousandth of a pixel; z is ignored.
void ExpectVec(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(RectTransformTest, ScreenCanvasFillsTheScreen) {
    auto* root = canvas->GetGameObject().GetComponent<RectTransform>();
    const Rect r = root->GetRect();
    // The rectangle is measured from its own pivot, here the centre, hence the negative origin of
    // half the width and half the height. World corners start at the screen's bottom left instead.
    EXPECT_EQ(r, (Rect{-540.0f, -960.0f, 1080.0f, 1920.0f}));
    const auto corners = root->GetWorldCorners();
    ExpectVec(corners[0], {0, 0, 0}, "bottom-left");
    ExpectVec(corners[2], {1080, 1920, 0}, "top-right");
    Screen::SetResolution(720, 1280);
    ExpectVec(root->GetWorldCorners()[2], {720, 1280, 0}, "follows the screen");
}

// World corners (pixels on an overlay canvas) for anchor, pivot and size combinations.
TEST_F(RectTransformTest, CornersFollowAnchorsPivotAndSize) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Vector2 bottomLeft, topRight;
    };
    // The anchors pick a point or span in the parent, sizeDelta is added to that span, and the
    // pivot is the spot placed at the position. For "offset", 540 + 10 and 960 - 20 give the
    // centre (550, 940), so x runs 500..600 and y 915..965. For "stretched", the span of 1080 x
    // 1920 loses 40 each way and stays centred, leaving 20 on each side.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {490, 935}, {590, 985}},
        {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {500, 915}, {600, 965}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0}, {0, 0}, {200, 100}},
        {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10}, {870, 1810}, {1070, 1910}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {20, 20}, {1060, 1900}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {0, 1800}, {1080, 1920}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Element(c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.position);
        const auto corners = rt->GetWorldCorners();
        ExpectVec(corners[0], Vector3(c.bottomLeft, 0), c.name);
        ExpectVec(corners[2], Vector3(c.topRight, 0), c.name);
        // Corner 1 is the top left and corner 3 the bottom right, so both can be built from the
        // two expected corners.
        ExpectVec(corners[1], Vector3(c.bottomLeft.x, c.topRight.y, 0), c.name);
        ExpectVec(corners[3], Vector3(c.topRight.x, c.bottomLeft.y, 0), c.name);
        DestroyImmediate(&rt->GetGameObject());
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeWithAnchors) {
    RectTransform* rt = Element({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->GetOffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->GetOffsetMax(), Vector2(-30, -40));
    // The left inset of 10 and the right inset of 30 take 40 from the width; 20 and 40 take 60
    // from the height.
    EXPECT_FLOAT_EQ(rt->GetRect().width, 1080 - 40);
    EXPECT_FLOAT_EQ(rt->GetRect().height, 1920 - 60);
    ExpectVec(rt->GetWorldCorners()[0], {10, 20, 0}, "offset min");
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, 500);
    EXPECT_FLOAT_EQ(rt->GetRect().width, 500);
    // On stretched anchors sizeDelta is the difference from the parent's span: 500 - 1080 = -580.
    EXPECT_FLOAT_EQ(rt->GetSizeDelta().x, -580);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParent) {
    RectTransform* panel = Element({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
    RectTransform* badge = Element({1, 1}, {1, 1}, {1, 1}, {50, 50}, {0, 0}, panel);
    ExpectVec(badge->GetWorldCorners()[2], {740, 1160, 0}, "panel corner");
    panel->SetAnchoredPosition({100, 0});
    // The badge has its pivot in its own top-right corner, so its position and that corner are the
    // same point.
    ExpectVec(badge->GetTransform().GetPosition(), {840, 1160, 0}, "moved with its panel");
    panel->SetSizeDelta({200, 200});
    // The panel is centred on (640, 960) after the move. Shrunk to 200, its top-right corner lies
    // at (740, 1060), and the badge stays pinned there.
    ExpectVec(badge->GetWorldCorners()[2], {740, 1060, 0}, "resized with its panel");
    // Moved by hand through the Transform: the layout wins again at the next query.
    panel->GetTransform().SetLocalPosition({0, 0, 0});
    // Had the hand-made move stuck, the panel would be centred on the screen with this corner at x
    // 440. The anchored position of 100 brings it to 540.
    ExpectVec(panel->GetWorldCorners()[0], {540, 860, 0}, "layout restored");
}

TEST_F(RectTransformTest, ScreenPointsToLocalPoints) {
    RectTransform* rt = Element({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {600, 1000}, nullptr, local));
    // With the pivot at the bottom left, the element covers x 540..740 and y 960..1060, and local
    // points count from (540, 960).
    EXPECT_NEAR(local.x, 60, 1e-3f);
    EXPECT_NEAR(local.y, 40, 1e-3f);
    // This is exactly the top-right corner, so the upper edges count as inside; the next point
    // misses the left edge by one pixel.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {740, 1060}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {539, 1000}, nullptr));
    rt->GetTransform().SetLocalScale({2, 2, 1});
    // Doubling the scale around the pivot stretches the area to x 540..940 and y 960..1160. The
    // point lies outside the unscaled rectangle, so the hit test has to take the scale into
    // account.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {900, 1100}, nullptr));
}

} // namespace
