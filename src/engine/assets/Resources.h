#pragma once
// Content assets by path under the content root: Resources::Load<T>("Episodes/Episode 1") reads
// content/Episodes/Episode 1.json once and returns the one shared instance for the run (owned by the engine).
// A missing or broken asset is a logged error naming the file; the result is then null.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Engine.h"

namespace engine {

class Resources {
public:
    // Replaces the content roots with one folder. Later loads read from it afresh.
    static void SetRoot(const std::filesystem::path& root);
    // Adds a folder searched before the others (a downloaded bundle). Later loads read afresh.
    static void AddRoot(const std::filesystem::path& root);
    static const std::vector<std::filesystem::path>& Roots();

    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, T::StaticType()));
    }
    static Asset* Load(std::string_view path, const TypeInfo& type);
    // Whether a file for this path exists (no error when it does not).
    static bool Exists(std::string_view path);
    // The asset names (without extension) in a content folder, sorted.
    static std::vector<std::string> List(std::string_view folder);
};

// The engine's asset cache; one per engine, so each test starts clean.
class ResourceCache : public EngineSystem {
public:
    std::vector<std::filesystem::path> roots;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets; // null: failed, not tried again
    std::vector<std::unique_ptr<Asset>> retired; // loaded before the roots changed; kept for their users
    ~ResourceCache() override;
    // Forgets what was loaded (when the roots change) without freeing it.
    void Forget();
};

} // namespace engine
