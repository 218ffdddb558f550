#pragma once
// The proximity blur on the AR camera: a sphere trigger around the camera whose reach the puzzles widen while
// they stand in front of the player and restore when they go.
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/ImageEffects.h"
#include "game/Prelude.h"

class BlurActivator : public engine::Component {
    NAURO_TYPE(BlurActivator, engine::Component)
public:
    int maxBlurValue = 10;
    int maxDownsampleValue = 4;
    // Metres.
    float distanceToActivate = 0.5f;
    float triggerRadius = 0.5f;
    float minDistanceToActivate = 0.5f;
    bool showLogs = false;

    static void Describe(engine::TypeBuilder<BlurActivator>& t);

    // All three distances and the trigger's radius become `value` metres.
    void SetDistanceValues(float value);
    // Back to the distances the activator had when created.
    void ResetToInitialValues();

    // The object being approached, if any.
    const Transform* CollidedTransform() const { return _collidedTransform.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    Routine EnableTriggerNextFrame();
    void DisableBlur();

    Ref<engine::SphereCollider> _colliderTrigger;
    Ref<engine::BlurEffect> _blurEffect;
    Ref<Transform> _collidedTransform;
    float _initDistanceToActivate = 0.5f;
    float _initTriggerRadius = 0.5f;
    float _initMinDistanceToActivate = 0.5f;
};
