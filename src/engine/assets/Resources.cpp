/*
 * Turns a content path into a shared asset: the path is checked, searched for in the roots in
 * order, read whole, then either wrapped as text or parsed as JSON whose "$type" picks the class
 * to create. The asset goes into the current engine's cache under the path alone, and a path that
 * fails to load is stored as null, so a later Load answers without reading the disk. Changing the
 * roots empties that cache but sets the old assets aside, which keeps pointers already handed out
 * valid.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"

namespace engine {
namespace {
ResourceCache& Cache() { return Engine::Current().GetSystem<ResourceCache>(); }

// Content paths are relative and stay inside the content roots.
bool SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // With <= a trailing slash still gets its empty last segment: for "a/" start becomes 2, equal
    // to the size, the segment is "" and the loop ends.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view seg = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (seg == ".." || seg == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::filesystem::path FindFile(std::string_view path, bool text) {
    static const char* const jsonExt[] = {".json"};
    static const char* const textExt[] = {".xml", ".txt", ".json"};
    // Root order outranks extension order: for a text request, a .json in the first root wins over
    // an .xml in the second.
    for (const auto& root : Cache().roots) {
        if (text) {
            for (const char* ext : textExt) {
                auto p = root / (std::string(path) + ext);
                if (std::filesystem::is_regular_file(p)) return p;
            }
        } else {
            for (const char* ext : jsonExt) {
                auto p = root / (std::string(path) + ext);
                if (std::filesystem::is_regular_file(p)) return p;
            }
        }
    }
    return {};
}

bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
} // namespace

ResourceCache::~ResourceCache() = default;

void Asset::LoadContent(const Json& content, LoadContext& ctx) {
    BindContext bind;
    bind.file = ctx.file;
    for (const auto& apply : CompileFields(GetType(), content, ctx))
        apply(static_cast<Object*>(this), bind);
    // Runs what was put off during binding, now that every field has been applied.
    bind.RunDeferred();
}

void Resources::SetRoot(const std::filesystem::path& root) {
    ResourceCache& cache = Cache();
    cache.roots = {root};
    cache.Forget();
}
void Resources::AddRoot(const std::filesystem::path& root) {
    ResourceCache& cache = Cache();
    // Put in front so that FindFile meets it first. The cache is dropped because a path may now
    // lead to a different file.
    cache.roots.insert(cache.roots.begin(), root);
    cache.Forget();
}

void ResourceCache::Forget() {
    // Loaded assets may still be referenced by live objects: keep them alive, but load afresh from now on.
    for (auto& [path, asset] : assets)
        if (asset) retired.push_back(std::move(asset));
    // This also drops the null entries, so paths that failed before are tried again.
    assets.clear();
}
const std::vector<std::filesystem::path>& Resources::Roots() { return Cache().roots; }

bool Resources::Exists(std::string_view path) {
    // No type is given here, so both the asset and the text extensions are tried.
    return SafePath(path) && (!FindFile(path, false).empty() || !FindFile(path, true).empty());
}

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> names;
    if (!folder.empty() && !SafePath(folder)) return names;
    for (const auto& root : Cache().roots) {
        // With an error code, a root that lacks the folder gives an empty walk instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / std::string(folder), ec))
            if (entry.is_regular_file()) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    // unique only removes neighbours, hence the sort. A name found in two roots, or with two
    // extensions, is listed once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

Asset* Resources::Load(std::string_view path, const TypeInfo& type) {
    ResourceCache& cache = Cache();
    // A null entry is returned as it is, without a second error message.
    if (auto it = cache.assets.find(path); it != cache.assets.end()) {
        Asset* a = it->second.get();
        if (a && !a->IsA(type)) {
            Debug::LogError("ERROR: asset '" + std::string(path) + "' is a " + a->GetType().name + ", not a " +
                            type.name + ".");
            return nullptr;
        }
        return a;
    }
    const std::string key(path);
    auto fail = [&](const std::string& message) -> Asset* {
        Debug::LogError("ERROR: " + message);
        cache.assets[key] = nullptr;
        return nullptr;
    };
    if (!SafePath(path)) return fail("'" + key + "' is not a content path (relative, without '..').");
    const bool isText = type.IsA(TextAsset::StaticType());
    const std::filesystem::path file = FindFile(path, isText);
    if (file.empty()) return fail("missing asset '" + key + "' (no such file under the content folder).");
    std::string raw;
    if (!ReadFile(file, raw)) return fail("cannot read '" + file.string() + "'.");

    // A .json file found for a text request carries on below, so it needs a "$type" like other
    // assets.
    if (isText && file.extension() != ".json") {
        auto text = std::make_unique<TextAsset>();
        text->name = file.stem().string();
        text->path = key;
        text->text = std::move(raw);
        Asset* a = text.get();
        cache.assets[key] = std::move(text);
        return a;
    }

    LoadContext ctx{file.string(), ""};
    // With exceptions off, bad input gives a discarded value, which is tested next.
    Json content = Json::parse(raw, nullptr, false);
    if (content.is_discarded()) {
        // Parse again for the message: the non-throwing form does not say where the fault is.
        std::string where = "bad JSON";
        try {
            const Json again = Json::parse(raw);
            (void)again;
        } catch (const Json::exception& e) {
            // Any kind: a number too large for a double is an out-of-range error, not a parse error.
            where = e.what();
        }
        return fail(file.string() + ": " + where);
    }
    if (!content.is_object() || !content.contains("$type") || !content["$type"].is_string())
        return fail(file.string() + ": an asset file needs a \"$type\".");
    const std::string typeName = content["$type"].get<std::string>();
    const TypeInfo* actual = TypeRegistry::Find(typeName);
    if (!actual) return fail(file.string() + ": unknown type '" + typeName + "'.");
    // The isAsset test is what makes the static_cast to Asset below valid.
    if (!actual->isAsset || !actual->create) return fail(file.string() + ": '" + typeName + "' is not an asset type.");
    if (!actual->IsA(type)) {
        // Not cached: the asset is fine, only this request asked for the wrong type.
        Debug::LogError("ERROR: " + file.string() + ": is a " + typeName + " where a " + type.name + " was asked for.");
        return nullptr;
    }
    std::unique_ptr<Object> made = actual->create();
    auto* asset = static_cast<Asset*>(made.get());
    asset->name = file.stem().string();
    asset->path = key;
    // Cached before its fields load, so that assets naming each other find one another.
    cache.assets[key] = std::unique_ptr<Asset>(static_cast<Asset*>(made.release()));
    // The cache owns the asset by now. Nested loads may add entries meanwhile, but the object
    // itself does not move, so the pointer holds.
    asset->LoadContent(content, ctx);
    return asset;
}

namespace detail {
Asset* LoadAssetForField(const std::string& path, const TypeInfo& type, LoadContext& ctx, std::string_view field) {
    Asset* a = Resources::Load(path, type);
    // Load is silent for a path that already failed, so this may be the only message, and it names
    // the field that asked.
    if (!a) ctx.Error(field, "the asset \"@" + path + "\" could not be loaded (left empty)");
    return a;
}
} // namespace detail

} // namespace engine
