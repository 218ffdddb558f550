/*
 * Converts points between the world, the 0..1 viewport and pixels, builds the matching matrices
 * and culling planes, and keeps a record of hand-made renders. GetPixelRect is the base: the
 * aspect ratio comes from it, HalfExtents turns the aspect and lens settings into a view size, and
 * the conversions, the orthographic projection and the frustum use that size. A change to either
 * helper therefore moves picking, projection and culling together. Enabling and disabling only
 * register the camera with RenderSystem, which also supplies the main camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {

Camera* Camera::Main() { return RenderSystem::Get().MainCamera(); }

void Camera::OnEnable() { RenderSystem::Get().Register(*this); }
void Camera::OnDisable() { RenderSystem::Get().Unregister(*this); }

// Clamps the two edges, not the width and height, so a rect that sticks out is cut rather than
// shifted. On an 800x600 target, rect (0.5, 0, 1, 1) has its right edge cut from 1.5 to 1 and
// gives (400, 0, 400, 600).
Rect Camera::GetPixelRect() const {
    const RenderTexture* target = targetTexture.Get();
    const float w = static_cast<float>(target ? target->GetWidth() : Screen::width);
    const float h = static_cast<float>(target ? target->GetHeight() : Screen::height);
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

// Stores fractions of the current target, so the pixel area scales if the target changes size
// later. Pixels (200, 0, 400, 600) on 800x600 become (0.25, 0, 0.5, 1). Values beyond the target
// are stored as given and cut when GetPixelRect reads them.
void Camera::SetPixelRect(const Rect& pixels) {
    const RenderTexture* target = targetTexture.Get();
    const float w = static_cast<float>(target ? target->GetWidth() : Screen::width);
    const float h = static_cast<float>(target ? target->GetHeight() : Screen::height);
    rect = Rect(pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h);
}

int Camera::GetPixelWidth() const { return static_cast<int>(std::lround(GetPixelRect().width)); }
int Camera::GetPixelHeight() const { return static_cast<int>(std::lround(GetPixelRect().height)); }

float Camera::GetAspect() const {
    const Rect r = GetPixelRect();
    // An area without height has no ratio; 1 avoids dividing by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

namespace {
// Half the view's extent at one unit in front (perspective) or in world units (orthographic).
Vector2 HalfExtents(const Camera& c) {
    // fieldOfView spans the whole vertical angle, hence the half: 60 degrees gives tan(30°), about
    // 0.577 up and down per unit of depth.
    const float halfH = c.orthographic ? c.orthographicSize : std::tan(glm::radians(c.fieldOfView) * 0.5f);
    return Vector2(halfH * c.GetAspect(), halfH);
}
} // namespace

// Subtracts the position before undoing the rotation, the reverse of how ViewportToWorldPoint
// builds a point. With a 90 degree view, aspect 1 and a camera-space point (1, 0, 2), half is 1
// and scale 0.5, so x is 0.5 + 0.5 * 1 * 0.5 = 0.75. At depth 0 in perspective the scale is 0,
// which yields the viewport centre instead of an infinity.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = GetTransform();
    const Vector3 local = glm::inverse(t.GetRotation()) * (world - t.GetPosition());
    const Vector2 half = HalfExtents(*this);
    // Dividing by a negative depth mirrors points behind the camera, as a projection does.
    const float scale = orthographic ? 1.0f : (local.z != 0.0f ? 1.0f / local.z : 0.0f);
    return Vector3(0.5f + 0.5f * local.x * scale / half.x, 0.5f + 0.5f * local.y * scale / half.y, local.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = GetPixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = GetPixelRect();
    // An axis without pixels gives 0 instead of a division by zero.
    return Vector3(r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Undoes WorldToViewportPoint: x 0.75 at z 2 in a 90 degree square view returns to (1.5 - 1) * 1 *
// 2 = 1. In perspective z must not be 0 for this to hold, since there every x and y collapses onto
// the camera's position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform& t = GetTransform();
    const Vector2 half = HalfExtents(*this);
    const float scale = orthographic ? 1.0f : v.z;
    const Vector3 local((v.x * 2.0f - 1.0f) * half.x * scale, (v.y * 2.0f - 1.0f) * half.y * scale, v.z);
    return t.GetPosition() + t.GetRotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Orthographic rays are parallel, so they share the forward direction; perspective rays fan out
// from the camera through the near-plane point. That needs a nonzero nearClipPlane, or origin and
// position coincide and the direction has no length.
Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Vector3 origin = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
    if (orthographic) return Ray(origin, GetTransform().GetForward());
    return Ray(origin, origin - GetTransform().GetPosition());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

// Uses position and rotation only, leaving the transform's scale out, which keeps it in step with
// WorldToViewportPoint.
Matrix4x4 Camera::GetWorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const Matrix4x4 world = glm::translate(Matrix4x4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    return glm::inverse(world);
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    if (orthographic) {
        const Vector2 half = HalfExtents(*this);
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), GetAspect(), nearClipPlane, farClipPlane);
}

Frustum Camera::GetFrustum() const {
    const Transform& t = GetTransform();
    const Quaternion rot = t.GetRotation();
    const Vector3 pos = t.GetPosition();
    const Vector2 half = HalfExtents(*this);
    // In camera space first: near, far, then the four sides.
    Frustum f;
    // Each side plane passes through the camera, so its offset is 0 and its limit grows with
    // depth: the left one is x + half.x * z >= 0. These normals are not unit length, so the
    // result's sign is meaningful but not its distance.
    f.planes = {Vector4(0, 0, 1, -nearClipPlane), Vector4(0, 0, -1, farClipPlane), Vector4(1, 0, half.x, 0),
                Vector4(-1, 0, half.x, 0),        Vector4(0, 1, half.y, 0),        Vector4(0, -1, half.y, 0)};
    if (orthographic) {
        // Orthographic sides do not widen with depth, so the half extent moves from the normal's z
        // to the offset.
        f.planes[2] = Vector4(1, 0, 0, half.x);
        f.planes[3] = Vector4(-1, 0, 0, half.x);
        f.planes[4] = Vector4(0, 1, 0, half.y);
        f.planes[5] = Vector4(0, -1, 0, half.y);
    }
    for (Vector4& p : f.planes) {
        const Vector3 n = rot * Vector3(p);
        // Rewrites n·(p - pos) + w as n·p + (w - n·pos). For an unrotated camera at z 10 with near
        // 0.3, the near offset becomes -0.3 - 10 = -10.3, placing the plane at world z 10.3.
        p = Vector4(n, p.w - glm::dot(n, pos));
    }
    return f;
}

// Tests the box corner furthest along each normal, which extents·|n| reaches without visiting all
// eight. Touching counts as inside. A box outside near an edge of the volume can still pass,
// because no single plane rejects it.
bool Frustum::Intersects(const Bounds& bounds) const {
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        if (glm::dot(n, bounds.center) + p.w + glm::dot(bounds.extents, glm::abs(n)) < 0.0f) return false;
    }
    return true;
}

// Leaves the render count, last frame and replacement passes alone, as they describe this camera's
// own history.
void Camera::CopyFrom(const Camera& other) {
    fieldOfView = other.fieldOfView;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    cullingMask = other.cullingMask;
    clearFlags = other.clearFlags;
    backgroundColor = other.backgroundColor;
    depth = other.depth;
    rect = other.rect;
    targetTexture = other.targetTexture;
}

void Camera::RecordRender() {
    ++_renderCount;
    _lastRenderFrame = Time::frameCount;
}

void Camera::RenderWithShader(Shader* shader, std::string_view replacementTag) {
    // Only the passes of the current frame are kept, so a camera rendered by hand every frame stays bounded.
    if (_lastRenderFrame != Time::frameCount) _replacementPasses.clear();
    const Ref<Camera> self(this);
    EventPreRender.Raise(*this);
    // A handler may destroy this camera; the Ref then reads null and no member may be touched.
    if (!self) return;
    // cullingMask is read after the event, so a handler's change to it reaches the recorded pass.
    _replacementPasses.push_back({shader, std::string(replacementTag), cullingMask});
    RecordRender();
}

void Camera::Render() {
    const Ref<Camera> self(this);
    EventPreRender.Raise(*this);
    if (self) RecordRender();
}

} // namespace engine
