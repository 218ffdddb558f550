/*
 * Turns touches into pointer events on GameObjects. Each frame the current system copies the
 * touches and passes them to ProcessPointers, which raycasts each one and takes the front hit as
 * its target. Press, EnterExit, Drag and Release then call the handlers and keep the state between
 * frames in one Pointer per finger, created on first sight and removed when the touch ends.
 * Handlers are game code and may destroy objects or disable the system, so objects are held as
 * Refs and looked up again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {
// The enabled event systems of this engine, oldest first; the newest is current.
class EventSystems : public EngineSystem {
public:
    std::vector<Ref<EventSystem>> enabled;
};

EventSystems& Registry() { return Engine::Current().GetSystem<EventSystems>(); }

// Finds the nearest object that is an ancestor of both, counting the objects themselves. Null when
// either is null or they sit in separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = &a->GetTransform(); ta; ta = ta->GetParent())
        for (Transform* tb = &b->GetTransform(); tb; tb = tb->GetParent())
            if (ta == tb) return &ta->GetGameObject();
    return nullptr;
}
} // namespace

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::GetCurrent() {
    if (!Engine::HasCurrent()) return nullptr;
    auto& list = Registry().enabled;
    // Only dead entries at the back are dropped, which is enough to reach the newest living
    // system.
    while (!list.empty() && !list.back())
        list.pop_back();
    return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::OnEnable() { Registry().enabled.emplace_back(this); }

// The pointers are flagged instead of cleared, because a handler may disable the system while
// ProcessPointers still holds a reference to one of them.
void EventSystem::OnDisable() {
    auto& list = Registry().enabled;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<EventSystem>& r) { return !r || r == this; }),
               list.end());
    // Pointers that were down are forgotten; their handlers hear nothing more.
    _dropPointers = true;
}

void EventSystem::Update() {
    if (GetCurrent() != this) return;
    _frameInput.clear();
    for (const Touch& t : Input::Touches())
        _frameInput.push_back(PointerInput{t.fingerId, t.position, t.deltaPosition, t.phase});
    if (!_frameInput.empty()) ProcessPointers(_frameInput);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<RaycastResult> results;
    detail::RaycastCanvases(screenPoint, results);
    return results;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    for (const auto& p : _pointers)
        if (p->data.pointerId == pointerId) return &p->data;
    return nullptr;
}

// A negative id asks about any pointer.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& p : _pointers)
        if ((pointerId < 0 || p->data.pointerId == pointerId) && p->data.pointerEnter) return true;
    return false;
}

EventSystem::Pointer& EventSystem::GetOrCreate(int pointerId) {
    for (auto& p : _pointers)
        if (p->data.pointerId == pointerId) return *p;
    // Each Pointer has its own allocation, so references to it survive growth of the list.
    auto p = std::make_unique<Pointer>();
    p->data.pointerId = pointerId;
    _pointers.push_back(std::move(p));
    return *_pointers.back();
}

void EventSystem::Remove(int pointerId) {
    _pointers.erase(std::remove_if(_pointers.begin(), _pointers.end(),
                                   [pointerId](const auto& p) { return p->data.pointerId == pointerId; }),
                    _pointers.end());
}

void EventSystem::ProcessPointers(std::span<const PointerInput> pointers) {
    if (_dropPointers) {
        _pointers.clear();
        _dropPointers = false;
    }
    // Handlers run for one pointer may destroy or disable this system, so both are checked before
    // the next pointer is handled.
    const Ref<EventSystem> self(this);
    for (const PointerInput& in : pointers) {
        if (!self || !IsActiveAndEnabled()) return;
        Pointer& p = GetOrCreate(in.pointerId);
        PointerEventData& d = p.data;
        d.position = in.position;
        // A new touch has no earlier position to measure from.
        d.delta = in.phase == TouchPhase::Began ? Vector2(0.0f) : in.delta;
        const std::vector<RaycastResult> hits = RaycastAll(in.position);
        d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        GameObject* target = d.pointerCurrentRaycast.gameObject.Get();

        if (in.phase == TouchPhase::Began) Press(p, target);
        // The pointer is removed after its release, so a later touch with the same id starts with
        // fresh state. The continue matters, as p is gone by then.
        if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Canceled) {
            Release(p, target, in.phase == TouchPhase::Canceled);
            Remove(in.pointerId);
            continue;
        }
        EnterExit(p, target);
        Drag(p);
    }
}

void EventSystem::Press(Pointer& p, GameObject* target) {
    PointerEventData& d = p.data;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.pressEventCamera = d.pointerCurrentRaycast.eventCamera;
    d.clickCount = 1;
    d.clickTime = Time::unscaledTime;

    // Pressing anything but the selected control (or nothing) clears the selection.
    if (detail::GetEventHandler<Selectable>(target) != _selected.Get()) _selected.Reset();

    // A finger arriving is also a pointer entering.
    EnterExit(p, target);

    // The object that handled the press may be an ancestor of the one hit. Without a down handler
    // the click handler stands in, so an object that only listens for clicks can still be clicked.
    GameObject* pressed =
        detail::ExecuteHierarchy<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed) pressed = detail::GetEventHandler<IPointerClickHandler>(target);
    d.pointerPress = pressed;
    d.rawPointerPress = target;
    // Chosen once at the press, so the drag stays with this object even when the finger moves over
    // others.
    d.pointerDrag = detail::GetEventHandler<IDragHandler>(target);
}

// Handlers hear the release first, then the click, then the end of the drag, and last the exits.
// The press and drag fields are cleared only after the first three, so those handlers can still
// read them.
void EventSystem::Release(Pointer& p, GameObject* target, bool canceled) {
    PointerEventData& d = p.data;
    GameObject* pressed = d.pointerPress.Get();
    detail::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // A click is a release over the object that took the press; a cancelled touch is no tap.
    GameObject* clickHandler = detail::GetEventHandler<IPointerClickHandler>(target);
    // The up handler may have destroyed the pressed object, hence the liveness test.
    if (!canceled && pressed && IsAlive(pressed) && pressed == clickHandler && d.eligibleForClick)
        detail::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (GameObject* dragged = d.pointerDrag.Get(); dragged && d.dragging)
        detail::Execute<IEndDragHandler>(dragged, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    // The finger left the screen: it is over nothing now.
    EnterExit(p, nullptr);
}

// Sends exits from the old target upwards and enters from the new one upwards, both stopping below
// their common ancestor. Moving from A to B under one panel, A hears an exit and B an enter, while
// the panel hears nothing.
void EventSystem::EnterExit(Pointer& p, GameObject* target) {
    PointerEventData& d = p.data;
    GameObject* entered = d.pointerEnter.Get();
    // With nothing on one side there is no shared ancestor to stop at, so every object still in
    // the hovered list gets its exit. This also covers an old target that was destroyed.
    if (!target || !entered) {
        const auto hovered = std::move(p.hovered);
        p.hovered.clear();
        d.pointerEnter.Reset();
        for (const Ref<GameObject>& h : hovered)
            detail::Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        if (!target) return;
        entered = nullptr;
    }
    if (entered == target) return;
    GameObject* common = CommonRoot(entered, target);
    if (entered) {
        for (Transform* t = &entered->GetTransform(); t && &t->GetGameObject() != common; t = t->GetParent()) {
            GameObject* go = &t->GetGameObject();
            p.hovered.erase(std::remove(p.hovered.begin(), p.hovered.end(), Ref<GameObject>(go)), p.hovered.end());
            detail::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        }
    }
    d.pointerEnter = target;
    d.enterEventCamera = d.pointerCurrentRaycast.eventCamera;
    // With no old target common is null, so the walk enters every ancestor up to the root.
    for (Transform* t = &target->GetTransform(); t && &t->GetGameObject() != common; t = t->GetParent()) {
        GameObject* go = &t->GetGameObject();
        p.hovered.emplace_back(go);
        detail::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
    }
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    if (!d.IsPointerMoving() || !d.pointerDrag) return;
    if (!d.dragging) {
        // The distance is measured from the press point, not per frame, so slow movement adds up.
        // With a threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
        const bool far = glm::length(d.position - d.pressPosition) >= static_cast<float>(pixelDragThreshold);
        if (d.useDragThreshold && !far) return;
        // The begin handler runs before dragging is set, and once per drag.
        detail::Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // Dragging away from a pressed control cancels its press: it hears the release, and no click follows.
    if (GameObject* pressed = d.pointerPress.Get(); pressed != d.pointerDrag.Get()) {
        detail::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    detail::Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

} // namespace engine::ui
