#pragma once
// The root of a UI tree: how it is shown (over the screen, in front of a camera, or in the world) and its
// sorting order among other canvases. A canvas nested in another takes the root's render mode and, unless
// it overrides sorting, the parent's sorting order.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
    NAURO_TYPE(Canvas, Component)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 100.0f;
    // The camera of a screen-space-camera canvas (which it fills at planeDistance in front of it), and the
    // event camera of a world-space one (the main camera when not set).
    Ref<Camera> worldCamera;

    static void Describe(TypeBuilder<Canvas>& t);

    bool IsRootCanvas() const;
    Canvas& GetRootCanvas();
    const Canvas& GetRootCanvas() const;
    RenderMode GetEffectiveRenderMode() const { return GetRootCanvas().renderMode; }
    // The order that decides which canvas is drawn, and hit, on top: higher is nearer.
    int GetEffectiveSortingOrder() const;
    // The camera pointer events on this canvas are projected with; null for overlay canvases (pixels).
    const Camera* GetEventCamera() const;
    // The camera a screen-space-camera root is placed in front of; null when it is shown as an overlay.
    const Camera* GetPlacementCamera() const;

protected:
    void Awake() override;
};

} // namespace engine::ui
