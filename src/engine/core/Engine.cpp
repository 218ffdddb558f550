/*
 * Drives the game one frame at a time and owns what the frame touches: scenes, systems, tick
 * lists, delayed calls and the destruction queue. Enabling a component enters it in the tick lists
 * and queues its Start; StepFrame then advances the clocks and walks those lists in a fixed order,
 * and ended objects are freed near the frame's end. Callbacks may create, disable or destroy
 * almost anything, so the passes work by index, by snapshot or through Ref, and look again after
 * each call. Raw pointers in queues are paired with a slot and generation, which must be checked
 * before use.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
// Counts across the whole process, so a system type keeps one slot in every engine. An engine's
// slot table can therefore hold empty places for types it has not used.
size_t g_nextSystemSlot = 0;
} // namespace

size_t Engine::NextSystemSlot() { return g_nextSystemSlot++; }

// The constructing thread becomes the main thread for event raises, and the static clocks start
// afresh. The engine that was current is remembered and becomes current again when this one ends,
// so engines must end in reverse order of creation.
Engine::Engine(EngineOptions options) : _options(options) {
    _previous = g_current;
    g_current = this;
    detail::MarkMainThread();
    Time::Reset();
    Application::Reset();
    Screen::Reset();
    detail::SeedRandom(options.randomSeed);
    for (auto& t : _ticks) {
        t.items.reserve(256);
        t.vacated.reserve(16);
    }
    _pendingStart.reserve(64);
    _startScratch.reserve(64);
    _invokes.reserve(64);
    _destroyQueue.reserve(64);
    // Made first, so it sits at the front of _scenes and the destructor, which unloads from the
    // back, takes it last.
    _dontDestroy = &CreateScene("DontDestroyOnLoad", -1);
    _activeScene = &CreateScene("Untitled", -1);
}

Engine::~Engine() {
    // Must be set before the loop below: UnloadScene otherwise keeps the DontDestroyOnLoad scene
    // in the list and the loop would never end.
    _shuttingDown = true;
    // Scenes go first, so components can still reach the systems in OnDisable and OnDestroy.
    while (!_scenes.empty())
        UnloadScene(*_scenes.back());
    _routines.Clear();
    _invokes.clear();
    // Systems end in reverse order of creation, so one can still use those made before it. Slot
    // order cannot serve here, as slots are numbered by first use in the process.
    for (auto it = _systemOrder.rbegin(); it != _systemOrder.rend(); ++it) {
        for (auto& owned : _systemsBySlot)
            if (owned.get() == *it) owned.reset();
    }
    detail::ReclaimRetiredEvents();
    // Last, so that callbacks and system destructors above still find this engine through Current.
    g_current = _previous;
}

// Needs a living engine; ask HasCurrent first where there may be none.
Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

// The reference stays valid while other scenes come and go, because the vector moves only the
// owning pointers.
Scene& Engine::CreateScene(const std::string& name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    return *_scenes.back();
}

// Systems hear of the unloading while the objects still exist. If the active scene goes, the last
// remaining scene other than DontDestroyOnLoad takes over; with none left, GetActiveScene makes
// one on demand.
void Engine::UnloadScene(Scene& scene) {
    ForEachSystem([&](EngineSystem& s) { s.OnSceneUnloading(scene); });
    // Roots may create or destroy others in their callbacks; take them one at a time.
    while (!scene._roots.empty())
        DestroyGameObjectNow(*scene._roots.back());
    scene._objects.clear();
    scene.isLoaded = false;
    if (_activeScene == &scene) _activeScene = nullptr;
    if (_dontDestroy == &scene && !_shuttingDown) return; // never forgotten while running
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != _scenes.end()) _scenes.erase(it);
    if (!_activeScene)
        for (auto& s : _scenes)
            if (s.get() != _dontDestroy) _activeScene = s.get();
}

Scene& Engine::GetActiveScene() {
    if (!_activeScene) _activeScene = &CreateScene("Untitled", -1);
    return *_activeScene;
}

template <class F>
void Engine::ForEachSystem(F fn) {
    // By index, because a hook may create a system through GetSystem and grow the list. The new
    // system is then reached in this same walk.
    for (size_t i = 0; i < _systemOrder.size(); ++i)
        fn(*_systemOrder[i]);
}

// Game time is capped first and scaled second: with a maximum of 0.1 and a scale of 0.5, a real
// step of 0.3 advances game time by 0.05 and unscaled time by 0.3. Time adds up in doubles and the
// floats are copied from them, so float rounding does not build up over a long run.
void Engine::StepFrame(float unscaledDelta) {
    _insideFrame = true;
    // Clocks.
    const float delta = std::min(unscaledDelta, Time::maximumDeltaTime) * Time::timeScale;
    Time::frameCount += 1;
    Time::unscaledDeltaTime = unscaledDelta;
    Time::unscaledTimeAsDouble += unscaledDelta;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::realtimeSinceStartup = Time::unscaledTime;
    Time::deltaTime = delta;
    Time::timeAsDouble += delta;
    Time::time = static_cast<float>(Time::timeAsDouble);

    // 1. Input snapshot.
    ForEachSystem([](EngineSystem& s) { s.OnInput(); });
    // 2. Fixed steps, as many as the fixed clock needs.
    RunFixedSteps();
    // The fixed steps left their own step length here; Update and later phases need the frame's.
    Time::deltaTime = delta;
    // 3. Start for components enabled since the last pass.
    RunStarts();
    // 4. Update.
    RunTicks(0, [](Component& c) { c.Update(); });
    // 5. Routines waiting for frames, game time or a condition.
    _routines.RunFramePass();
    // 6. Delayed calls by method name.
    RunInvokes();
    // 7-8. Animators, then tweens.
    ForEachSystem([](EngineSystem& s) { s.OnAnimate(); });
    ForEachSystem([](EngineSystem& s) { s.OnTweens(); });
    // 9. LateUpdate.
    RunTicks(2, [](Component& c) { c.LateUpdate(); });
    // 10. Render pass.
    ForEachSystem([](EngineSystem& s) { s.OnRender(); });
    // 11. End of frame.
    _routines.RunEndOfFramePass();
    ForEachSystem([](EngineSystem& s) { s.OnEndOfFrame(); });
    // 12. Destruction queue.
    RunDestroyQueue();
    // 13. Pending scene activation.
    ForEachSystem([](EngineSystem& s) { s.OnSceneActivation(); });
    // 14. Frame end: what the frame wrote becomes durable.
    ForEachSystem([](EngineSystem& s) { s.OnFrameEnd(); });
    detail::ReclaimRetiredEvents();
    _insideFrame = false;
}

// Catches the fixed clock up with game time and carries the rest over. With a step of 0.02, a
// fixed clock at 0.10 and game time at 0.15, it runs steps at 0.12 and 0.14 and leaves 0.01 for
// later frames.
void Engine::RunFixedSteps() {
    const double step = Time::fixedDeltaTime;
    // A step of zero would never move the clock and the loop would not end.
    if (step <= 0.0) return;
    // Small epsilon so that a 50 Hz clock at exact multiples does not drift a step late.
    while (Time::fixedTimeAsDouble + step <= Time::timeAsDouble + 1e-9) {
        Time::fixedTimeAsDouble += step;
        Time::fixedTime = static_cast<float>(Time::fixedTimeAsDouble);
        Time::deltaTime = Time::fixedDeltaTime;
        RunTicks(1, [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(Time::fixedDeltaTime); });
    }
}

// Swapping the queue out lets a Start enable further components: they land in the emptied queue,
// and the outer loop starts them in this same pass.
void Engine::RunStarts() {
    while (!_pendingStart.empty()) {
        _startScratch.clear();
        _startScratch.swap(_pendingStart);
        for (const Ref<Component>& ref : _startScratch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared even when Start is skipped, so that a component disabled before its first
            // Start is queued again by its next enable.
            c->_pendingStart = false;
            if (c->_started || !c->_activeAndEnabled) continue;
            // Set before the call, so that a component switching itself off and on inside Start is
            // not queued a second time.
            c->_started = true;
            c->Start();
        }
    }
}

template <class F>
void Engine::RunTicks(int phase, F call) {
    TickList& list = _ticks[phase];
    // Only between passes: compacting moves components to new slots, which would upset a running
    // cursor.
    if (list.dead > 0) list.Compact(phase);
    // Components enabled during the pass are appended and wait for the next pass; one disabled and enabled
    // again before its turn keeps its turn (see TickList::Add).
    list.end = list.items.size();
    for (list.cursor = 0; list.cursor < list.end; ++list.cursor) {
        Component* c = list.items[list.cursor];
        // A component enabled during one fixed step is already listed for the next, but is passed
        // over until RunStarts has called its Start.
        if (c && c->_started) call(*c);
    }
    // An end of zero marks that no pass is running, so Add and Remove neither restore nor remember
    // turns outside one.
    list.end = 0;
    list.vacated.clear();
}

// With the cursor at 3 and the end at 10, a component that left slot 7 and returns gets slot 7
// back and is still called. Had the cursor reached 8, it would be appended and wait for the next
// pass.
void Engine::TickList::Add(Component* c, uint32_t& index) {
    for (size_t i = 0; i < vacated.size(); ++i) {
        const uint32_t at = vacated[i].second;
        if (vacated[i].first.Get() != c) continue;
        vacated.erase(vacated.begin() + static_cast<std::ptrdiff_t>(i));
        if (at > cursor && at < end && !items[at]) {
            items[at] = c;
            index = at;
            --dead;
            return;
        }
        break;
    }
    index = static_cast<uint32_t>(items.size());
    items.push_back(c);
}

void Engine::TickList::Remove(uint32_t& index, Component* c) {
    // The mark for "not listed". It makes repeated removal harmless, which the destroy paths rely
    // on after DisableComponent.
    if (index == ~0u) return;
    // A turn still to come in the running pass is remembered, in case the component is enabled again.
    if (c && index > cursor && index < end) vacated.emplace_back(c, index);
    // The slot is emptied, not erased, so that the other components' stored indexes and the
    // running cursor stay right.
    items[index] = nullptr;
    index = ~0u;
    ++dead;
}

// Closes the gaps and keeps the order: A, empty, B becomes A, B, and B's stored index goes from 2
// to 1.
void Engine::TickList::Compact(int phase) {
    size_t out = 0;
    for (Component* c : items) {
        if (!c) continue;
        c->_tickIndex[phase] = static_cast<uint32_t>(out);
        items[out++] = c;
    }
    items.resize(out);
    dead = 0;
}

// All bookkeeping is done before OnEnable, which may disable or destroy the component; nothing
// touches it afterwards.
void Engine::EnableComponent(Component& c) {
    c._activeAndEnabled = true;
    const uint32_t phases = c.GetType().phases;
    if (phases & kPhaseUpdate) _ticks[0].Add(&c, c._tickIndex[0]);
    if (phases & kPhaseFixedUpdate) _ticks[1].Add(&c, c._tickIndex[1]);
    if (phases & kPhaseLateUpdate) _ticks[2].Add(&c, c._tickIndex[2]);
    if (!c._started && !c._pendingStart) {
        c._pendingStart = true;
        _pendingStart.emplace_back(&c);
    }
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    c._activeAndEnabled = false;
    for (int p = 0; p < 3; ++p)
        _ticks[p].Remove(c._tickIndex[p], &c);
    // OnDisable may free the component, and only a Ref can tell that afterwards.
    const Ref<Component> keep(&c);
    c.OnDisable();
    if (!keep) return; // it destroyed itself; its subscriptions went with it
    // Subscriptions bound to the component end with its enabled state.
    for (size_t i = 0; i < c._autoSubscriptions.size(); ++i)
        c._autoSubscriptions[i]->Clear();
}

void Engine::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
    // A snapshot, since the callbacks may add or destroy objects and change the lists walked here.
    // Those destroyed before their turn read as empty and are skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& scene : _scenes)
        for (const auto& go : scene->_objects)
            for (const auto& c : go->_components)
                if (c->_activeAndEnabled) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.Get()) fn(*c);
}

void Engine::NotifySystemsOfPause(bool paused) {
    ForEachSystem([paused](EngineSystem& s) { s.OnApplicationPause(paused); });
}

// ---- delayed calls ----

void Engine::AddInvoke(Component& target, const MethodInfo& method, std::string_view name, float delay, float repeat) {
    // Due times are in game time, so a time scale of zero holds the calls back. At time 10, a
    // delay of 2 and a repeat of 0.5 give calls due at 12, 12.5 and so on. A negative delay counts
    // as zero, and a repeat of zero or less is stored as -1, meaning once.
    _invokes.push_back(Invocation{&target, target.ObjectSlotIndex(), target.ObjectGeneration(), &method,
                                  std::string(name), Time::timeAsDouble + std::max(0.0f, delay),
                                  repeat > 0.0f ? repeat : -1.0, false});
}

// Entries are only marked, because this may be called from a method RunInvokes is running, and
// erasing would shift the entries it walks. An empty name matches every call of the target.
void Engine::CancelInvokes(const Component& target, std::string_view name) {
    for (auto& inv : _invokes)
        if (inv.target == &target && inv.slot == target.ObjectSlotIndex() && (name.empty() || inv.name == name))
            inv.cancelled = true;
}

// Checks that the target is alive because entries of destroyed targets stay listed until the next
// RunInvokes.
bool Engine::HasInvoke(const Component& target, std::string_view name) const {
    for (const auto& inv : _invokes)
        if (!inv.cancelled && inv.target == &target && inv.slot == target.ObjectSlotIndex() &&
            detail::SlotAlive(inv.slot, inv.generation) && (name.empty() || inv.name == name))
            return true;
    return false;
}

void Engine::RunInvokes() {
    // Calls made during this pass are appended and fire in a later pass.
    const size_t count = _invokes.size();
    bool anyDone = false;
    for (size_t i = 0; i < count; ++i) {
        Invocation& inv = _invokes[i];
        if (inv.cancelled || !detail::SlotAlive(inv.slot, inv.generation)) {
            inv.cancelled = true;
            anyDone = true;
            continue;
        }
        if (inv.time > Time::timeAsDouble) continue;
        // Copied out, and the entry brought up to date, before the call: the invoked method may
        // add calls and reallocate the vector, leaving inv dangling.
        Component* target = inv.target;
        const MethodInfo* method = inv.method;
        // Adding to the due time, not to the current time, keeps the rhythm from drifting. An
        // entry fires at most once a pass, so after a long frame a short repeat catches up over
        // the following frames.
        if (inv.repeat > 0.0)
            inv.time += inv.repeat;
        else {
            inv.cancelled = true;
            anyDone = true;
        }
        if (!method->invoke(*target, {}))
            Debug::LogError("ERROR: " + target->GetType().name + "." + method->name +
                            " needs arguments and cannot be invoked by name.");
    }
    if (anyDone) std::erase_if(_invokes, [](const Invocation& inv) { return inv.cancelled; });
}

// ---- destruction ----

void Engine::Destroy(Object* object, float delay) {
    if (!IsAlive(object)) return;
    // A delayed end leaves the object unmarked until its time comes.
    if (delay <= 0.0f) object->_destroyRequested = true;
    // Destroying an object twice queues two entries; the second is dropped once the slot is no
    // longer alive.
    _destroyQueue.push_back(PendingDestroy{object, object->ObjectSlotIndex(), object->ObjectGeneration(),
                                           Time::timeAsDouble + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(Object* object) {
    if (IsAlive(object)) DestroyNow(object);
}

void Engine::RunDestroyQueue() {
    // Objects destroyed from OnDestroy go in the same pass.
    bool progress = true;
    while (progress) {
        progress = false;
        for (size_t i = 0; i < _destroyQueue.size(); ++i) {
            // A copy, because the entry is erased before DestroyNow runs, and the callbacks may
            // append to the queue.
            const PendingDestroy entry = _destroyQueue[i];
            if (!detail::SlotAlive(entry.slot, entry.generation)) {
                _destroyQueue.erase(_destroyQueue.begin() + static_cast<std::ptrdiff_t>(i));
                // At index 0 this wraps around, and the loop's increment brings it back to 0, the
                // entry that moved up.
                --i;
                continue;
            }
            if (entry.time > Time::timeAsDouble) continue;
            _destroyQueue.erase(_destroyQueue.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
            DestroyNow(entry.object);
            progress = true;
        }
    }
}

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // The hierarchy is walked and unlinked through each object's Transform, so it can only go
        // with its object.
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying the Transform of '" + c->GetName() + "' is not permitted; destroy the object.");
            return;
        }
        DestroyComponentNow(*c);
    } else {
        Debug::LogError("Only scene objects and components can be destroyed.");
    }
}

namespace {
// The object and everything under it, parents before children.
void CollectSubtree(GameObject& root, std::vector<Ref<GameObject>>& out) {
    out.clear();
    // Kept between calls to reuse its memory. Sharing it is sound because no callback runs while
    // it is in use.
    thread_local std::vector<GameObject*> stack;
    stack.assign(1, &root);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.emplace_back(g);
        // Pushed in reverse so that the first child is popped first: a root with children A and B,
        // where A holds C, gives root, A, C, B.
        const auto& children = g->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
}
} // namespace

// Runs in three stages: mark and deactivate the subtree, call the outstanding OnDisable and
// OnDestroy until a round makes no call, then unlink the object and free everything from the
// leaves up. A callback may destroy the object itself, hence the checks on self.
void Engine::DestroyGameObjectNow(GameObject& go) {
    const Ref<GameObject> self(&go);
    std::vector<Ref<GameObject>> subtree;
    CollectSubtree(go, subtree);
    for (auto& ref : subtree)
        ref->_destroyRequested = true;
    if (go._activeInHierarchy) {
        go._activeInHierarchy = false;
        go.Deactivate();
    }
    // OnDestroy may re-parent objects under this one (children moved under it in OnDisable too): whatever is
    // below it when it is freed goes with it, each with its own OnDestroy. Walk until nothing new turns up.
    bool called = true;
    while (called && self) {
        called = false;
        CollectSubtree(go, subtree);
        for (auto& ref : subtree) {
            GameObject* g = ref.Get();
            if (!g) continue;
            g->_destroyRequested = true;
            for (size_t i = 0; i < g->_components.size() && ref; ++i) {
                Component* c = g->_components[i].get();
                // OnDisable before OnDestroy, also for one whose object went inactive inside a callback.
                if (c->_activeAndEnabled) {
                    DisableComponent(*c);
                    called = true;
                    // The callback may have freed the object or changed its component list. The
                    // walk of this object stops, and the next round, ensured by called, picks up
                    // what is left.
                    if (!ref || i >= g->_components.size() || g->_components[i].get() != c) break;
                }
                if (!c->_awoken) continue;
                _routines.StopAll(*c);
                // This flag means that an OnDestroy is still owed. Clearing it before the call
                // gives each component one OnDestroy, even if the callback destroys again, and
                // lets the rounds come to an end.
                c->_awoken = false;
                called = true;
                c->OnDestroy();
            }
        }
    }
    if (!self) return; // a callback destroyed it already
    CollectSubtree(go, subtree);
    Transform& t = go.GetTransform();
    if (t._parent)
        std::erase(t._parent->_children, &t);
    else if (go._scene)
        go._scene->RemoveRoot(go);
    t._parent = nullptr;
    // Free children before the object itself; each leaves its scene's table.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = it->Get();
        if (!g || !g->_scene) continue;
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            // The tick lists hold raw pointers, so the slots must be emptied before the components
            // are freed. No turn is remembered, as none of them can come back.
            for (int p = 0; p < 3; ++p)
                _ticks[p].Remove(c->_tickIndex[p]);
        }
        // Take hands over ownership from the scene's table, and the reset frees the object with
        // its components.
        std::unique_ptr<GameObject> owned = g->_scene->Take(*g);
        owned.reset();
    }
}

// Follows the order used for whole objects: OnDisable, routines stopped, OnDestroy, then freed.
// Either callback may already have freed the component, so keep is checked after both.
void Engine::DestroyComponentNow(Component& c) {
    const Ref<Component> keep(&c);
    if (c._activeAndEnabled) DisableComponent(c);
    if (!keep) return;
    _routines.StopAll(c);
    if (c._awoken) {
        c._awoken = false;
        c.OnDestroy();
    }
    if (!keep) return;
    // Needed before the erase below, which frees the component while the tick lists could still
    // point to it.
    for (int p = 0; p < 3; ++p)
        _ticks[p].Remove(c._tickIndex[p]);
    GameObject& go = c.GetGameObject();
    auto it = std::find_if(go._components.begin(), go._components.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != go._components.end()) go._components.erase(it);
}

// ---- free functions ----

void Destroy(Object* object, float delay) { Engine::Current().Destroy(object, delay); }
void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }

void DontDestroyOnLoad(GameObject* object) {
    if (!IsAlive(object)) return;
    Transform& root = object->GetTransform().GetRoot();
    if (&root != &object->GetTransform())
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping the root of '" + object->name + "'.");
    GameObject& go = root.GetGameObject();
    Engine& engine = Engine::Current();
    Scene& target = engine.GetDontDestroyOnLoadScene();
    // Already kept; moving it again would be pointless work.
    if (go.GetScene() == &target) return;
    Scene* from = go.GetScene();
    from->RemoveRoot(go);
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Each object is owned by its scene's table, so the whole subtree has to move, not just
        // the root. Only the owning pointer changes hands, and g stays valid for the walk to its
        // children.
        target.Add(g->GetScene()->Take(*g));
        for (Transform* child : g->GetTransform().Children())
            stack.push_back(&child->GetGameObject());
    }
    // Only the top object is listed as a root; the rest are reached through their parents.
    target.AddRoot(go);
}

} // namespace engine
