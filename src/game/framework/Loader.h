#pragma once
// A general scene change through a separate loading scene: ChangeScene adds the loading scene on top of the
// current one, then Load brings in the target in the background while LoadingProgress runs towards 0.99 and
// finally 1. Subclasses extend the pre- and post-load hooks; with UseLoadingChecks on, the load waits until
// each hook reports its work done. Available to scene content; the game's own changes go through TransitionMenu.
#include <memory>

#include "game/Prelude.h"

class Loader : public engine::Component {
    NAURO_TYPE(Loader, engine::Component)
public:
    // A scene change begins.
    static inline Event<> EventStartLoading;
    // LoadingComplete was called.
    static inline Event<> EventLoadingComplete;

    // Build index of the loading scene (set in the scene).
    int _loadingScene = 0;

    static void Describe(TypeBuilder<Loader>& t);

    // The cached loader, or one found in the loaded scenes by type.
    static Loader* Instance();

    // The target or current scene's build index; re-read from the active scene while undetermined (-1) or
    // while the loading scene is current.
    int CurrentScene();
    void CurrentScene(int value) { _currentScene = value; }
    int PreviousScene() const { return _previousScene; }
    // A write naming the loading scene is ignored.
    void PreviousScene(int value);

    float LoadingProgress() const { return _loadingProgress; }
    void LoadingProgress(float value) { _loadingProgress = value; }
    bool IsFirstLoading() const { return _isFirstLoading; }
    void IsFirstLoading(bool value) { _isFirstLoading = value; }
    bool IsLoading() const { return _isLoading; }
    void IsLoading(bool value) { _isLoading = value; }
    bool UseLoadingChecks() const { return _useLoadingChecks; }
    void UseLoadingChecks(bool value) { _useLoadingChecks = value; }

    // First half of a change: adds the loading scene and remembers the target.
    virtual void ChangeScene(int scene);
    // Second half: the background load of the target; a call during a load restarts the routine.
    void Load();
    void LoadingComplete();

    // Hooks; an override that does its work over frames reports completion through these flags.
    virtual void PreSceneLoading();
    virtual void PostSceneLoading();

protected:
    void Awake() override;
    void Start() override {}

    bool _preloadingDone = false;
    bool _postloadingDone = false;

private:
    Routine LoadRoutine();

    int _previousScene = 0;
    int _currentScene = -1;
    bool _scenePreLoaded = false;
    float _loadingProgress = 0.0f;
    bool _isFirstLoading = true;
    bool _isLoading = false;
    bool _useLoadingChecks = false;
    // The background load while _scenePreLoaded: a restarted routine waits on it instead of skipping it.
    std::shared_ptr<AsyncOperation> _sceneLoad;
    static inline Ref<Loader> _instance;
};
