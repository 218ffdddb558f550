/*
 * Hands out one cached component that survives scene loads and runs callbacks later on its behalf.
 * The deferral methods move their callback into a coroutine started here, which waits for the end
 * of the frame, some frames or some seconds before calling it. Tween stopping is built on the
 * end-of-frame wait, and asset loading on the frame wait pattern. Awake sets the process-wide
 * frame rate and sleep behaviour.
 */
#include "game/framework/SystemManager.h"

#include "device/movie/MoviePlayer.h"
#include "engine/tween/Tween.h"

SystemManager* SystemManager::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<SystemManager>();
    return _instance.Get();
}

void SystemManager::Awake() {
    engine::DontDestroyOnLoad(&GetGameObject());
    Application::targetFrameRate = 60;
    Screen::sleepTimeout = Screen::NeverSleep;
    if (!mainCamera) mainCamera = engine::Camera::Main();
}

void SystemManager::EndFrameExecution(Action action) { StartRoutine(EndFrameRoutine(std::move(action))); }

void SystemManager::NextFramesExecution(int numFrames, Action action) {
    StartRoutine(FramesRoutine(numFrames, std::move(action)));
}

void SystemManager::TimeExecution(float time, Action action) { StartRoutine(TimeRoutine(time, std::move(action))); }

void SystemManager::LoadAsync(int frames, std::string path, std::function<void(GameObject*)> action) {
    StartRoutine(LoadAsyncRoutine(frames, std::move(path), std::move(action)));
}

Routine SystemManager::EndFrameRoutine(Action action) {
    co_await engine::EndOfFrame();
    if (action) action();
}

// The count is tested before the wait, so numFrames = 2 waits at i = 0 and i = 1 and acts at i =
// 2, while 0 acts without suspending.
Routine SystemManager::FramesRoutine(int numFrames, Action action) {
    for (int i = 0;; ++i) {
        if (i >= numFrames) {
            if (action) action();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

Routine SystemManager::TimeRoutine(float time, Action action) {
    co_await engine::Seconds(time);
    if (action) action();
}

Routine SystemManager::LoadAsyncRoutine(int frames, std::string path, std::function<void(GameObject*)> action) {
    // Content loads complete at once here; the frame wait after the load is what callers time against.
    const Template* loaded = Resources::Exists(path) ? Resources::Load<Template>(path) : nullptr;
    // Null covers both a path that does not exist and a load that gave nothing.
    if (!loaded) {
        Debug::LogError("SystemManager.LoadAsync: no object template at '" + path + "'; nothing is created.");
        co_return;
    }
    // Assets live as long as the engine, so the template outlives this routine.
    for (int i = 0; i < frames; ++i)
        co_await engine::NextFrame();
    // Instantiation comes after the wait, so no instance exists in the scene until `frames` frames
    // have passed; zero or fewer frames skip the wait.
    GameObject* instance = engine::Instantiate(*loaded);
    if (action) action(instance);
}

void SystemManager::PlayMovie(std::string filename) {
    if (filename.empty()) return;
    device::MoviePlayer::PlayFullScreen(filename, engine::Colors::black, device::MovieControlMode::CancelOnInput,
                                        device::MovieScalingMode::AspectFit);
}

void SystemManager::SetLayerRecursive(Transform& transform, int layer) {
    transform.GetGameObject().layer = layer;
    // A transform without children ends the recursion.
    for (Transform* child : transform.Children())
        SetLayerRecursive(*child, layer);
}

void SystemManager::StopTweens(Object* object, Action action) {
    // Tweens are killed inside this call and the action is merely queued, so it runs after the
    // kill.
    if (engine::IsAlive(object)) engine::Tween::Kill(*object);
    EndFrameExecution(std::move(action));
}

void SystemManager::StopTweens(Object* object, const std::string& name, Action action) {
    if (engine::IsAlive(object)) engine::Tween::Kill(*object, name);
    EndFrameExecution(std::move(action));
}

void SystemManager::StopInterfaceTweens(Object* object, Action action) { StopTweens(object, std::move(action)); }

void SystemManager::StopInterfaceTweens(Object* object, const std::string& name, Action action) {
    StopTweens(object, name, std::move(action));
}
