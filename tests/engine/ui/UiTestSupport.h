/*
 * Gives UI tests an event system, a canvas and short helpers that create elements and feed pointer
 * input by hand. Input goes from Pointer or Tap into the event system, which calls the handlers on
 * the components it hits; the probes then append "name event" lines to a journal. Because several
 * probes can share one journal, a test can check the order of events across objects. SetUp must
 * have run before any helper is used.
 */
#pragma once
// Builders for small UI trees and a component that records the pointer events it hears.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace nauro::test {

class PointerProbe : public engine::Component,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IPointerClickHandler,
                     public engine::ui::IPointerExitHandler,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
    NAURO_TYPE(PointerProbe, engine::Component)
public:
    // Not owned; the vector has to outlive the component. While it is null, events are dropped
    // silently.
    std::vector<std::string>* journal = nullptr;
    // Keeps the press position the event system reported, and is updated on a press only, so it
    // survives the drag and release that follow.
    engine::Vector2 lastPressPosition{0.0f};

    void OnPointerDown(engine::ui::PointerEventData& d) override {
        lastPressPosition = d.pressPosition;
        Note("down");
    }
    void OnPointerUp(engine::ui::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::ui::PointerEventData&) override { Note("click"); }
    void OnPointerExit(engine::ui::PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(engine::ui::PointerEventData&) override { Note("begin-drag"); }
    void OnDrag(engine::ui::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::ui::PointerEventData&) override { Note("end-drag"); }

private:
    void Note(const std::string& what) {
        // The object's name comes first, so a probe on an object called "Box" writes "Box down".
        if (journal) journal->push_back(GetName() + " " + what);
    }
};

// Hears presses only (no drags), as a plain control does.
class PressProbe : public engine::Component,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IPointerExitHandler {
    NAURO_TYPE(PressProbe, engine::Component)
public:
    // Has to be set before the first pointer event reaches this component: the handlers use it
    // without a null check.
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(engine::ui::PointerEventData&) override { journal->push_back(GetName() + " down"); }
    void OnPointerUp(engine::ui::PointerEventData&) override { journal->push_back(GetName() + " up"); }
    void OnPointerExit(engine::ui::PointerEventData&) override { journal->push_back(GetName() + " exit"); }
};

// Counts calls made by name from content callback lists.
class ClickCounter : public engine::Component {
    NAURO_TYPE(ClickCounter, engine::Component)
public:
    int clicks = 0;
    // Holds the argument of the latest CountBy call; Count leaves it alone. A test can thus tell
    // whether an argument came through from content.
    int lastArgument = 0;
    void Count() { ++clicks; }
    void CountBy(int n) {
        clicks += n;
        lastArgument = n;
    }
    // Registers both methods under their text names, which is how a callback list in content can
    // find them. A renamed method needs its string here, and in the content, changed as well.
    static void Describe(engine::TypeBuilder<ClickCounter>& t) {
        t.Method("Count", &ClickCounter::Count).Method("CountBy", &ClickCounter::CountBy);
    }
};

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the objects below are created in the environment it
        // prepares.
        EngineTest::SetUp();
        eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
    }

    engine::ui::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* go = engine::GameObject::Create(name);
        // The RectTransform is there before the Canvas, and tests read it from the same object to
        // measure the screen area.
        go->AddComponent<engine::ui::RectTransform>();
        auto* c = go->AddComponent<engine::ui::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A centred element of `size` pixels at `position` (relative to the parent's centre).
    template <class T = engine::ui::Image>
    T* Make(const std::string& name, engine::Component& parent, engine::Vector2 position, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, &parent.GetTransform());
        // Added before T on purpose: a graphic that finds no RectTransform creates its own.
        // Anchors and pivot keep their defaults, which is what makes the position relative to the
        // parent's centre.
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return go->AddComponent<T>();
    }

    PointerProbe* Probe(engine::Component& c) {
        auto* p = c.GetGameObject().AddComponent<PointerProbe>();
        // All probes made here write to the fixture's single journal, so their lines appear in the
        // order in which the events were delivered.
        p->journal = &journal;
        return p;
    }

    // Handles one pointer at once, without waiting for a frame. The delta is passed on as given
    // and not worked out from earlier positions, so a drag has to supply both. Different ids stand
    // for different fingers.
    void Pointer(engine::TouchPhase phase, engine::Vector2 position, engine::Vector2 delta = {0, 0}, int id = 0) {
        const engine::ui::PointerInput in{id, position, delta, phase};
        eventSystem->ProcessPointers({&in, 1});
    }
    // Press and release are two separate calls at the same point, so the press is fully handled
    // before the release and no movement can turn the tap into a drag.
    void Tap(engine::Vector2 position) {
        Pointer(engine::TouchPhase::Began, position);
        Pointer(engine::TouchPhase::Ended, position);
    }

    engine::ui::EventSystem* eventSystem = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    std::vector<std::string> journal;
    // The screen centre (the default screen is 1080 x 1920).
    const engine::Vector2 centre{540.0f, 960.0f};
};

} // namespace nauro::test
