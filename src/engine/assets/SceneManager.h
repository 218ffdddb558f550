#pragma once
// Scenes by name or by build index (content/Scenes/BuildSettings.json lists them in build order), single or
// additive. LoadScene takes effect at the end of the frame; LoadSceneAsync reports progress, holds at 0.9 while
// allowSceneActivation is false, and is done once the scene is active.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneAsset : public Asset {
    NAURO_TYPE(SceneAsset, Asset)
public:
    std::vector<ObjectPrototype> objects;
    void LoadContent(const Json& content, LoadContext& ctx) override;
};

class BuildSettings : public Asset {
    NAURO_TYPE(BuildSettings, Asset)
public:
    std::vector<std::string> scenes;
    static void Describe(TypeBuilder<BuildSettings>& t) { t.Field("scenes", &BuildSettings::scenes); }
};

class SceneManager {
public:
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Loads at once (program start-up and tests, outside the frame loop). False when the scene is missing.
    static bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static int SceneCount();
    static int SceneCountInBuildSettings();
    // "" for an index outside the build list.
    static std::string GetSceneNameByBuildIndex(int buildIndex);
    static int GetBuildIndexByName(std::string_view name);

    static inline Event<Scene&, LoadSceneMode> EventSceneLoaded;
    static inline Event<Scene&> EventSceneUnloaded;
    // Carries the new active scene.
    static inline Event<Scene&> EventActiveSceneChanged;
};

// Pending loads, stepped at the end of each frame.
class SceneLoader : public EngineSystem {
public:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        const SceneAsset* asset = nullptr;
        int framesWaited = 0;
        bool unload = false;
    };
    std::vector<Pending> pending;
    void OnSceneActivation() override;
};

} // namespace engine
