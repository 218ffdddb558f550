#pragma once
// The frame loop and the state behind the engine's static services. Create one Engine per run (or per test);
// it is the current engine while it lives.
//
// Frame phases, in order: input snapshot; fixed steps (FixedUpdate, physics, trigger and collision callbacks,
// as many as the fixed clock needs, possibly none); Start for new components; Update; routines waiting for
// frames, game time or a condition; delayed calls by method name; animators; tweens; LateUpdate; render pass;
// end-of-frame routines; destruction queue; pending scene activation; frame end (stores commit).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {

// An engine module's hooks into the frame loop (physics, animation, tweens, rendering, ...).
// Systems are made on first use by Engine::GetSystem and live until the engine ends.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}
    // Once per fixed step, after every FixedUpdate: simulate and report contacts.
    virtual void OnFixedStep(float) {}
    virtual void OnAnimate() {}
    virtual void OnTweens() {}
    // After LateUpdate: cameras, visibility.
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    // Last phase: scene loads that wait for the end of the frame.
    virtual void OnSceneActivation() {}
    virtual void OnSceneUnloading(Scene&) {}
    // After every other phase: stores commit what the frame wrote.
    virtual void OnFrameEnd() {}
    // The phone sent the game to the background (true) or back (false), after the components heard it.
    virtual void OnApplicationPause(bool) {}
};

struct EngineOptions {
    uint32_t randomSeed = 12345;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one whole frame of `unscaledDelta` real seconds.
    void StepFrame(float unscaledDelta);

    template <class T>
    T& GetSystem();
    template <class T>
    T* FindSystem() const;

    RoutineScheduler& Routines() { return _routines; }

    // Scenes. The engine starts with one empty active scene, "Untitled".
    // The active scene; an empty "Untitled" one is made when none is loaded.
    Scene& GetActiveScene();
    bool HasActiveScene() const { return _activeScene != nullptr; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    Scene& CreateScene(const std::string& name, int buildIndex);
    // Destroys a scene's objects (OnDisable, OnDestroy) and forgets it.
    void UnloadScene(Scene& scene);
    Scene& GetDontDestroyOnLoadScene() { return *_dontDestroy; }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }

    // Object ends (see engine::Destroy).
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);

    // Delayed calls by method name.
    void AddInvoke(Component& target, const MethodInfo& method, std::string_view name, float delay, float repeat);
    void CancelInvokes(const Component& target, std::string_view name);
    bool HasInvoke(const Component& target, std::string_view name) const;

    // Broadcast to every active component (application pause, focus, quit).
    void ForEachActiveComponent(const std::function<void(Component&)>& fn);
    // Tells the systems that the application paused or resumed.
    void NotifySystemsOfPause(bool paused);

    // Component state changes; called by GameObject and Component.
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    bool InsideFrame() const { return _insideFrame; }

private:
    struct TickList {
        std::vector<Component*> items;
        size_t dead = 0;
        // The running pass: the slot being called and the end of the slots it calls.
        size_t cursor = 0, end = 0;
        // Turns vacated in the running pass by components disabled before their turn.
        std::vector<std::pair<Ref<Component>, uint32_t>> vacated;
        void Add(Component* c, uint32_t& index);
        // `c` given: a disable, whose turn in the running pass may be taken back.
        void Remove(uint32_t& index, Component* c = nullptr);
        void Compact(int phase);
    };
    struct Invocation {
        Component* target;
        uint32_t slot, generation;
        const MethodInfo* method;
        std::string name;
        double time;
        double repeat;
        bool cancelled;
    };
    struct PendingDestroy {
        Object* object;
        uint32_t slot, generation;
        double time;
    };

    void RunFixedSteps();
    void RunStarts();
    template <class F>
    void RunTicks(int phase, F call);
    void RunInvokes();
    void RunDestroyQueue();
    void DestroyNow(Object* object);
    void DestroyGameObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    template <class F>
    void ForEachSystem(F fn);

    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }

    EngineOptions _options;
    Engine* _previous = nullptr;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _dontDestroy = nullptr;
    TickList _ticks[3];
    std::vector<Ref<Component>> _pendingStart, _startScratch;
    std::vector<Invocation> _invokes;
    std::vector<PendingDestroy> _destroyQueue;
    RoutineScheduler _routines;
    std::vector<std::unique_ptr<EngineSystem>> _systemsBySlot;
    std::vector<EngineSystem*> _systemOrder;
    bool _insideFrame = false;
    bool _shuttingDown = false;
};

template <class T>
T& Engine::GetSystem() {
    const size_t slot = SystemSlot<T>();
    if (slot >= _systemsBySlot.size()) _systemsBySlot.resize(slot + 1);
    if (!_systemsBySlot[slot]) {
        _systemsBySlot[slot] = std::make_unique<T>();
        _systemOrder.push_back(_systemsBySlot[slot].get());
    }
    return static_cast<T&>(*_systemsBySlot[slot]);
}

template <class T>
T* Engine::FindSystem() const {
    const size_t slot = SystemSlot<T>();
    return slot < _systemsBySlot.size() ? static_cast<T*>(_systemsBySlot[slot].get()) : nullptr;
}

// Ends an object at the end of this frame (or `delay` game seconds later): OnDisable, OnDestroy, then every
// Ref to it, its components and its children reads as empty.
void Destroy(Object* object, float delay = 0.0f);
void DestroyImmediate(Object* object);
// Keeps a root object (or the root of the given object) across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Searches the loaded scenes in hierarchy order.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

// Components are found through the index of live components by type; other types (interfaces) by a walk.
template <class T>
T* FindObjectOfType(bool includeInactive) {
    if constexpr (std::is_base_of_v<Component, T>) {
        const std::vector<Component*>& found = detail::ComponentIndex::Find(T::StaticType(), includeInactive, true);
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    } else {
        for (const auto& scene : Engine::Current().Scenes())
            for (GameObject* root : scene->GetRootGameObjects())
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Component, T>) {
        const std::vector<Component*>& found = detail::ComponentIndex::Find(T::StaticType(), includeInactive, false);
        out.reserve(found.size());
        for (Component* c : found)
            out.push_back(static_cast<T*>(c));
    } else {
        for (const auto& scene : Engine::Current().Scenes())
            for (GameObject* root : scene->GetRootGameObjects())
                for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                    out.push_back(t);
    }
    return out;
}

} // namespace engine
