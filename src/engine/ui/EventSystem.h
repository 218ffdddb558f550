#pragma once
// Turns pointers (fingers on the screen) into pointer down, up, click, enter, exit, begin-drag, drag and
// end-drag on the top-most raycast target under them, and keeps the currently selected object. The current
// event system reads this frame's touches from engine::Input in its Update; ProcessPointers is the same
// step for a pointer list given directly.
//
// Top-most: overlay canvases above camera and world ones, then the higher sorting order, then the graphic
// drawn later (deeper in the hierarchy, later among siblings), then the nearer.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/InputSource.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// One pointer's state this frame, as the input reports it.
struct PointerInput {
    int pointerId = 0;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class EventSystem : public Component {
    NAURO_TYPE(EventSystem, Component)
public:
    // Pixels a pointer must travel from its press before a drag begins.
    int pixelDragThreshold = 10;

    static void Describe(TypeBuilder<EventSystem>& t) {
        t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    }

    // The event system that handles input: the last one enabled (null when none is).
    static EventSystem* GetCurrent();

    GameObject* GetCurrentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* selected) { _selected = selected; }

    // One frame of pointers: presses, then moves and drags, then releases.
    void ProcessPointers(std::span<const PointerInput> pointers);
    // Every raycast target under a screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
    // Whether the pointer (a finger id; -1 for any) is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // A pointer that is down, or null.
    const PointerEventData* GetPointer(int pointerId) const;

    ~EventSystem() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;
    };

    Pointer& GetOrCreate(int pointerId);
    void Remove(int pointerId);
    void Press(Pointer& p, GameObject* target);
    void Release(Pointer& p, GameObject* target, bool canceled);
    void Drag(Pointer& p);
    void EnterExit(Pointer& p, GameObject* target);

    Ref<GameObject> _selected;
    std::vector<std::unique_ptr<Pointer>> _pointers;
    std::vector<PointerInput> _frameInput;
    // Set when the system is switched off; the pointers are dropped before the next frame's input (not at
    // once, as a handler may switch it off in the middle of delivering an event).
    bool _dropPointers = false;
};

} // namespace engine::ui
