/*
 * Builds small panels on the test canvas and checks, in screen pixels, where layout groups put
 * their children and how a scroll view moves its content. Elements come from the UiTest helpers; a
 * layout pass is then forced, called on the group itself or left to a stepped frame, and the
 * corners are read back. The scroll cases share one fixture whose list is 800 pixels taller than
 * its view, so each expected offset lies between 0 and 800. Drags go through the event system,
 * while coasting needs frames to pass.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public nauro::test::UiTest {
protected:
    // Bottom-left and top-right of an element, in pixels.
    static std::pair<Vector2, Vector2> Box(Component& c) {
        // Corners run clockwise from the bottom left, so 0 and 2 are the two opposite ones that
        // define the box. The element must have a RectTransform, since the result is used
        // unchecked.
        const auto corners = c.GetGameObject().GetComponent<RectTransform>()->GetWorldCorners();
        return {Vector2(corners[0]), Vector2(corners[2])};
    }
};

void ExpectBox(const std::pair<Vector2, Vector2>& box, Vector2 min, Vector2 max, const char* what) {
    EXPECT_NEAR(box.first.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(box.first.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(box.second.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(box.second.y, max.y, 1e-3f) << what;
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTop) {
    // A 400 x 600 panel centred on the screen: x 340..740, y 660..1260.
    Image* panel = Make("Panel", *canvas, {0, 0}, {400, 600});
    auto* group = panel->GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. With the panel above, the inside spans x 350..720 and
    // y 700..1230.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    group->childControlWidth = true;
    Image* a = Make("A", *panel, {0, 0}, {100, 50});
    Image* b = Make("B", *panel, {0, 0}, {100, 80});
    Image* hidden = Make("Hidden", *panel, {0, 0}, {100, 80});
    // An inactive child must take no room. Were it counted, B would sit 85 pixels higher (80 plus
    // the spacing) in the bottom-aligned check below.
    hidden->GetGameObject().SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*panel->GetGameObject().GetComponent<RectTransform>());
    ExpectBox(Box(*a), {350, 1180}, {720, 1230}, "first, under the top padding, as wide as the inside");
    // A ends at y 1180; 5 of spacing puts B's top at 1175, and its height of 80 puts the bottom at
    // 1095.
    ExpectBox(Box(*b), {350, 1095}, {720, 1175}, "second, after the spacing");

    group->childAlignment = TextAnchor::LowerCenter;
    group->childControlWidth = false;
    // The first pass stretched B to the inside width of 370. With width control off the group
    // keeps whatever width it finds, so the original size has to be put back.
    b->GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({100, 80});
    group->UpdateLayout();
    // B is last, so it rests on the bottom padding at 660 + 40 = 700. The inside is centred on x
    // 535, which gives 485..585 for a width of 100.
    ExpectBox(Box(*b), {485, 700}, {585, 780}, "bottom-aligned, centred across");
}

TEST_F(LayoutTest, HorizontalGroupSharesTheRowWhenExpanding) {
    Image* bar = Make("Bar", *canvas, {0, 0}, {600, 100});
    auto* group = bar->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->spacing = 10;
    Image* a = Make("A", *bar, {0, 0}, {100, 20});
    Image* b = Make("B", *bar, {0, 0}, {140, 20});
    StepFrames(1); // groups lay out in LateUpdate
    // 600 - 10 spacing - 240 used = 350 spare, 175 each.
    ExpectBox(Box(*a), {240, 910}, {515, 1010}, "first slot");
    // B starts after A's 275 pixels and the gap, at 240 + 275 + 10 = 525, and is 140 + 175 = 315
    // wide. Both children also grow from 20 to the full height of 100, because the group controls
    // height.
    ExpectBox(Box(*b), {525, 910}, {840, 1010}, "second slot");
}

class ScrollRectTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // A 400 x 400 view (x 340..740, y 760..1160) over a 400 x 1200 list, top-aligned.
        view = Make("View", *canvas, {0, 0}, {400, 400});
        list = Make("List", *view, {0, 0}, {400, 1200})->GetGameObject().GetComponent<RectTransform>();
        // Make leaves the list centred in the view. Anchors and pivot move to the top edge so that
        // position y 0 means the tops meet and a growing y scrolls towards the end of the list.
        list->SetAnchorMin({0.5f, 1});
        list->SetAnchorMax({0.5f, 1});
        list->SetPivot({0.5f, 1});
        list->SetAnchoredPosition({0, 0});
        scroll = view->GetGameObject().AddComponent<ScrollRect>();
        scroll->content = list;
        scroll->horizontal = false;
        scroll->movementType = MovementType::Clamped;
    }
    Image* view = nullptr;
    RectTransform* list = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    // The hidden length is 1200 - 400 = 800, and y = (1 - position) * 800: 1 gives 0, 0.5 gives
    // 400 and 0 gives 800.
    EXPECT_NEAR(list->GetAnchoredPosition().y, 800.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(list->GetAnchoredPosition().y, 400.0f, 1e-3f);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.5f, 1e-4f);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAlongItsAxisAndStopsAtTheEnds) {
    const Vector2 start(540, 900);
    Pointer(TouchPhase::Began, start);
    Pointer(TouchPhase::Moved, start + Vector2(50, 100), {50, 100});
    EXPECT_NEAR(list->GetAnchoredPosition().x, 0.0f, 1e-3f) << "horizontal scrolling is off";
    // The threshold is measured from the press, but the content follows the finger from where the drag began.
    EXPECT_NEAR(list->GetAnchoredPosition().y, 0.0f, 1e-3f);
    // The drag began at +100, so a finger at +300 has pulled the content by 200, not 300.
    Pointer(TouchPhase::Moved, start + Vector2(50, 300), {0, 200});
    EXPECT_NEAR(list->GetAnchoredPosition().y, 200.0f, 1e-3f);
    // Unclamped, this would put the content at 200 + 1700 = 1900; the end of the list stops it at
    // 800.
    Pointer(TouchPhase::Moved, start + Vector2(50, 2000), {0, 1700});
    EXPECT_NEAR(list->GetAnchoredPosition().y, 800.0f, 1e-3f) << "clamped at the bottom end";
    Pointer(TouchPhase::Ended, start + Vector2(50, 2000));
    EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(ScrollRectTest, ReleasedContentCoastsAndSlowsDown) {
    // Starting halfway leaves 400 pixels of travel ahead, so the first frame can show movement
    // without touching an end.
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetVelocity({0, 600});
    StepFrames(1);
    const float first = list->GetAnchoredPosition().y - 400.0f;
    EXPECT_GT(first, 0.0f);
    StepFrames(30);
    const float later = scroll->GetVelocity().y;
    EXPECT_LT(later, 600.0f);
    EXPECT_GT(later, 0.0f);
    StepFrames(600);
    // The speed has to reach exactly zero rather than shrink for ever, and the content may not
    // have run past its end on the way.
    EXPECT_FLOAT_EQ(scroll->GetVelocity().y, 0.0f);
    EXPECT_LE(list->GetAnchoredPosition().y, 800.0f + 1e-3f);
}

} // namespace
