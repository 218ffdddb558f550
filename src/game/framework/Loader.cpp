/*
 * Changes scenes in two calls that meet in _currentScene: ChangeScene stores the target there, and
 * Load starts a routine that reads it back and loads it in the background. The routine runs the
 * pre hook, the load and the post hook in that order. It does not call LoadingComplete, so
 * _isLoading stays true until some caller does.
 */
#include "game/framework/Loader.h"

#include <algorithm>

#include "device/prefs/Prefs.h"
#include "engine/tween/TweenManager.h"

void Loader::Describe(TypeBuilder<Loader>& t) {
    t.Field("_loadingScene", &Loader::_loadingScene).Field("UseLoadingChecks", &Loader::_useLoadingChecks);
    t.Method("Load", &Loader::Load)
        .Method("LoadingComplete", &Loader::LoadingComplete)
        .Method("ChangeScene", &Loader::ChangeScene);
}

Loader* Loader::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<Loader>();
    return _instance.Get();
}

void Loader::Awake() {
    _currentScene = -1;
    _isFirstLoading = true;
    _isLoading = false;
    _loadingProgress = 0.0f;
}

int Loader::CurrentScene() {
    // -1 and the loading scene both mean that no real scene is known. Any other value is returned
    // as stored, even if that scene is not active yet.
    if (_currentScene == -1 || _currentScene == _loadingScene)
        _currentScene = SceneManager::GetActiveScene().buildIndex;
    return _currentScene;
}

void Loader::PreviousScene(int value) {
    if (value == _loadingScene) return;
    _previousScene = value;
}

void Loader::ChangeScene(int scene) {
    const int current = CurrentScene();
    if (current != _loadingScene) _previousScene = current;
    _isLoading = true;
    EventStartLoading.Raise();
    // Going from scene 2 to 5 through loading scene 1, _previousScene becomes 2 and _currentScene
    // becomes 1, then 5 once the loading scene is requested. Start listeners run before this and
    // still read 2.
    _currentScene = _loadingScene;
    device::Prefs::Save();
    SceneManager::LoadScene(_loadingScene, engine::LoadSceneMode::Additive);
    _currentScene = scene;
}

void Loader::Load() {
    _loadingProgress = 0.0f;
    engine::TweenManager::Current().KillAll(false);
    // Nothing to collect or unload by hand: assets nothing owns are already freed.
    StopAllRoutines();
    StartRoutine(LoadRoutine());
}

void Loader::LoadingComplete() {
    _isLoading = false;
    // Listeners run before the first-load flag is cleared, so they can still tell the first load
    // from later ones.
    EventLoadingComplete.Raise();
    _isFirstLoading = false;
}

// The base hooks finish at once. With loading checks on, an override must set its flag in the end,
// or the routine waits forever.
void Loader::PreSceneLoading() { _preloadingDone = true; }

void Loader::PostSceneLoading() { _postloadingDone = true; }

Routine Loader::LoadRoutine() {
    // Cleared before the hooks run, because a hook may set its flag at once and a later reset
    // would lose it.
    _preloadingDone = false;
    _postloadingDone = false;
    PreSceneLoading();
    if (_useLoadingChecks)
        while (!_preloadingDone)
            co_await NextFrame();

    if (!_scenePreLoaded) {
        _scenePreLoaded = true;
        _sceneLoad = SceneManager::LoadSceneAsync(CurrentScene(), engine::LoadSceneMode::Single);
    }
    // A restarted routine finds the load under way and follows it to its end, so completion is never reported
    // before the scene is in.
    const float p0 = _loadingProgress;
    while (_sceneLoad && !_sceneLoad->isDone) {
        // The load adds at most a quarter: from 0, a progress of 0.5 shows as 0.125. The value 1
        // is kept for after the post hook.
        _loadingProgress = std::min(p0 + 0.25f * _sceneLoad->progress, 0.99f);
        co_await NextFrame();
    }
    // _scenePreLoaded stays set until the post hook is done, so a restart during that wait neither
    // loads again nor waits on the dropped handle.
    _sceneLoad.reset();

    PostSceneLoading();
    if (_useLoadingChecks)
        while (!_postloadingDone)
            co_await NextFrame();
    _loadingProgress = 1.0f;
    _scenePreLoaded = false;
}
