/*
 * Keeps a HUD icon over a world object by projecting the object's position to the screen on every
 * update. Awake finds the camera and the animator and moves the icon under the shared indicator
 * container; Update then writes the icon's position and, if asked, its scale. Show and Hide touch
 * only an animator flag, so positioning goes on while the icon is hidden.
 */
#include "game/ui/InteractibleButtonHelper.h"

#include "game/enemies/TargetIndicatorsUIContainer.h"

void InteractibleButtonHelper::Describe(engine::TypeBuilder<InteractibleButtonHelper>& t) {
    t.Field("offset", &InteractibleButtonHelper::offset)
        .Field("iconContainer", &InteractibleButtonHelper::iconContainer)
        .Field("scaleButtonWithProximity", &InteractibleButtonHelper::scaleButtonWithProximity)
        .Field("scaleButtonWithProximityCurve", &InteractibleButtonHelper::scaleButtonWithProximityCurve)
        .Field("distanceFromScreenCenterCompensationMultiplier",
               &InteractibleButtonHelper::distanceFromScreenCenterCompensationMultiplier);
    t.Method("Show", &InteractibleButtonHelper::Show).Method("Hide", &InteractibleButtonHelper::Hide);
}

void InteractibleButtonHelper::Awake() {
    _mainCam = engine::Camera::Main();
    // Looked up before the icon changes parent: an animator under the icon could not be found
    // among this object's children afterwards.
    _animator = GetComponentInChildren<engine::Animator>(true);
    _targetIndicatorsContainer = engine::FindObjectOfType<TargetIndicatorsUIContainer>(true);
    if (!_targetIndicatorsContainer) {
        Debug::LogError(
            "TargetIndicatorsUIContainer component missing on a UI Panel Obj! Add one to a child on Canvas.");
        return;
    }
    if (!iconContainer) return;
    iconContainer->GetTransform().SetParent(&_targetIndicatorsContainer->GetTransform(), true);
    // Read after the move, because a local scale is relative to the parent and the scaling in
    // UpdatePosition works from this value.
    _initScale = iconContainer->GetTransform().GetLocalScale();
}

void InteractibleButtonHelper::OnEnable() { OnEnableHook(); }

void InteractibleButtonHelper::OnDisable() { OnDisableHook(); }

void InteractibleButtonHelper::Update() { UpdatePosition(); }

void InteractibleButtonHelper::UpdatePosition() {
    // Retried on each update while there is no camera, so one that appears after Awake is picked
    // up.
    if (!_mainCam) _mainCam = engine::Camera::Main();
    if (!iconContainer || !_mainCam) return;
    const Transform& camera = _mainCam->GetTransform();
    const Vector3 here = GetTransform().GetPosition();
    Transform& icon = iconContainer->GetTransform();
    // Beside or behind the camera the icon is parked off-screen, and stays there: the compensation terms would
    // bring a parked icon back onto the screen.
    if (glm::dot(here - camera.GetPosition(), camera.GetForward()) <= 0.0f) {
        icon.SetPosition(Vector3(-9999.0f, -9999.0f, 0.0f));
        return;
    }
    const Vector3 s = _mainCam->WorldToScreenPoint(here + offset);
    const Vector2& m = distanceFromScreenCenterCompensationMultiplier;
    const float w = static_cast<float>(Screen::width);
    const float h = static_cast<float>(Screen::height);
    // On a 1000 by 500 screen with multipliers (0.1, 0.2), a point at (700, 300) lands at x = 700
    // + 200 * 0.1 + 50 * 0.2 = 730. Its y is unchanged here, and with zero multipliers so is x.
    Vector3 position(s.x + (s.x - w * 0.5f) * m.x + (s.y - h * 0.5f) * m.y, s.y, s.z);
    if (scaleButtonWithProximity) {
        // Scale goes as one over distance from the starting scale: 4 units away gives a quarter,
        // half a unit gives double.
        const float d = glm::length(here - camera.GetPosition());
        // At the camera's own place the icon keeps its scale rather than growing without bound.
        if (d > 1e-4f) icon.SetLocalScale(_initScale * (1.0f / d));
        position.y += scaleButtonWithProximityCurve.Evaluate(d);
    }
    icon.SetPosition(position);
}

void InteractibleButtonHelper::Show() { SetVisibility(true); }

void InteractibleButtonHelper::Hide() { SetVisibility(false); }

// The visible state lives in the animator alone, which is why IsVisible reads it back and answers
// false without one.
void InteractibleButtonHelper::SetVisibility(bool enabled) {
    if (_animator) _animator->SetBool(_IS_VISIBLE_PARAM, enabled);
}

bool InteractibleButtonHelper::IsVisible() const { return _animator && _animator->GetBool(_IS_VISIBLE_PARAM); }
