#pragma once
// Content bundles: a manifest of bundle names with version hashes, and a download cache keyed by name and
// version. A bundle is one JSON file of content files ({"files": {"Episodes/Episode 1.json": {...},
// "GameText/GameText_English.xml": "<text>"}}); once downloaded it is unpacked into its cache folder,
// laid out as the content root is, for Resources to load from.
#include "device/http/HttpRequest.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace device {

struct BundleManifest {
    std::map<std::string, std::string> hashes; // bundle name -> version hash

    std::vector<std::string> GetAllAssetBundles() const;
    // Empty when the manifest does not list the bundle.
    std::string GetAssetBundleHash(const std::string& name) const;
    // {"bundles": {"name": "hash", ...}}; entries with unsafe names or versions are logged and left out.
    static std::optional<BundleManifest> Parse(const std::string& text, std::string& error);
};

// The manifest, fetched and parsed; polled once per frame.
class ManifestRequest {
public:
    // timeoutSeconds bounds the whole transfer (0: no limit).
    explicit ManifestRequest(const std::string& url, long timeoutSeconds = 0);
    bool isDone();
    float progress() const;
    const std::string& error() const { return _error; }
    const BundleManifest& manifest() const { return _manifest; }

private:
    std::unique_ptr<HttpRequest> _request;
    bool _done = false;
    std::string _error;
    BundleManifest _manifest;
};

struct CachedBundle {
    std::string name;
    std::string version;
    std::filesystem::path contentFolder; // the unpacked files, relative paths as in the bundle
    std::filesystem::path file;          // the bundle file as downloaded
};

// A bundle fetched into the cache, or found there; polled once per frame. Releasing it (destroying it)
// aborts a running download; the cache keeps what completed.
class BundleDownload {
public:
    // timeoutSeconds bounds the whole transfer (0: no limit).
    BundleDownload(const std::string& url, const std::string& name, const std::string& version,
                   long timeoutSeconds = 0);
    ~BundleDownload();
    bool isDone();
    float progress() const;
    const std::string& error() const { return _error; }
    bool servedFromCache() const { return _fromCache; }
    // Set once done without error.
    const std::optional<CachedBundle>& bundle() const { return _bundle; }

private:
    void Finish();
    std::string _name;
    std::string _version;
    std::unique_ptr<HttpRequest> _request;
    bool _done = false;
    bool _fromCache = false;
    std::string _error;
    std::optional<CachedBundle> _bundle;
};

class BundleCache {
public:
    // $XDG_CACHE_HOME/nauroar/bundles, else ~/.cache/nauroar/bundles, unless SetFolder said otherwise.
    static std::filesystem::path Folder();
    static void SetFolder(const std::filesystem::path& folder);
    // [A-Za-z0-9._-] only, and not "." or "..": the only names and versions used as file names.
    static bool IsValidName(const std::string& name);
    static bool IsVersionCached(const std::string& name, const std::string& version);
    static std::optional<CachedBundle> Find(const std::string& name, const std::string& version);
    // Unpacks a bundle's text into the cache; returns an error text or "". Used by downloads.
    static std::string Store(const std::string& name, const std::string& version, const std::string& bundleText);
};

} // namespace device
