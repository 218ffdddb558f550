#pragma once
// A behaviour attached to a GameObject. Lifecycle (exact, the game relies on it):
//  - Awake once, when the object is first active in the hierarchy (Instantiate, SetActive, AddComponent, scene load).
//  - OnEnable right after Awake and each later time the component becomes enabled and active; OnDisable when it
//    stops being so, and before OnDestroy.
//  - Start once, before the first Update; components enabled during a frame start at the next update pass.
//  - A component that disabled itself stays disabled when its object is re-activated.
//  - Update order is activation order.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Subscriptions;
namespace detail {
class ComponentIndex;
struct ComponentList;
} // namespace detail

class Component : public Object {
    NAURO_TYPE(Component, Object)
public:
    Component() = default;
    ~Component() override;

    // Components come from pools by size, so that the components a frame pass walks (every transform, every
    // animator) lie side by side instead of scattered among their objects' other allocations.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const { return *_transform; }
    // The owning object's name, as content and logs know the component by.
    const std::string& GetName() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy: the state in which it receives updates.
    bool IsActiveAndEnabled() const { return _activeAndEnabled; }
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines: owned by this component; they stop when its object becomes inactive or is destroyed,
    // not when the component is disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls of registered methods by name, in game time. They survive deactivation and are
    // dropped with the component. An unknown name is a logged error.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Lifecycle and frame callbacks; override as protected or public.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks, in the fixed step.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnParticleCollision(GameObject&) {}
    // Render pass: the renderers of this object entered or left the main camera's view.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnAnimatorMove() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend struct ObjectBuilder;
    friend class Engine;
    friend class RoutineScheduler;
    friend class Subscriptions;
    friend class detail::ComponentIndex;

    GameObject* _gameObject = nullptr;
    // The object's transform, kept here so that the many per-frame reads of it skip the object itself.
    Transform* _transform = nullptr;
    bool _enabled = true;
    bool _activeAndEnabled = false;
    bool _awoken = false;
    bool _started = false;
    bool _pendingStart = false;
    uint32_t _tickIndex[3] = {~0u, ~0u, ~0u};
    int _routineCount = 0;
    std::vector<Subscriptions*> _autoSubscriptions;
    detail::ComponentList* _indexList = nullptr; // where the type-filtered searches find it
    uint32_t _indexSlot = 0;
};

} // namespace engine
