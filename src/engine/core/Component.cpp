#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

Component::~Component() {
    detail::ComponentIndex::Remove(*this);
    for (Subscriptions* s : _autoSubscriptions)
        s->_owner = nullptr;
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

const std::string& Component::GetName() const { return _gameObject->name; }

bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_gameObject || !_gameObject->IsActiveInHierarchy() || _gameObject->_constructing) return;
    if (enabled && !_activeAndEnabled)
        Engine::Current().EnableComponent(*this);
    else if (!enabled && _activeAndEnabled)
        Engine::Current().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject || !_gameObject->IsActiveInHierarchy()) {
        Debug::LogError("Routine couldn't be started because the game object '" + GetName() + "' is inactive!");
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    Engine::Current().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { Engine::Current().Routines().StopAll(*this); }

void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, -1.0f); }

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    const MethodInfo* m = GetType().FindMethod(method);
    if (!m) {
        Debug::LogError("ERROR: Trying to Invoke method " + GetType().name + "." + std::string(method) +
                        " which is not registered for calls by name.");
        return;
    }
    Engine::Current().AddInvoke(*this, *m, method, delay, repeatRate);
}

void Component::CancelInvoke(std::string_view method) { Engine::Current().CancelInvokes(*this, method); }
void Component::CancelInvoke() { Engine::Current().CancelInvokes(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return Engine::Current().HasInvoke(*this, method); }
bool Component::IsInvoking() const { return Engine::Current().HasInvoke(*this, {}); }

namespace detail {
void StartRoutineFromCall(Object& target, Routine routine) {
    if (auto* c = dynamic_cast<Component*>(&target))
        c->StartRoutine(std::move(routine));
    else
        Debug::LogError("A routine can only be started by name on a component.");
}
} // namespace detail

} // namespace engine
