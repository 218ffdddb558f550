/*
 * Feeds taps, touches and drags to an event system and checks who hears of them and in what order.
 * Buttons and probes write to one journal of strings; Clicks picks out the onClick entries, while
 * the drag tests compare the whole list. The route under test is: find the graphics under the
 * finger, take the top-most, pass the event to it or to a parent that handles it, and withhold the
 * click if the press was lost on the way.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
using nauro::test::ClickCounter;

namespace {

class EventSystemTest : public nauro::test::UiTest {
protected:
    Button* MakeButton(const std::string& name, Component& parent, Vector2 position = {0, 0},
                       Vector2 size = {200, 100}) {
        Image* image = Make(name, parent, position, size);
        auto* button = image->GetGameObject().AddComponent<Button>();
        button->onClick.AddListener([this, name] { journal.push_back(name + " onClick"); });
        return button;
    }
    // Keeps the journal's order. A probe's "Pad click" does not end in onClick and is left out.
    std::vector<std::string> Clicks() const {
        std::vector<std::string> out;
        for (const auto& j : journal)
            if (j.ends_with("onClick")) out.push_back(j);
        return out;
    }
};

TEST_F(EventSystemTest, ATapOnAButtonCallsItsListOnce) {
    Button* button = MakeButton("Play", *canvas);
    auto* counter = GameObject::Create("Counter")->AddComponent<ClickCounter>();
    button->onClick.entries.push_back({counter, "Count", {}});
    // Count adds 1 and CountBy adds its argument, 1 + 5 = 6; the listener added by MakeButton runs
    // beside these named calls.
    button->onClick.entries.push_back({counter, "CountBy", 5});
    Tap(centre);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Play onClick"});
    EXPECT_EQ(counter->clicks, 6);
    EXPECT_EQ(counter->lastArgument, 5);
    EXPECT_EQ(eventSystem->GetCurrentSelectedGameObject(), &button->GetGameObject());
    // A tap beside it reaches nothing and clears the selection.
    Tap({10, 10});
    EXPECT_EQ(counter->clicks, 6);
    EXPECT_EQ(eventSystem->GetCurrentSelectedGameObject(), nullptr);
}

// The top-most raycast target under the finger takes the tap.
TEST_F(EventSystemTest, TheTopMostRaycastTargetWins) {
    struct Case {
        const char* name;
        int lowerOrder, upperOrder; // sorting orders of the canvases holding "Lower" and "Upper"
        bool sameCanvas;            // both on one canvas: the later sibling is drawn on top
        const char* expected;
    };
    const Case cases[] = {
        {"later sibling", 0, 0, true, "Upper onClick"},
        {"higher sorting order", 0, 5, false, "Upper onClick"},
        {"higher order beats hierarchy order", 5, 0, false, "Lower onClick"},
    };
    for (const Case& c : cases) {
        journal.clear();
        Canvas* lowerCanvas = c.sameCanvas ? canvas : MakeCanvas("LowerCanvas", c.lowerOrder);
        Canvas* upperCanvas = c.sameCanvas ? canvas : MakeCanvas("UpperCanvas", c.upperOrder);
        Button* lower = MakeButton("Lower", *lowerCanvas);
        // Two widths of 200 shifted by 50 overlap from -50 to 100 around the centre, so the tap
        // lies inside both buttons.
        Button* upper = MakeButton("Upper", *upperCanvas, {50, 0});
        Tap(centre);
        EXPECT_EQ(Clicks(), std::vector<std::string>{c.expected}) << c.name;
        // The fixture's canvas outlives the case, so buttons left on it would take part in the
        // next tap.
        DestroyImmediate(&lower->GetGameObject());
        DestroyImmediate(&upper->GetGameObject());
        if (!c.sameCanvas) {
            DestroyImmediate(&lowerCanvas->GetGameObject());
            DestroyImmediate(&upperCanvas->GetGameObject());
        }
    }
}

TEST_F(EventSystemTest, AChildDrawnOverItsButtonStillPressesIt) {
    Button* button = MakeButton("Play", *canvas);
    // The label does not handle clicks itself, so the press goes up to its parent, the button.
    Make<Text>("Label", *button, {0, 0}, {100, 40});
    Tap(centre);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Play onClick"});
    const auto hits = eventSystem->RaycastAll(centre);
    ASSERT_EQ(hits.size(), 2u); // the label, then the button's image
    EXPECT_EQ(hits[0].gameObject->name, "Label");
}

TEST_F(EventSystemTest, TapsPassThroughWhatDoesNotBlockRaycasts) {
    Button* below = MakeButton("Below", *canvas);
    // A later sibling with nothing to click: lying on top is enough to stop the tap.
    Image* cover = Make("Cover", *canvas, {0, 0}, {1080, 1920});
    auto* group = cover->GetGameObject().AddComponent<CanvasGroup>();

    Tap(centre);
    EXPECT_TRUE(Clicks().empty()) << "a blocking cover takes the tap";

    group->blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Below onClick"});

    journal.clear();
    // Blocking is switched back on so that raycastTarget alone lets the tap through.
    group->blocksRaycasts = true;
    cover->raycastTarget = false;
    Tap(centre);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Below onClick"});

    // A group on the button itself lets the tap through it as well.
    journal.clear();
    below->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(centre);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(EventSystemTest, NonInteractableControlsTakeTheTapButDoNothing) {
    Button* button = MakeButton("Play", *canvas);
    button->SetInteractable(false);
    Tap(centre);
    EXPECT_TRUE(Clicks().empty());
    button->SetInteractable(true);
    auto* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    // A group on the canvas reaches the button below it, though the button's own flag is true
    // again.
    group->interactable = false;
    Tap(centre);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_FALSE(button->IsInteractable());
    group->interactable = true;
    Tap(centre);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Play onClick"});
}

TEST_F(EventSystemTest, HiddenCanvasesAndObjectsAreNotHit) {
    MakeButton("Play", *canvas);
    canvas->SetEnabled(false);
    Tap(centre);
    // Enabled again, so that the second tap tests the inactive object alone.
    canvas->SetEnabled(true);
    canvas->GetGameObject().SetActive(false);
    Tap(centre);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, PressDragAndReleaseEvents) {
    Image* pad = Make("Pad", *canvas, {0, 0}, {400, 400});
    Probe(*pad);
    Pointer(TouchPhase::Began, centre);
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(0));
    // 5 pixels stay under the drag threshold and journal nothing. At 30 the drag starts, giving
    // begin-drag and the first drag from one move; 60 gives the second.
    Pointer(TouchPhase::Moved, centre + Vector2(5, 0), {5, 0});
    Pointer(TouchPhase::Moved, centre + Vector2(30, 0), {25, 0});
    Pointer(TouchPhase::Moved, centre + Vector2(60, 0), {30, 0});
    Pointer(TouchPhase::Ended, centre + Vector2(60, 0));
    // The drag handler took the press too, so the click still counts.
    const std::vector<std::string> expected = {"Pad down", "Pad begin-drag", "Pad drag",     "Pad drag",
                                               "Pad up",   "Pad click",      "Pad end-drag", "Pad exit"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(pad->GetGameObject().GetComponent<nauro::test::PointerProbe>()->lastPressPosition, centre);
}

TEST_F(EventSystemTest, DraggingOffAButtonCancelsItsClick) {
    Button* button = MakeButton("Play", *canvas);
    button->GetGameObject().AddComponent<nauro::test::PressProbe>()->journal = &journal;
    // The drag handler sits on a panel under the button (a scroll view, say).
    Image* panel = Make("Panel", *canvas, {0, 0}, {1080, 1920});
    // As a child the button lies above the panel, which as a later sibling would otherwise cover
    // it.
    button->GetTransform().SetParent(&panel->GetTransform(), false);
    Probe(*panel);
    Pointer(TouchPhase::Began, centre);
    // 40 is past the drag threshold but still inside the button, whose edge is 50 away, so the
    // click is lost to the drag and not to leaving. The panel owns the drag and the button the
    // press, so the button is released early: its up comes between begin-drag and the first drag.
    Pointer(TouchPhase::Moved, centre + Vector2(0, 40), {0, 40});
    Pointer(TouchPhase::Ended, centre + Vector2(0, 40));
    const std::vector<std::string> expected = {"Play down",      "Panel begin-drag", "Play up",   "Panel drag",
                                               "Panel end-drag", "Play exit",        "Panel exit"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EventSystemTest, MovingOffATargetExitsIt) {
    Image* a = Make("A", *canvas, {-200, 0}, {200, 200});
    Image* b = Make("B", *canvas, {200, 0}, {200, 200});
    Probe(*a);
    Probe(*b);
    // Too high for the 400-pixel move to become a drag, so what follows comes from leaving the
    // target.
    eventSystem->pixelDragThreshold = 10000;
    Pointer(TouchPhase::Began, centre + Vector2(-200, 0));
    Pointer(TouchPhase::Moved, centre + Vector2(200, 0), {400, 0});
    Pointer(TouchPhase::Ended, centre + Vector2(200, 0));
    // Released over another object: no click anywhere.
    const std::vector<std::string> expected = {"A down", "A exit", "A up", "B exit"};
    // The up goes to A, where the press began, though the finger is over B by then.
    EXPECT_EQ(journal, expected);
}

TEST_F(EventSystemTest, ACancelledTouchIsNoTap) {
    MakeButton("Play", *canvas);
    Pointer(TouchPhase::Began, centre);
    // A cancel closes the press on the same spot where an Ended phase would have clicked.
    Pointer(TouchPhase::Canceled, centre);
    EXPECT_TRUE(Clicks().empty());
}

TEST_F(EventSystemTest, TwoFingersAreTrackedApart) {
    MakeButton("Left", *canvas, {-300, 0});
    MakeButton("Right", *canvas, {300, 0});
    const PointerInput down[] = {{0, centre + Vector2(-300, 0), {0, 0}, TouchPhase::Began},
                                 {1, centre + Vector2(300, 0), {0, 0}, TouchPhase::Began}};
    // Both fingers go down in one call. Lifting finger 1 clicks its button and drops its pointer,
    // while finger 0 keeps its press until its own release.
    eventSystem->ProcessPointers(down);
    Pointer(TouchPhase::Ended, centre + Vector2(300, 0), {0, 0}, 1);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Right onClick"});
    ASSERT_NE(eventSystem->GetPointer(0), nullptr);
    EXPECT_EQ(eventSystem->GetPointer(1), nullptr);
    Pointer(TouchPhase::Ended, centre + Vector2(-300, 0), {0, 0}, 0);
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Right onClick", "Left onClick"}));
}

TEST_F(EventSystemTest, TouchesFromTheInputModuleReachTheButtons) {
    MakeButton("Play", *canvas);
    // Nothing is handed to the event system directly here: stepping frames makes it pick up the
    // scripted touch from Input.
    Input::Scripted().Tap(centre, 2);
    StepFrames(4);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Play onClick"});
}

TEST_F(EventSystemTest, TheLastEnabledEventSystemIsCurrent) {
    EXPECT_EQ(EventSystem::GetCurrent(), eventSystem);
    auto* second = GameObject::Create("Second")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::GetCurrent(), second);
    // Disabling the newest system hands the role back to the earlier one.
    second->SetEnabled(false);
    EXPECT_EQ(EventSystem::GetCurrent(), eventSystem);
    DestroyImmediate(&eventSystem->GetGameObject());
    // The second system still exists but is disabled, so none is current.
    EXPECT_EQ(EventSystem::GetCurrent(), nullptr);
}

} // namespace
