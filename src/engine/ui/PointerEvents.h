#pragma once
// What the event system tells UI components about a pointer (a finger on the screen), and the handler
// interfaces a component implements to hear it. Handlers run on active, enabled components only.
#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic;

// The top-most thing under a pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    const Camera* eventCamera = nullptr; // null for overlay canvases
    int sortingOrder = 0;
    int depth = 0;         // draw order: higher is drawn later, on top
    float distance = 0.0f; // from the camera, for camera and world canvases
    Vector2 screenPosition{0.0f};
    Vector3 worldPosition{0.0f};
    bool IsValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    // Where and through which camera the press happened.
    Vector2 pressPosition{0.0f};
    const Camera* pressEventCamera = nullptr;
    const Camera* enterEventCamera = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object that took the press (down handler, else click handler), the object hit at the press, the
    // drag handler, and the object the pointer is over.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f; // unscaled seconds of the press

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

} // namespace engine::ui
