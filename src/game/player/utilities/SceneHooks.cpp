/*
 * Holds small components that share no state and each adjust one engine part. The physics push and
 * the root motion work when their registered methods are called, while the material, particle and
 * constraint helpers do their job once in Awake. Those three log a message and change nothing when
 * what they need is absent.
 */
#include "game/player/utilities/SceneHooks.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RigConstraints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIParticle.h"
#include "game/enemies/LogText.h"
#include "game/framework/GameManager.h"

void ManualPhysicsOperations::Describe(engine::TypeBuilder<ManualPhysicsOperations>& t) {
    t.Field("localDirection", &ManualPhysicsOperations::localDirection)
        .Field("customTransform", &ManualPhysicsOperations::customTransform);
    t.Method("AddPhysicsBackImpulse", &ManualPhysicsOperations::AddPhysicsBackImpulse)
        .Method("SetPlayerAsCustomTransform", &ManualPhysicsOperations::SetPlayerAsCustomTransform);
}

void ManualPhysicsOperations::Awake() {
    // Without an assigned transform, the push direction is read in the object's own axes.
    if (!customTransform) customTransform = &GetTransform();
    _rb = GetComponent<engine::Rigidbody>();
}

Routine ManualPhysicsOperations::AddPhysicsBackImpulse(float force) {
    Debug::Log("IMPULSE! " + ToLogText(force));
    // Tested again because customTransform is open to change after Awake.
    const Transform& axes = customTransform ? *customTransform : GetTransform();
    // Turns the local direction into world space and scales it: (0, 0, -1) with force 3 and
    // unrotated axes gives (0, 0, -3). The same vector serves as push and as torque, so the body
    // also spins about the line it is pushed along.
    const Vector3 v = axes.TransformDirection(localDirection) * force;
    if (_rb) {
        _rb->AddForce(v, engine::ForceMode::Impulse);
        _rb->AddTorque(v, engine::ForceMode::Impulse);
    } else {
        Debug::LogError("ManualPhysicsOperations on '" + GetName() + "' has no Rigidbody to push: add one.");
    }
    // The push is already applied at this point. The wait is what makes this function a coroutine,
    // as its Routine return type requires.
    co_await NextFrame();
}

void ManualPhysicsOperations::SetPlayerAsCustomTransform() {
    const GameManager* game = GameManager::Instance();
    // With no game manager or player, the previous axes stay in use.
    if (game && game->player) customTransform = &game->player->GetTransform();
}

void RootMotionApply::Describe(engine::TypeBuilder<RootMotionApply>& t) {
    t.Field("target", &RootMotionApply::target);
    // Registered by name so the animator leaves the root motion to this component.
    t.Method("OnAnimatorMove", &RootMotionApply::OnAnimatorMove);
}

void RootMotionApply::Awake() { _animator = GetComponent<engine::Animator>(); }

void RootMotionApply::OnAnimatorMove() {
    if (!IsEnabled() || !target || !_animator) return;
    // Rotation is taken over as an absolute value while position gets just this frame's movement,
    // so the target walks on from wherever it was placed but faces as the animator's root does.
    target->SetRotation(_animator->GetRootRotation());
    target->SetPosition(target->GetPosition() + _animator->GetDeltaPosition());
}

void ForceMaterialPropertyStartup::Describe(engine::TypeBuilder<ForceMaterialPropertyStartup>& t) {
    t.Field("propertyName", &ForceMaterialPropertyStartup::propertyName)
        .Field("propertyValue", &ForceMaterialPropertyStartup::propertyValue);
}

void ForceMaterialPropertyStartup::Awake() {
    const engine::Renderer* renderer = GetComponent<engine::Renderer>();
    // This is the shared material, so the value set below also shows on other renderers that use
    // it.
    engine::Material* material = renderer ? renderer->GetSharedMaterial() : nullptr;
    if (!material) {
        Debug::LogWarning("ForceMaterialPropertyStartup on '" + GetName() + "' has no renderer material; '" +
                          propertyName + "' is not set.");
        return;
    }
    material->SetFloat(propertyName, propertyValue);
}

void ForceUIParticlesBillboard::Awake() {
    auto* particle = GetComponent<engine::ui::UIParticle>();
    if (!particle) {
        Debug::LogError("ForceUIParticlesBillboard on '" + GetName() +
                        "' needs a UIParticle on its object; nothing is changed.");
        return;
    }
    particle->renderMode = engine::ui::UIParticleRenderMode::Billboard;
}

void AssignMainCamToLookConstraint::Awake() {
    auto* constraint = GetComponent<engine::LookAtConstraint>();
    // Looked up once; the constraint keeps this camera even if another becomes the main one later.
    const engine::Camera* camera = engine::Camera::Main();
    if (!constraint || !camera) {
        Debug::LogError("AssignMainCamToLookConstraint on '" + GetName() +
                        "' needs a LookAtConstraint on its object and a main camera in the scene.");
        return;
    }
    engine::WeightedTransform source;
    source.transform = &camera->GetTransform();
    source.weight = 0.0f;
    constraint->SetSource(0, source);
    // Switched on last, so the constraint does not become active before its source is in place.
    constraint->constraintActive = true;
}
