#pragma once
// Downloadable content bundles kept in a cloud blob container: the loader reads the bundle manifest (names and
// version hashes) into the preference store and downloads every bundle the download cache does not hold in its
// stored version, through signed read addresses valid for a day. A downloaded bundle whose contents do not
// match its version hash (the MD5 of the bundle file) is thrown away, never loaded. Start, end and failure are
// reported through class events, each run ending in exactly one of end or failure. Nothing in the game starts a
// run; only the manifest step runs when an object carries the loader.
//
// The storage account key is a secret of the device's settings (STORAGE_ACCOUNT_KEY), never content and
// never logged; the signed addresses are never stored: the store keeps each bundle's address without its
// signature.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/bundles/AssetBundles.h"
#include "game/Prelude.h"

class BundleLoader : public engine::Component {
    NAURO_TYPE(BundleLoader, engine::Component)
public:
    static inline Event<> EventDownloadStarted;
    static inline Event<> EventDownloadEnded;
    static inline Event<> EventDownloadError;

    static constexpr const char* _CONTAINER_NAME = "assetbundles";
    static constexpr const char* _CONTAINER_DEBUG_NAME = "assetbundlesdebug";
    static constexpr const char* _SIGNED_READ_PERMISSIONS = "r";
    static constexpr int _MAXIMUM_DOWNLOAD_TRIES = 3;
    // The settings entry that points the blob addresses at another endpoint (a storage emulator:
    // "http://127.0.0.1:10000"); empty for the account's own endpoint.
    static constexpr const char* BlobEndpointSetting = "STORAGE_BLOB_ENDPOINT";

    // One loaded bundle: its unpacked content folder, counted by its users.
    struct BundleData {
        std::string Name;
        device::CachedBundle Bundle;
        int RefCount = 1;
        BundleData(std::string name, device::CachedBundle bundle) : Name(std::move(name)), Bundle(std::move(bundle)) {}
        void AddReference() { ++RefCount; }
        void RemoveReference() { --RefCount; }
    };

    // Content settings: the storage account's name and where the manifest is fetched from.
    std::string accountName;
    std::string manifestUrl;
    // Seconds a manifest or bundle transfer may take before it counts as failed.
    int requestTimeoutSeconds = 30;
    // Real seconds a bundle waits for the analytics plug-in before it goes on without it.
    float analyticsWaitSeconds = 5.0f;

    static void Describe(TypeBuilder<BundleLoader>& t);

    // Found by type and cached; searched again while none is cached.
    static BundleLoader* Instance();

    bool ManagerInitialized() const { return _managerInitialized; }
    bool ForceLocalLoad() const { return _forceLocalLoad; }
    void ForceLocalLoad(bool value) { _forceLocalLoad = value; }
    // Set from the start of a run until its end, whatever the outcome.
    bool IsDownloading() const { return _isDownloading; }
    // 0 to 1 over a run.
    float DownloadProgress() const { return _downloadProgress; }
    // "/" + container + "/Android/".
    const std::string& BundlePath() const { return _bundlePath; }

    // The download run; a routine that spans frames.
    Routine DownloadBundles();
    // Empties the loaded bundles; ends after one frame.
    Routine ClearLoadedBundles();
    // True when ForceLocalLoad; otherwise every stored bundle is in the cache with its stored version.
    bool AreBundlesDownloaded() const;
    // "DownloadedBundles" split at ","; an empty setting gives one empty name.
    std::vector<std::string> GetAllBundles() const;
    // The stored version hash of a bundle ("" when none).
    std::string GetAllBundles(const std::string& bundleName) const;
    // The stored address of a bundle's last successful download, without its signature; "" when none.
    std::string GetLastBundleUrl(const std::string& bundleName) const;
    // The address to download a bundle from: signed for a day, or offline the stored one. "" when no address
    // can be made (an unusable account key).
    std::string BuildSasReadUri(const std::string& assetBundleName) const;

    const std::vector<BundleData>& LoadedBundles() const { return _collectionObjs; }
    const std::vector<std::string>& OfflineLoadedBundles() const { return _offlineLoadedBundles; }

    void RaiseEventDownloadStarted();
    void RaiseEventDownloadEnded();
    void RaiseEventDownloadError();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The manifest step.
    Routine InitManager();
    // Unpacked into the content roots; false when the cached copy does not match its hash.
    bool LoadBundle(const std::string& name, const std::string& version, bool fromCache);
    // Ends a run with one failure report (unless the manifest step made it already).
    void FailRun(bool report);

    std::vector<BundleData> _collectionObjs;
    std::vector<std::string> _offlineLoadedBundles;
    std::map<std::string, device::CachedBundle> _offlineActiveBundles;
    std::optional<device::BundleManifest> _manifest;
    bool _managerInitialized = false;
    bool _forceLocalLoad = false;
    bool _isDownloading = false;
    bool _initRunning = false;
    float _downloadProgress = 0.0f;
    std::string _bundlePath;
    static inline Ref<BundleLoader> _instance;
};
