#pragma once
// A camera: projections between the world, the viewport (0..1, origin bottom-left) and the screen (pixels,
// origin bottom-left, y up) over engine::Screen or its target texture. No pixels are drawn for the 3D world:
// rendering records that it happened. The main camera is the first enabled camera tagged "MainCamera".
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Rect.h"

namespace engine {

class RenderTexture;
class Shader;

// A view volume as six planes (normal, offset), inside where dot(normal, p) + offset >= 0.
struct Frustum {
    std::array<Vector4, 6> planes{};
    // Whether a world box is inside or crosses the volume.
    bool Intersects(const Bounds& bounds) const;
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
    NAURO_TYPE(Camera, Component)
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height, world units
    int cullingMask = LayerMask::Everything;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    float depth = 0.0f;                // cameras render in increasing depth
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport part the camera draws into
    Ref<RenderTexture> targetTexture;  // null: the screen

    static void Describe(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("cullingMask", &Camera::cullingMask)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("depth", &Camera::depth)
            .Field("rect", &Camera::rect);
    }

    // Raised for each camera just before it renders (the render pass and Render()).
    static inline Event<Camera&> EventPreRender;

    // The enabled camera tagged "MainCamera" (cached), or null.
    static Camera* Main();

    // The camera's part of the screen (or target texture), in pixels.
    Rect GetPixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int GetPixelWidth() const;
    int GetPixelHeight() const;
    float GetAspect() const;

    // World point to viewport (x, y in 0..1; z: world units in front of the camera, negative behind it).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // World point to screen pixels (z as above).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // Viewport or screen point, z world units in front of the camera, to the world.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The ray from the near plane through the point (z ignored).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    Matrix4x4 GetWorldToCameraMatrix() const;
    // Left-handed projection to clip space (z in -1..1).
    Matrix4x4 GetProjectionMatrix() const;
    // The view volume in world space; CanSee tests a box against it (the culling mask is not consulted).
    Frustum GetFrustum() const;
    bool CanSee(const Bounds& bounds) const { return GetFrustum().Intersects(bounds); }

    // Copies every setting of another camera (not its object or transform).
    void CopyFrom(const Camera& other);
    // Renders once by hand (into the target texture when set): records it and raises EventPreRender.
    void Render();
    // Renders once by hand with every object drawn by `shader` in place of its own, matched by the shader tag
    // `replacementTag`. No pixels are drawn for the 3D world, so this records the pass (shader, tag, culling mask).
    void RenderWithShader(Shader* shader, std::string_view replacementTag);
    struct ReplacementPass {
        const Shader* shader = nullptr;
        std::string tag;
        int cullingMask = 0;
    };
    const std::vector<ReplacementPass>& ReplacementPasses() const { return _replacementPasses; }
    int GetRenderCount() const { return _renderCount; }
    int64_t GetLastRenderFrame() const { return _lastRenderFrame; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    void RecordRender();

    std::vector<ReplacementPass> _replacementPasses; // since the last frame's render pass
    int _renderCount = 0;
    int64_t _lastRenderFrame = -1;
};

} // namespace engine
