#pragma once
// The on-screen tap hint over a point of a world object: an icon on the HUD, with its own show and hide
// animation, kept every frame at the screen point of this object's position. The chess and tower puzzles move
// it to what the player must tap.
#include "engine/anim/Animator.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "game/Prelude.h"

class TargetIndicatorsUIContainer;

class InteractibleButtonHelper : public engine::Component {
    NAURO_TYPE(InteractibleButtonHelper, engine::Component)
public:
    // World units from this object's position to the point the icon marks.
    Vector3 offset{0.0f};
    // The icon (a HUD object) with its animator underneath.
    Ref<GameObject> iconContainer;
    bool scaleButtonWithProximity = false;
    // Upward shift of the icon, in screen units, by the distance to the camera.
    engine::AnimationCurve scaleButtonWithProximityCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    // How far the icon is pushed sideways for its distance from the screen centre (x and y both move it along x).
    Vector2 distanceFromScreenCenterCompensationMultiplier{0.0f};

    static void Describe(engine::TypeBuilder<InteractibleButtonHelper>& t);

    void Show();
    void Hide();
    bool IsVisible() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Hooks for subclasses; nothing here.
    virtual void OnEnableHook() {}
    virtual void OnDisableHook() {}

private:
    void SetVisibility(bool enabled);
    void UpdatePosition();

    static constexpr const char* _IS_VISIBLE_PARAM = "IsVisible";

    Ref<engine::Camera> _mainCam;
    Ref<TargetIndicatorsUIContainer> _targetIndicatorsContainer;
    Ref<engine::Animator> _animator;
    Vector3 _initScale{0.0f};
};
