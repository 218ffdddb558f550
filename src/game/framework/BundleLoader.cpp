/*
 * Fetches the bundle manifest, copies its names and version hashes into the preference store, and
 * loads each listed bundle from the download cache or over the network. The store links the steps:
 * InitManager writes the list that GetAllBundles reads back, so a list from an earlier session
 * stays readable until a new manifest replaces it. DownloadBundles runs the manifest step itself
 * when it has not succeeded yet. Both sources end in LoadBundle, which checks the file's hash
 * before its folder becomes a content root.
 */
#include "game/framework/BundleLoader.h"

#include <chrono>
#include <filesystem>

#include "device/clock/Clock.h"
#include "device/common/Files.h"
#include "device/crypto/Crypto.h"
#include "device/prefs/Prefs.h"
#include "device/reachability/Reachability.h"
#include "device/settings/Settings.h"
#include "game/services/AnalyticsPlugin.h"
#include "game/services/RestClient.h"

using device::Prefs;

namespace {

// A bundle named "maps" has its hash under "BundlemapsVersion". Changing the pattern would orphan
// values already stored on devices.
std::string VersionKey(const std::string& name) { return "Bundle" + name + "Version"; }
std::string UrlKey(const std::string& name) { return "Bundle" + name + "Url"; }

// The address without its query: what identifies the blob, without the signature that grants reading it.
std::string WithoutSignature(const std::string& url) { return url.substr(0, url.find('?')); }

} // namespace

void BundleLoader::Describe(TypeBuilder<BundleLoader>& t) {
    t.Field("accountName", &BundleLoader::accountName)
        .Field("manifestUrl", &BundleLoader::manifestUrl)
        .Field("requestTimeoutSeconds", &BundleLoader::requestTimeoutSeconds)
        .Field("analyticsWaitSeconds", &BundleLoader::analyticsWaitSeconds);
}

BundleLoader* BundleLoader::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<BundleLoader>();
    return _instance.Get();
}

void BundleLoader::Awake() {
    _bundlePath =
        std::string("/") + (Application::isDevelopmentBuild ? _CONTAINER_DEBUG_NAME : _CONTAINER_NAME) + "/Android/";
    _collectionObjs.clear();
    _offlineLoadedBundles.clear();
    _offlineActiveBundles.clear();
    _forceLocalLoad = false;
}

void BundleLoader::Start() {
    if (device::Reachability::IsReachable() && !_forceLocalLoad) StartRoutine(InitManager());
}

void BundleLoader::Update() {
    if (!_managerInitialized && _manifest && !_initRunning) StartRoutine(InitManager());
}

Routine BundleLoader::InitManager() {
    _initRunning = true;
    // Dropping the old manifest first makes its presence after the request the sign of success,
    // for a missing address as well as for a failed transfer.
    _manifest.reset();
    if (manifestUrl.empty()) {
        Debug::LogError("BundleLoader: no manifest address is set (\"manifestUrl\"); no bundle can be listed.");
    } else {
        device::ManifestRequest request(manifestUrl, requestTimeoutSeconds);
        while (!request.isDone())
            co_await NextFrame();
        if (request.error().empty()) _manifest = request.manifest();
    }
    _initRunning = false;
    if (!_manifest) {
        RaiseEventDownloadError();
        co_return;
    }
    _managerInitialized = true;
    const std::vector<std::string> names = _manifest->GetAllAssetBundles();
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i > 0 ? "," : "") + names[i];
    // The comma is the separator GetAllBundles splits at, so a bundle name must not contain one.
    Prefs::SetString("DownloadedBundles", joined);
    for (const std::string& name : names)
        Prefs::SetString(VersionKey(name), _manifest->GetAssetBundleHash(name));
}

bool BundleLoader::AreBundlesDownloaded() const {
    if (_forceLocalLoad) return true;
    for (const std::string& name : GetAllBundles())
        if (!device::BundleCache::IsVersionCached(name, GetAllBundles(name))) return false;
    return true;
}

std::vector<std::string> BundleLoader::GetAllBundles() const {
    const std::string joined = Prefs::GetString("DownloadedBundles", "");
    std::vector<std::string> names;
    size_t start = 0;
    // For "a,b" the loop adds "a" and moves start to 2; the push after it adds the rest, "b",
    // which has no comma behind it.
    for (size_t end; (end = joined.find(',', start)) != std::string::npos; start = end + 1)
        names.push_back(joined.substr(start, end - start));
    names.push_back(joined.substr(start));
    return names;
}

std::string BundleLoader::GetAllBundles(const std::string& bundleName) const {
    return Prefs::GetString(VersionKey(bundleName), "");
}

std::string BundleLoader::GetLastBundleUrl(const std::string& bundleName) const {
    Debug::Log("GetLastBundleUrl: " + bundleName);
    return Prefs::GetString(UrlKey(bundleName), "");
}

std::string BundleLoader::BuildSasReadUri(const std::string& assetBundleName) const {
    // Offline no signature is made; the result is the address kept from the last successful
    // download, or "" for a bundle that never had one.
    if (!device::Reachability::IsReachable()) return GetLastBundleUrl(assetBundleName);
    using namespace std::chrono;
    const device::TimePoint now = device::Clock::UtcNow();
    // The window opens a day in the past, so a device clock running somewhat ahead of the server's
    // does not produce an address that is not valid yet.
    const std::string signedStart = device::Clock::FormatIso8601(now - hours(24));
    const std::string signedExpiry = device::Clock::FormatIso8601(now + hours(24));
    // BundlePath ends with "/", so two slashes stand before the name: the blobs are stored under that path.
    const std::string resource = _bundlePath + "/" + assetBundleName;
    const std::string key = device::Settings::GetSecret(device::Settings::StorageAccountKey);
    std::string url = RestClient::GetBlobSasUri(key, accountName, _SIGNED_READ_PERMISSIONS, signedStart, signedExpiry,
                                                resource, "b", "", "", "", "2015-04-05", "", "", "", "", "", key);
    const std::string endpoint = device::Settings::Get(BlobEndpointSetting);
    if (!url.empty() && !endpoint.empty()) {
        // Skips the scheme's own slashes to find the one that starts the path. With "https" the
        // separator is at index 5, so the search starts at 8. Everything from that slash on,
        // signature included, is kept behind the other endpoint.
        const size_t path = url.find('/', url.find("://") + 3);
        url = endpoint + url.substr(path);
    }
    return url;
}

bool BundleLoader::LoadBundle(const std::string& name, const std::string& version, bool fromCache) {
    const std::optional<device::CachedBundle> cached = device::BundleCache::Find(name, version);
    const std::optional<std::string> bytes = cached ? device::ReadWholeFile(cached->file) : std::nullopt;
    // The version doubles as the expected MD5 of the file. A bundle that is not in the cache or
    // cannot be read takes the same failure path, so beyond this block both optionals hold a
    // value.
    if (!bytes || device::Crypto::Md5Hex(*bytes) != version) {
        Debug::LogError("BundleLoader: the bundle \"" + name +
                        "\" does not match its version hash; it is thrown away, not loaded.");
        if (cached) {
            std::error_code ec;
            // Removing the file's whole folder keeps a later attempt from finding the same bad
            // copy. The error code form makes a failed removal return quietly instead of throwing.
            std::filesystem::remove_all(cached->file.parent_path(), ec);
        }
        return false;
    }
    // Comes after the hash check, so content that fails it never becomes reachable through
    // Resources.
    Resources::AddRoot(cached->contentFolder);
    _collectionObjs.emplace_back(name, *cached);
    if (fromCache) {
        _offlineLoadedBundles.push_back(name);
        _offlineActiveBundles[name] = *cached;
    }
    return true;
}

void BundleLoader::FailRun(bool report) {
    // Listeners run before the flag is cleared, so inside the error event IsDownloading still
    // returns true.
    if (report) RaiseEventDownloadError();
    _isDownloading = false;
}

Routine BundleLoader::DownloadBundles() {
    // Leaves before the start event, so a forced local run raises no events at all.
    if (_forceLocalLoad) co_return;
    std::vector<std::string> names = GetAllBundles();
    _downloadProgress = 0.0f;
    int failures = 0;
    RaiseEventDownloadStarted();
    _isDownloading = true;
    if (!_managerInitialized) {
        co_await InitManager();
        // The manifest step has reported its failure; the run ends with it.
        if (!_managerInitialized) {
            // Passing false keeps the run to one error event, since InitManager has raised it.
            FailRun(false);
            co_return;
        }
        // The list read at the top may be from an earlier session; the manifest step has just
        // rewritten it.
        names = GetAllBundles();
    }
    // At least 1, because an empty setting still yields one empty name, so the divisions below
    // never divide by zero. The loop skips that name.
    const float count = static_cast<float>(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name = names[i];
        Debug::Log("Downloading bundle " + name + " -- " + std::to_string(i) + "/" + std::to_string(names.size()));
        if (name.empty()) continue;
        const std::string version = GetAllBundles(name);
        // A cached bundle is taken without a download only if an address is stored for it too. If
        // its hash check fails, LoadBundle discards the copy and control falls through to the
        // download loop.
        if (device::BundleCache::IsVersionCached(name, version) && !GetLastBundleUrl(name).empty() &&
            LoadBundle(name, version, true))
            continue;
        for (;;) {
            // Progress at the start of this attempt, to which a failed attempt returns. With four
            // bundles and two downloaded, base is 0.5, and a half-finished third shows 0.5 + 0.5 /
            // 4 = 0.625.
            const float base = _downloadProgress;
            // Analytics starts with the session; a build without the plug-in goes on after a while.
            const float deadline = Time::unscaledTime + analyticsWaitSeconds;
            // Measured in unscaled time, so a paused game does not stretch the wait. The deadline
            // is set anew for each attempt.
            while (!AnalyticsPlugin::Instance() && Time::unscaledTime < deadline)
                co_await NextFrame();
            co_await EndOfFrame();

            const std::string url = BuildSasReadUri(name);
            if (url.empty() && device::Reachability::IsReachable()) {
                // No signed address: the account key is unusable. Trying again would not change that.
                FailRun(true);
                co_return;
            }
            auto download = std::make_unique<device::BundleDownload>(url, name, version, requestTimeoutSeconds);
            while (!download->isDone()) {
                _downloadProgress = base + download->progress() / count;
                // Losing the connection ends the run at once instead of using up the remaining
                // tries.
                if (!device::Reachability::IsReachable()) {
                    failures = 0;
                    download.reset();
                    FailRun(true);
                    co_return;
                }
                co_await NextFrame();
            }
            const bool ok = download->error().empty() && LoadBundle(name, version, download->servedFromCache());
            if (!ok) {
                // The count covers the whole run and a success does not reset it: two failures on
                // one bundle and one on a later bundle reach the limit of 3.
                if (++failures >= _MAXIMUM_DOWNLOAD_TRIES) {
                    failures = 0;
                    download.reset();
                    FailRun(true);
                    co_return;
                }
                _downloadProgress = base;
                continue;
            }
            _downloadProgress = base + 1.0f / count;
            // Offline the address can be empty; storing it would erase the entry that the cache
            // shortcut above requires.
            if (!url.empty()) {
                Debug::Log("Setting string for " + name);
                Prefs::SetString(UrlKey(name), WithoutSignature(url));
            }
            break;
        }
    }
    // Bundles taken straight from the cache add no share of their own, so the end value is set
    // outright.
    _downloadProgress = 1.0f;
    RaiseEventDownloadEnded();
    _isDownloading = false;
}

Routine BundleLoader::ClearLoadedBundles() {
    _collectionObjs.clear();
    _offlineLoadedBundles.clear();
    // Nothing to collect by hand: what the lists held is freed with them.
    co_await NextFrame();
}

void BundleLoader::RaiseEventDownloadStarted() {
    // The three raise methods do nothing when nobody listens.
    if (EventDownloadStarted.HasListeners()) EventDownloadStarted.Raise();
}
void BundleLoader::RaiseEventDownloadEnded() {
    if (EventDownloadEnded.HasListeners()) EventDownloadEnded.Raise();
}
void BundleLoader::RaiseEventDownloadError() {
    if (EventDownloadError.HasListeners()) EventDownloadError.Raise();
}
