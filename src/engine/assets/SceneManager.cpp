/*
 * Queues scene loads and unloads and carries them out when SceneLoader is stepped. A load request
 * finds its asset at once, so a missing scene gives null straight away; otherwise the caller and
 * the queue entry share one AsyncOperation, which carries progress one way and permission to
 * activate the other. Activation unloads the old scenes in single mode, builds the new objects,
 * runs the deferred bindings, wakes the roots and then raises the events. LoadSceneNow takes the
 * same activation path without the queue.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {
// Scene files say "$type": "Scene".
const bool g_sceneAlias = (TypeRegistry::AddAlias("Scene", SceneAsset::StaticType()), true);

// Null when the settings cannot be loaded. Resources caches that failure, so it is logged once and
// not at each call.
const BuildSettings* Settings() { return Resources::Load<BuildSettings>("Scenes/BuildSettings"); }

const SceneAsset* FindSceneAsset(std::string_view name) {
    if (!Resources::Exists("Scenes/" + std::string(name))) {
        Debug::LogError("ERROR: Scene '" + std::string(name) +
                        "' couldn't be loaded because it is not in the content (Scenes/" + std::string(name) +
                        ".json).");
        return nullptr;
    }
    return Resources::Load<SceneAsset>("Scenes/" + std::string(name));
}

void Activate(const SceneAsset& asset, std::string_view name, LoadSceneMode mode) {
    Engine& engine = Engine::Current();
    if (mode == LoadSceneMode::Single) {
        // Collected first, so that the walk over the engine's scenes is finished before any is
        // unloaded.
        std::vector<Scene*> old;
        for (const auto& s : engine.Scenes())
            if (s.get() != &engine.GetDontDestroyOnLoadScene()) old.push_back(s.get());
        for (Scene* s : old) {
            std::string oldName = s->name;
            // Listeners are told after the unload, so they get a placeholder with the old name and
            // build index. It lives for this pass only; they must not keep the reference.
            Scene placeholder(oldName, s->buildIndex);
            engine.UnloadScene(*s);
            placeholder.isLoaded = false;
            SceneManager::EventSceneUnloaded.Raise(placeholder);
        }
    }
    const bool hadActive = engine.HasActiveScene();
    Scene& scene = engine.CreateScene(std::string(name), SceneManager::GetBuildIndexByName(name));
    const bool becomesActive = mode == LoadSceneMode::Single || !hadActive;
    // Set before the roots are woken, so that their Awake code already sees this scene as the
    // active one. The change event waits until the scene is complete.
    if (becomesActive) engine.SetActiveScene(scene);

    BindContext bind;
    bind.file = asset.path;
    bind.SetScope({nullptr, &scene.GetRootGameObjects()});
    // built gathers objects for Finish, while roots keeps file order for waking. That loop checks
    // IsAlive because waking one root can destroy another.
    std::vector<GameObject*> built;
    std::vector<GameObject*> roots;
    for (const ObjectPrototype& proto : asset.objects) {
        GameObject* root = ObjectBuilder::Build(proto, scene, nullptr, bind, built, false);
        ObjectBuilder::AddRoot(scene, *root);
        roots.push_back(root);
    }
    // Waits until the whole file is built, so a binding can reach an object that comes later in
    // it.
    bind.RunDeferred();
    ObjectBuilder::Finish(built);
    // Awake and OnEnable in file order.
    for (GameObject* root : roots)
        if (IsAlive(root)) ObjectBuilder::RefreshActive(*root);
    SceneManager::EventSceneLoaded.Raise(scene, mode);
    if (becomesActive) SceneManager::EventActiveSceneChanged.Raise(scene);
}
} // namespace

void SceneAsset::LoadContent(const Json& content, LoadContext& ctx) {
    // After this error the asset stays loaded with no objects, so activating it gives an empty
    // scene.
    if (!content.contains("objects") || !content["objects"].is_array()) {
        ctx.Error("objects", "a scene needs an \"objects\" array");
        return;
    }
    for (const Json& o : content["objects"])
        objects.push_back(CompileObject(o, ctx, ""));
}

// The operation is dropped, so the caller has no handle to hold activation back or to see it
// finish.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { (void)LoadSceneAsync(name, mode); }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { (void)LoadSceneAsync(buildIndex, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    const SceneAsset* asset = FindSceneAsset(name);
    if (!asset) return nullptr;
    // The raw asset pointer may wait here for many frames. It outlives a change of roots, because
    // the cache retires assets without freeing them.
    Engine::Current().GetSystem<SceneLoader>().pending.push_back({std::string(name), mode, op, asset, 0, false});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string name = GetSceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        Debug::LogError("ERROR: Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build settings.");
        return nullptr;
    }
    return LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (!GetSceneByName(name)) {
        Debug::LogError("ERROR: Scene '" + std::string(name) + "' is not loaded and cannot be unloaded.");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // An unload uses neither the mode nor the asset.
    Engine::Current().GetSystem<SceneLoader>().pending.push_back(
        {std::string(name), LoadSceneMode::Additive, op, nullptr, 0, true});
    return op;
}

bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    const SceneAsset* asset = FindSceneAsset(name);
    if (!asset) return false;
    Activate(*asset, name, mode);
    return true;
}

void SceneLoader::OnSceneActivation() {
    // Index loop: activation can request further loads, which wait for the next frame.
    const size_t count = pending.size();
    std::vector<Pending> keep;
    std::vector<Pending> ready;
    for (size_t i = 0; i < count; ++i) {
        Pending p = pending[i];
        ++p.framesWaited;
        if (p.unload) {
            // Unloads skip the two-frame wait and the permission check.
            ready.push_back(p);
            continue;
        }
        // Loading takes two frames; then it waits at 0.9 for activation to be allowed.
        p.op->progress = p.framesWaited >= 2 ? 0.9f : 0.45f;
        // With permission given, the first step reports 0.45 and keeps the load; the second
        // reports 0.9 and activates it in the same call. A held load activates in the first step
        // after permission is given.
        if (p.framesWaited >= 2 && p.op->allowSceneActivation)
            ready.push_back(p);
        else
            keep.push_back(p);
    }
    for (size_t i = count; i < pending.size(); ++i)
        keep.push_back(pending[i]);
    // Stored before anything is activated: scene code and event listeners may queue more requests,
    // and a later assignment would wipe those out.
    pending = std::move(keep);
    for (Pending& p : ready) {
        if (p.unload) {
            // Looked up again because the scene may have gone since the request, for instance
            // through a single load earlier in this batch. The operation still completes.
            if (Scene* s = SceneManager::GetSceneByName(p.name)) {
                Scene placeholder(s->name, s->buildIndex);
                Engine::Current().UnloadScene(*s);
                placeholder.isLoaded = false;
                SceneManager::EventSceneUnloaded.Raise(placeholder);
            }
        } else {
            Activate(*p.asset, p.name, p.mode);
        }
        p.op->Complete();
    }
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().GetActiveScene(); }

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.isLoaded) return false;
    // Compared before the switch, so setting the scene that is already active raises no event.
    const bool changed = &Engine::Current().GetActiveScene() != &scene;
    Engine::Current().SetActiveScene(scene);
    if (changed) EventActiveSceneChanged.Raise(scene);
    return true;
}

// When several loaded scenes share a name, the first in the engine's list is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& s : Engine::Current().Scenes())
        if (s->name == name && s.get() != &Engine::Current().GetDontDestroyOnLoadScene()) return s.get();
    return nullptr;
}

// Leaves out the don't-destroy-on-load scene, which the engine keeps in the same list.
int SceneManager::SceneCount() { return static_cast<int>(Engine::Current().Scenes().size()) - 1; }

int SceneManager::SceneCountInBuildSettings() {
    const BuildSettings* s = Settings();
    return s ? static_cast<int>(s->scenes.size()) : 0;
}

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    const BuildSettings* s = Settings();
    // Missing settings give the same empty name as a bad index, and LoadSceneAsync reports both as
    // not in the build settings.
    if (!s || buildIndex < 0 || buildIndex >= static_cast<int>(s->scenes.size())) return {};
    return s->scenes[buildIndex];
}

// A scene outside the build list can still be loaded by name; its build index is then -1.
int SceneManager::GetBuildIndexByName(std::string_view name) {
    const BuildSettings* s = Settings();
    if (!s) return -1;
    for (size_t i = 0; i < s->scenes.size(); ++i)
        if (s->scenes[i] == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine
