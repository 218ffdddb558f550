#pragma once
// Scripts that wire their object to the engine once: physics pushes, root motion, material and particle set-up,
// and the main camera as a look-at source.
#include "game/Prelude.h"

namespace engine {
class Animator;
class Rigidbody;
} // namespace engine

// Pushes its rigid body along a direction given in a chosen transform's axes (by default its own).
class ManualPhysicsOperations : public engine::Component {
    NAURO_TYPE(ManualPhysicsOperations, engine::Component)
public:
    Vector3 localDirection{0.0f};
    Ref<Transform> customTransform;

    static void Describe(engine::TypeBuilder<ManualPhysicsOperations>& t);

    // At once: an impulse of force and of torque along localDirection x force; the routine then ends a frame later.
    Routine AddPhysicsBackImpulse(float force);
    void SetPlayerAsCustomTransform();

protected:
    void Awake() override;

private:
    Ref<engine::Rigidbody> _rb;
};

// Hands the animator's root motion to another transform: its rotation and its position change.
class RootMotionApply : public engine::Component {
    NAURO_TYPE(RootMotionApply, engine::Component)
public:
    Ref<Transform> target;

    static void Describe(engine::TypeBuilder<RootMotionApply>& t);
    void OnAnimatorMove() override;

protected:
    void Awake() override;

private:
    Ref<engine::Animator> _animator;
};

// Sets a float on the shared material of its renderer once, at creation (every object using it sees the value).
class ForceMaterialPropertyStartup : public engine::Component {
    NAURO_TYPE(ForceMaterialPropertyStartup, engine::Component)
public:
    std::string propertyName;
    float propertyValue = 0.0f;

    static void Describe(engine::TypeBuilder<ForceMaterialPropertyStartup>& t);

protected:
    void Awake() override;
};

// Makes the UI particle on its object draw its particles as billboards, at creation.
class ForceUIParticlesBillboard : public engine::Component {
    NAURO_TYPE(ForceUIParticlesBillboard, engine::Component)
protected:
    void Awake() override;
};

// Points source 0 of the look-at constraint on its object at the main camera (weight 0) and switches it on.
class AssignMainCamToLookConstraint : public engine::Component {
    NAURO_TYPE(AssignMainCamToLookConstraint, engine::Component)
protected:
    void Awake() override;
};
