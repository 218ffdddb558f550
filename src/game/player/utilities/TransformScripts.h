#pragma once
// Small scripts that pose their object each frame: fixed or random rotations, spins, fixed world scale and
// height, followers of a target or of the player, and a detach on request.
#include "game/Prelude.h"

// Detaches its object to the scene root when asked ("Unparent").
class UnparentOnCall : public engine::Component {
    NAURO_TYPE(UnparentOnCall, engine::Component)
public:
    static void Describe(engine::TypeBuilder<UnparentOnCall>& t) { t.Method("Unparent", &UnparentOnCall::Unparent); }
    void Unparent();
};

// A random world rotation (each angle 0..360) before the first frame.
class RandomRotation : public engine::Component {
    NAURO_TYPE(RandomRotation, engine::Component)
protected:
    void Start() override;
};

// Spins about the local vertical: rotationSpeed degrees per second plus one degree per frame.
class RotateAround : public engine::Component {
    NAURO_TYPE(RotateAround, engine::Component)
public:
    float rotationSpeed = 20.0f;
    float offset = 0.0f; // degrees added at each activation
    static void Describe(engine::TypeBuilder<RotateAround>& t);

protected:
    void OnEnable() override;
    void Update() override;
};

// Turns towards a target by a spherical blend of speed x frame time per frame.
class SmoothLookAt : public engine::Component {
    NAURO_TYPE(SmoothLookAt, engine::Component)
public:
    Ref<Transform> target;
    float speed = 5.0f;
    bool invertRotation = false; // face away from the target
    bool useLateUpdate = false;
    static void Describe(engine::TypeBuilder<SmoothLookAt>& t);

protected:
    void Update() override;
    void LateUpdate() override;

private:
    void Turn();
};

// Keeps the same world scale under a scaled parent: local scale = FixeScale / the parent's local scale.
class FixedScale : public engine::Component {
    NAURO_TYPE(FixedScale, engine::Component)
public:
    float FixeScale = 1.0f;
    Ref<GameObject> parent;
    static void Describe(engine::TypeBuilder<FixedScale>& t);

protected:
    void Update() override;
};

// Closes the gap to a target by clamp01(frame time x moveSpeed) each frame.
class FollowTarget : public engine::Component {
    NAURO_TYPE(FollowTarget, engine::Component)
public:
    Ref<Transform> target;
    float moveSpeed = 1.0f;
    static void Describe(engine::TypeBuilder<FollowTarget>& t);

protected:
    void Update() override;
};

// Holds a fixed world rotation: the angles rotationOffset + (0, 1, 0).
class ForceTransformRotation : public engine::Component {
    NAURO_TYPE(ForceTransformRotation, engine::Component)
public:
    Vector3 rotationOffset{0.0f};
    static void Describe(engine::TypeBuilder<ForceTransformRotation>& t);

protected:
    void Update() override;
};

// Pins the object's world height (late in the frame) unless suppressed.
class ForceYPosition : public engine::Component {
    NAURO_TYPE(ForceYPosition, engine::Component)
public:
    float _worldYPos = 0.001f;
    bool _supress = false;
    static void Describe(engine::TypeBuilder<ForceYPosition>& t);

protected:
    void LateUpdate() override;
};

// A shadow projector that keeps a fixed world rotation whatever its parent does.
class ARShadowProjector : public engine::Component {
    NAURO_TYPE(ARShadowProjector, engine::Component)
public:
    Vector3 forcedWorldRotation{0.0f};
    bool useLateUpdate = false;
    static void Describe(engine::TypeBuilder<ARShadowProjector>& t);

protected:
    void Update() override;
    void LateUpdate() override;
};

// Stays at a point in the player's local axes, facing the player (or copying its rotation at zero offset).
class PlayerFollow : public engine::Component {
    NAURO_TYPE(PlayerFollow, engine::Component)
public:
    bool lockHeight = false;   // keep the height the object had at creation
    bool forceWorldUp = false; // keep only the heading
    Vector3 offset{0.0f};
    static void Describe(engine::TypeBuilder<PlayerFollow>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    Ref<Transform> _playerTransform;
    Vector3 _initPos{0.0f};
    Ref<Transform> _thisTransform;
};
