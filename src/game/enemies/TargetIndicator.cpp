/*
 * Points an arrow on the UI at a world object that is off screen. Awake builds the arrow under a
 * shared container, with an optional icon inside it; each Update then places the arrow, turns it
 * and sets the inner icon upright, in that order. Placement projects the target, clamps it to the
 * screen border and may pin it to the left or right side. Unless preventFadeAnim is set, the arrow
 * fades in and out, and two flags carry the fade from frame to frame: _onFadeOutAnim while it runs
 * and _wasFadingOut from its end until the next placement.
 */
#include "game/enemies/TargetIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"

using engine::ui::Image;
using engine::ui::RectTransform;

namespace {
// Slack, in screen units, for telling a clamped coordinate from an unclamped one despite float
// rounding.
constexpr float kPositionTolerance = 1e-3f;
}

void TargetIndicator::Describe(engine::TypeBuilder<TargetIndicator>& t) {
    t.Field("m_targetIconOnScreen", &TargetIndicator::m_targetIconOnScreen)
        .Field("m_iconInsideArrow", &TargetIndicator::m_iconInsideArrow)
        .Field("preventFadeAnim", &TargetIndicator::preventFadeAnim)
        .Field("m_edgeBuffer", &TargetIndicator::m_edgeBuffer)
        .Field("m_targetIconScale", &TargetIndicator::m_targetIconScale)
        .Field("m_iconInsideScale", &TargetIndicator::m_iconInsideScale)
        .Field("m_iconInsidePositionOffset", &TargetIndicator::m_iconInsidePositionOffset)
        .Field("rotationOffset", &TargetIndicator::rotationOffset)
        .Field("arrowColor", &TargetIndicator::arrowColor)
        .Field("useLeftRightIndicatorOnly", &TargetIndicator::useLeftRightIndicatorOnly)
        .Field("useOnlyLaterals", &TargetIndicator::useOnlyLaterals)
        .Field("lateralsDimension", &TargetIndicator::lateralsDimension)
        .Field("changeDirectionDirThreshold", &TargetIndicator::changeDirectionDirThreshold)
        .Field("offscreenThresholdAdd", &TargetIndicator::offscreenThresholdAdd)
        .Field("ShowDebugLines", &TargetIndicator::ShowDebugLines);
}

TargetIndicator::TargetIndicator() = default;
TargetIndicator::~TargetIndicator() = default;

// Null until Awake has built the arrow.
GameObject* TargetIndicator::ArrowObject() const { return m_icon ? &m_icon->GetGameObject() : nullptr; }

void TargetIndicator::Awake() {
    mainCamera = engine::Camera::Main();
    _targetIndicatorsContainer = engine::FindObjectOfType<TargetIndicatorsUIContainer>(true);
    if (!_targetIndicatorsContainer)
        Debug::LogError(
            "TargetIndicatorsUIContainer component missing on a UI Panel Obj! Add one to a child on Canvas.");
    // The container must be looked up before this call, which parents the arrow to it, and the
    // arrow must exist before the inner icon, its child. Without a container the arrow is still
    // made, but with no parent.
    InstantiateArrowIcon();
    InstantiateIconInsideArrow();
    // Replaces the transparent colour the arrow was created with; the far-off position below keeps
    // it out of the picture until it is first placed.
    if (m_iconImage) m_iconImage->SetColor(arrowColor);
    if (m_icon) m_icon->GetTransform().SetPosition(Vector3(-10000.0f, -10000.0f, 0.0f));
}

void TargetIndicator::InstantiateArrowIcon() {
    GameObject* go = GameObject::Create(GetGameObject().name + ": Arrow Icon");
    m_icon = go->AddComponent<RectTransform>();
    if (_targetIndicatorsContainer) go->GetTransform().SetParent(&_targetIndicatorsContainer->GetTransform(), false);
    go->GetTransform().SetAsLastSibling();
    go->GetTransform().SetLocalScale(m_targetIconScale);
    m_iconImage = go->AddComponent<Image>();
    m_iconImage->SetSprite(m_targetIconOnScreen);
    m_iconImage->raycastTarget = false;
    if (preventFadeAnim)
        m_iconImage->SetEnabled(false);
    else
        m_iconImage->SetColor(Color(arrowColor.r, arrowColor.g, arrowColor.b, 0.0f));
}

void TargetIndicator::InstantiateIconInsideArrow() {
    GameObject* go = GameObject::Create(GetGameObject().name + ": icon inside");
    m_iconInside = go->AddComponent<RectTransform>();
    if (m_icon) go->GetTransform().SetParent(&m_icon->GetTransform(), false);
    m_iconInside->SetAnchoredPosition(m_iconInsidePositionOffset);
    go->GetTransform().SetLocalScale(m_iconInsideScale);
    m_iconInsideImage = go->AddComponent<Image>();
    m_iconInsideImage->raycastTarget = false;
    if (preventFadeAnim)
        m_iconInsideImage->SetEnabled(false);
    else
        m_iconInsideImage->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    // Comes last because it needs the image, and because its own enabled state replaces the one
    // set above.
    SetIconInsideSprite(m_iconInsideArrow);
}

void TargetIndicator::SetVisibility(bool value) {
    _isVisible = value;
    if (m_iconImage) m_iconImage->SetEnabled(value);
    if (m_iconInsideImage && !m_iconInsideImage->GetSprite().empty()) m_iconInsideImage->SetEnabled(value);
}

// An empty name only disables the image, which keeps its previous sprite; m_isShowingIcon is what
// records that no icon is wanted.
void TargetIndicator::SetIconInsideSprite(const std::string& sprite) {
    if (m_iconInsideImage) {
        m_iconInsideImage->SetEnabled(!sprite.empty());
        if (!sprite.empty()) m_iconInsideImage->SetSprite(sprite);
    }
    m_isShowingIcon = !sprite.empty();
}

// Scales a vector so that its largest positive component becomes 1, the far border in viewport
// units: (0.5, 2, 0) becomes (0.25, 1, 0).
Vector3 TargetIndicator::Vector3Maximize(const Vector3& vector) {
    const float largest = std::max({0.0f, vector.x, vector.y, vector.z});
    // With nothing positive the division is undefined (0/0 gives NaN): the clamp to the border does the job.
    return largest > 0.0f ? vector / largest : vector;
}

void TargetIndicator::OnEnable() { SetVisibility(true); }

void TargetIndicator::OnDisable() { SetVisibility(false); }

void TargetIndicator::OnDestroy() {
    // The arrow hangs under the container, not under this object, so it has to be destroyed by
    // hand; the inner icon goes with it as its child.
    if (GameObject* arrow = ArrowObject()) engine::Destroy(arrow);
}

void TargetIndicator::Update() {
    if (ShowDebugLines) DrawDebugLines();
    // Order matters: the rotation is worked out from the arrow's new position, and the inner icon
    // is straightened after its parent has turned.
    UpdateTargetIconPosition();
    UpdateTargetIconRotation();
    UpdateIconInsideArrow();
}

void TargetIndicator::UpdateIconInsideArrow() {
    // Sets the world rotation to identity, cancelling the turn inherited from the arrow.
    if (m_iconInside) m_iconInside->GetTransform().SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

// No development view draws lines here: nothing to draw into.
void TargetIndicator::DrawDebugLines() {}

// Both images share one colour, so the inner icon takes on the arrow's tint and alpha.
void TargetIndicator::SetImagesColor(const Color& color) {
    if (m_iconImage) m_iconImage->SetColor(color);
    if (m_iconInsideImage) m_iconInsideImage->SetColor(color);
}

void TargetIndicator::UpdateTargetIconPosition() {
    if (!m_icon || !m_iconImage) return;
    const float dt = Time::deltaTime;
    // The arrow keeps its content colour through the fades (only its alpha changes).
    const Color transparent(arrowColor.r, arrowColor.g, arrowColor.b, 0.0f);
    if ((_onFadeOutAnim || !_isVisible) && !preventFadeAnim) {
        // Each frame closes a share of the remaining gap: at a share of 0.1 alpha goes 1, 0.9,
        // 0.81. Such steps only approach zero, so the minimum alpha below decides when the fade is
        // over.
        const Color c = engine::Lerp(m_iconImage->GetColor(), transparent, dt * _FADE_OUT_SPEED);
        SetImagesColor(c);
        if (c.a < _FADE_OUT_MIN_ALPHA) {
            SetImagesColor(transparent);
            _onFadeOutAnim = false;
            _wasFadingOut = true;
        }
        // No placement during a fade: the arrow vanishes where it stood instead of sliding along
        // with the target.
        return;
    }
    if (!mainCamera) mainCamera = engine::Camera::Main();
    if (!mainCamera) return;

    Vector3 v = mainCamera->WorldToViewportPoint(GetTransform().GetPosition());
    // Behind the camera (or in its plane) the projection comes out mirrored: mirror it back onto the border.
    if (v.z <= 0.0f) v = Vector3Maximize(Vector3(1.0f - v.x, 1.0f - v.y, 0.0f));
    const Vector3 s = mainCamera->ViewportToScreenPoint(v);
    const float w = static_cast<float>(Screen::width);
    const float h = static_cast<float>(Screen::height);
    const float margin = m_edgeBuffer + offscreenThresholdAdd;
    float x = Mathf::Clamp(s.x, -margin, w + margin);
    float y = Mathf::Clamp(s.y, -margin, h + margin);
    // The target is off screen if clamping moved it. With a margin of 30 and a width of 1920, an x
    // of 1940 still counts as on screen, while 2000 is clamped to 1950 and counts as off.
    const bool offscreen =
        s.z <= 0.0f || std::abs(x - s.x) > kPositionTolerance || std::abs(y - s.y) > kPositionTolerance;
    const bool hasSprite = !m_iconImage->GetSprite().empty();

    // Without fades the images are simply switched on or off each frame, and the position is still
    // updated while they are hidden.
    if (preventFadeAnim) {
        m_iconImage->SetEnabled(hasSprite && offscreen && _isVisible);
        if (m_iconInsideImage)
            m_iconInsideImage->SetEnabled(hasSprite && offscreen && _isVisible &&
                                          !m_iconInsideImage->GetSprite().empty() && m_isShowingIcon);
    } else {
        if (!hasSprite || !offscreen || !_isVisible) {
            // Only requests the fade; the block at the top carries it out from the next frame.
            _onFadeOutAnim = true;
            return;
        }
        SetImagesColor(engine::Lerp(m_iconImage->GetColor(), arrowColor, dt * _FADE_OUT_SPEED));
    }

    // The third argument is a copy of the clamped x, taken before the call overwrites x through
    // its reference. A false result leaves the arrow where it is for this frame.
    if (!ApplyLateralModes(x, y, x, offscreen)) return;
    m_icon->GetTransform().SetPosition(Vector3(x, y, std::isnan(s.z) ? 0.0f : s.z));
    _wasFadingOut = false;
}

// Pins the arrow to a side for the two lateral modes and leaves x and y alone when both are off.
// It returns false when the arrow must fade out before it may change sides.
bool TargetIndicator::ApplyLateralModes(float& x, float& y, float clampedX, bool offscreen) {
    if (!useLeftRightIndicatorOnly && !useOnlyLaterals) return true;
    const float w = static_cast<float>(Screen::width);
    const bool right = x > w * 0.5f;
    const bool wantsSideChange = offscreen && right != _wasFacingRight;
    const auto edge = [&](bool onRight) { return onRight ? w - m_edgeBuffer : m_edgeBuffer; };
    if (!wantsSideChange) {
        x = edge(right);
        _wasFacingRight = right;
    } else {
        const Transform& camera = mainCamera->GetTransform();
        const Vector3 toTarget = engine::Normalized(GetTransform().GetPosition() - camera.GetPosition());
        const float d = glm::dot(camera.GetForward(), toTarget);
        // d is the cosine of the angle between the view direction and the target. A threshold of
        // 0.1 gives d <= -0.9, a cone of roughly 26 degrees around straight behind.
        if (d <= changeDirectionDirThreshold - 1.0f) {
            // Passing behind the player: the arrow stays on its side.
            x = edge(_wasFacingRight);
        } else {
            // The new side is stored before the fade starts, so once the fade is over the sides
            // agree and the arrow is placed at the new edge. If it has just faded out, it switches
            // at once.
            _wasFacingRight = right;
            if (!_wasFadingOut) {
                _onFadeOutAnim = true;
                return false;
            }
            x = useLeftRightIndicatorOnly || !right ? edge(right) : clampedX;
        }
    }
    const int halfHeight = Screen::height / 2;
    if (useLeftRightIndicatorOnly) {
        y = static_cast<float>(halfHeight);
    } else {
        const float h = static_cast<float>(halfHeight);
        // lateralsDimension is a percentage of half the screen height: at height 1080 a value of
        // 50 gives l = 270 and keeps y between 270 and 810.
        const float l = lateralsDimension * h / 100.0f;
        y = Mathf::Clamp(y, h - l, h + l);
    }
    return true;
}

void TargetIndicator::UpdateTargetIconRotation() {
    if (!m_icon) return;
    Transform& arrow = m_icon->GetTransform();
    float angle = 0.0f;
    if (useLeftRightIndicatorOnly) {
        // The side is read from the arrow's local x, so it depends on where the parent's origin
        // lies; exactly 0 counts as right.
        angle = arrow.GetLocalPosition().x < 0.0f ? -90.0f : 90.0f;
    } else {
        const Vector3 centre(static_cast<float>(Screen::width / 2), static_cast<float>(Screen::height / 2), 0.0f);
        Vector3 toCentre = centre - arrow.GetPosition();
        // Drops the depth stored in the arrow's position, so that the angle is measured in the
        // screen plane alone. An arrow midway up the right edge gets 90, the same as the fixed
        // value above.
        toCentre.z = 0.0f;
        angle = engine::SignedAngle(Vector3(0.0f, 1.0f, 0.0f), toCentre, Vector3(0.0f, 0.0f, 1.0f));
    }
    arrow.SetLocalEulerAngles(Vector3(0.0f, 0.0f, angle) + rotationOffset);
}
