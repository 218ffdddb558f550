#pragma once
// The nodes that switch parts of the ghost: renderers, colliders and particle emission on or off (and back to how
// they were), and one animator parameter.
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "game/behaviours/EnemyBehaviour.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
class Renderer;
} // namespace engine

class EnemyBehaviourComponentEnabler : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourComponentEnabler, EnemyBehaviour)
public:
    std::vector<Ref<engine::Renderer>> renderersToEnable;
    std::vector<Ref<engine::Collider>> collidersToEnable;
    std::vector<Ref<engine::ParticleSystem>> particlesToEnable;
    // The state to set.
    bool enable = false;

    static void Describe(TypeBuilder<EnemyBehaviourComponentEnabler>& t);

    // Back to the states recorded at creation (through the network view, when the object has one).
    void Reset() override;
    // One-shot: sets every listed item to `enable`.
    void EnableBehaviour() override;

    // Remote-call targets.
    void RPCSetComponentStatus(bool value);
    void RPCResetComponentStatus();

protected:
    void Awake() override;

private:
    std::vector<bool> _initRenderersEnabled;
    std::vector<bool> _initCollidersEnabled;
    std::vector<bool> _initParticlesEnabled;
};

class EnemyBehaviourAnimationStateChanger : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourAnimationStateChanger, EnemyBehaviour)
public:
    struct AnimatorControllerParameterValue {
        std::string name;
        engine::AnimatorControllerParameterType type = engine::AnimatorControllerParameterType::Float;
        std::string value;
        static void Describe(TypeBuilder<AnimatorControllerParameterValue>& t);
    };

    AnimatorControllerParameterValue animatorParameterToChange;

    static void Describe(TypeBuilder<EnemyBehaviourAnimationStateChanger>& t);

    // Sets the parameter once, on the first tick after the node was enabled, then stops.
    void BehaviourUpdate() override;
    void DisableBehaviour() override { IsRunning = false; }

    void SetAnimatorParameter(const AnimatorControllerParameterValue& p);
    void ForceAnimatorReassign();
    void Setup();
    // Every parameter of the animator with its value as text, for the graph editor.
    const std::vector<AnimatorControllerParameterValue>& AnimatorParametersList() const { return _parameters; }
    engine::Animator* GetAnimator() const { return _animator.Get(); }

protected:
    void Awake() override;

private:
    Ref<engine::Animator> _animator;
    std::vector<AnimatorControllerParameterValue> _parameters;
};
