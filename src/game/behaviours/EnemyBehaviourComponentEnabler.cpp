/*
 * Holds two graph nodes that do their work once and stop. The enabler sets its listed renderers,
 * colliders and particle emitters to one value while it is being enabled, and Reset returns them
 * to the states captured at creation. The animation node waits for its tick, then writes a single
 * animator parameter. Parameter values are kept as text and parsed by their type when they are
 * written.
 */
#include "game/behaviours/EnemyBehaviourComponentEnabler.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/EnemyBehaviourIfCondition.h"
#include "game/enemies/EnemyAnimationStateHandler.h"

// ---- component enabler ----

void EnemyBehaviourComponentEnabler::Describe(TypeBuilder<EnemyBehaviourComponentEnabler>& t) {
    t.Field("renderersToEnable", &EnemyBehaviourComponentEnabler::renderersToEnable)
        .Field("collidersToEnable", &EnemyBehaviourComponentEnabler::collidersToEnable)
        .Field("particlesToEnable", &EnemyBehaviourComponentEnabler::particlesToEnable)
        .Field("enable", &EnemyBehaviourComponentEnabler::enable);
    t.Method("RPCSetComponentStatus", &EnemyBehaviourComponentEnabler::RPCSetComponentStatus)
        .Method("RPCResetComponentStatus", &EnemyBehaviourComponentEnabler::RPCResetComponentStatus);
}

void EnemyBehaviourComponentEnabler::Awake() {
    EnemyBehaviour::Awake();
    // The three snapshots match the content lists index by index. An empty slot is stored as false
    // to hold its place: on, empty, off becomes true, false, false.
    _initRenderersEnabled.clear();
    _initCollidersEnabled.clear();
    _initParticlesEnabled.clear();
    for (const auto& r : renderersToEnable)
        _initRenderersEnabled.push_back(r && r->IsEnabled());
    for (const auto& c : collidersToEnable)
        _initCollidersEnabled.push_back(c && c->IsEnabled());
    for (const auto& p : particlesToEnable)
        _initParticlesEnabled.push_back(p && p->emissionEnabled);
}

void EnemyBehaviourComponentEnabler::EnableBehaviour() {
    // The base raises the running flag and restarts the clock; the flag comes down again at the
    // end of this method.
    EnemyBehaviour::EnableBehaviour();
    // The networking layer is offline, so the remote call would run on this device only; it is made directly,
    // because a call by name through the view would reach every enabler on the ghost and set their items too.
    RPCSetComponentStatus(enable);
    // The work is already done, so nothing is left for a later tick.
    DisableBehaviour();
}

// Leaves the snapshots alone, so a reset returns to the creation state however often this has run.
void EnemyBehaviourComponentEnabler::RPCSetComponentStatus(bool value) {
    for (const auto& r : renderersToEnable)
        if (r) r->SetEnabled(value);
    for (const auto& c : collidersToEnable)
        if (c) c->SetEnabled(value);
    for (const auto& p : particlesToEnable)
        if (p) p->emissionEnabled = value;
}

void EnemyBehaviourComponentEnabler::Reset() {
    // Runs before the view check, so the running flag and the clock are restored even when the
    // components are not.
    EnemyBehaviour::Reset();
    // The view is only a condition here, as the restore below does not go through it.
    if (!GetNetworkView()) {
        PrintBehaviourLog("No network view on " + GetGameObject().name + "; the components keep their state.", false,
                          true);
        return;
    }
    // Directly, for the reason EnableBehaviour gives.
    RPCResetComponentStatus();
}

void EnemyBehaviourComponentEnabler::RPCResetComponentStatus() {
    // The second bound covers lists that have grown since creation: items without a snapshot keep
    // their state, and before Awake nothing is touched.
    for (size_t i = 0; i < renderersToEnable.size() && i < _initRenderersEnabled.size(); ++i)
        if (auto* r = renderersToEnable[i].Get()) r->SetEnabled(_initRenderersEnabled[i]);
    for (size_t i = 0; i < collidersToEnable.size() && i < _initCollidersEnabled.size(); ++i)
        if (auto* c = collidersToEnable[i].Get()) c->SetEnabled(_initCollidersEnabled[i]);
    for (size_t i = 0; i < particlesToEnable.size() && i < _initParticlesEnabled.size(); ++i)
        if (auto* p = particlesToEnable[i].Get()) p->emissionEnabled = _initParticlesEnabled[i];
}

// ---- animation state changer ----

void EnemyBehaviourAnimationStateChanger::AnimatorControllerParameterValue::Describe(
    TypeBuilder<AnimatorControllerParameterValue>& t) {
    t.Field("name", &AnimatorControllerParameterValue::name)
        .Field("type", &AnimatorControllerParameterValue::type)
        .Field("value", &AnimatorControllerParameterValue::value);
}

void EnemyBehaviourAnimationStateChanger::Describe(TypeBuilder<EnemyBehaviourAnimationStateChanger>& t) {
    t.Field("animatorParameterToChange", &EnemyBehaviourAnimationStateChanger::animatorParameterToChange);
    t.Method("ForceAnimatorReassign", &EnemyBehaviourAnimationStateChanger::ForceAnimatorReassign)
        .Method("Setup", &EnemyBehaviourAnimationStateChanger::Setup);
}

void EnemyBehaviourAnimationStateChanger::Awake() {
    EnemyBehaviour::Awake();
    // Needs no enemy reference, only the animator it looks up itself.
    Setup();
}

// Lists the animator's parameters with their current values as text. An animator already found is
// kept, so picking up a different one takes a call to ForceAnimatorReassign first.
void EnemyBehaviourAnimationStateChanger::Setup() {
    if (!_animator) ForceAnimatorReassign();
    // Cleared before the animator is checked, so a failed search leaves an empty list and not the
    // parameters of an earlier one.
    _parameters.clear();
    const engine::Animator* animator = _animator.Get();
    if (!animator) return;
    using Kind = engine::AnimatorControllerParameterType;
    for (const engine::AnimatorParameterValue& p : animator->GetParameters()) {
        AnimatorControllerParameterValue v{p.name, p.type, {}};
        // A true bool becomes "True" and an integer 3 becomes "3"; a trigger has no value to
        // record, so its text stays empty.
        if (p.type == Kind::Bool)
            v.value = p.boolValue ? "True" : "False";
        else if (p.type == Kind::Int)
            v.value = std::to_string(p.intValue);
        else if (p.type == Kind::Float)
            v.value = CustomVarText::ToText(p.floatValue);
        _parameters.push_back(std::move(v));
    }
}

// Asks the enemy's animation handler first and searches the children only when the handler has no
// animator to give.
void EnemyBehaviourAnimationStateChanger::ForceAnimatorReassign() {
    auto* handler = GetComponent<EnemyAnimationStateHandler>();
    // This lookup can therefore add a component to the enemy's object as a side effect.
    if (!handler) handler = GetGameObject().AddComponent<EnemyAnimationStateHandler>();
    _animator = handler ? handler->Animator() : nullptr;
    if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
    // The node stays usable without an animator: the setter returns early, and the tick still
    // stops the node.
    if (!_animator) PrintBehaviourLog("No animator for " + Name, true);
}

// Does not call the base tick, so AutoDisableTime plays no part here; the node ends after one tick
// in any case.
void EnemyBehaviourAnimationStateChanger::BehaviourUpdate() {
    SetAnimatorParameter(animatorParameterToChange);
    // The flag is written directly, so DisableBehaviour does not run.
    IsRunning = false;
}

void EnemyBehaviourAnimationStateChanger::SetAnimatorParameter(const AnimatorControllerParameterValue& p) {
    engine::Animator* animator = _animator.Get();
    // A missing animator or an unknown parameter name ends the call silently, and the request is
    // not remembered.
    if (!animator || !animator->HasParameter(p.name)) return;
    using Kind = engine::AnimatorControllerParameterType;
    const std::string name = p.name;
    switch (p.type) {
        case Kind::Float:
            // Text that does not parse is logged with the parameter's name, and the animator keeps
            // its present value; the integer and bool cases do the same.
            if (const auto f = CustomVarText::ParseNumber(p.value))
                animator->SetFloat(name, *f);
            else
                LogGraphError("'" + p.value + "' is not a number for the float parameter " + name + ".");
            break;
        case Kind::Int:
            if (const auto i = CustomVarText::ParseInt(p.value))
                animator->SetInteger(name, *i);
            else
                LogGraphError("'" + p.value + "' is not a whole number for the integer parameter " + name + ".");
            break;
        case Kind::Bool:
            if (const auto b = CustomVarText::ParseBool(p.value))
                animator->SetBool(name, *b);
            else
                LogGraphError("'" + p.value + "' is not True or False for the bool parameter " + name + ".");
            break;
        case Kind::Trigger:
            // The value text is ignored, since setting a trigger takes only its name.
            animator->SetTrigger(name);
            break;
        default:
            // Leaves the method and not just the switch, so a type not handled here never replaces
            // the remembered parameter.
            return;
    }
    // The tick passes the field itself, which needs no copy. A request from another caller is
    // stored, so the next tick of this node writes that one again.
    if (&p != &animatorParameterToChange) animatorParameterToChange = p;
}
