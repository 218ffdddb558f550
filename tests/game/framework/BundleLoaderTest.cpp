/*
 * Runs BundleLoader against a loopback HTTP server that plays both the manifest host and the blob
 * storage, and checks what is requested, cached, loaded and reported. A test sets the manifest and
 * a queue of faults per bundle, creates a loader, and steps frames until the run ends. Serve
 * answers from that shared state and records each bundle request. The loader's three events are
 * collected as letters in one string, so "SE" is a good run and "SX" a failed one, and their order
 * is checked along with their number.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "device/bundles/AssetBundles.h"
#include "device/crypto/Crypto.h"
#include "device/http/LoopbackServer.h"
#include "device/prefs/Prefs.h"
#include "game/framework/BundleLoader.h"
#include "game/services/AnalyticsPlugin.h"
#include "game/services/ServicesTest.h"

#if defined(NAURO_LOOPBACK_SERVER)
namespace {

namespace fs = std::filesystem;
using device::Prefs;
using testing_device::LoopbackServer;

// A storage account key as the settings would hold it (Base64), never a part of the content.
const std::string kAccountKey = device::Crypto::Base64Encode("loopback-account-key-0123456789");

// The text depends on the name alone, so the manifest hash, the served body and the expected cache
// entry agree without a shared table. For "alpha" it holds one resource, Bonus/alpha, with the
// text "from alpha".
std::string BundleText(const std::string& name) {
    return R"({"files": {"Bonus/)" + name + R"(.json": {"$type": "TextAsset", "text": "from )" + name + R"("}}})";
}
// This hash of the bundle text is what the manifest lists and what the cache takes as the version.
std::string Hash(const std::string& text) { return device::Crypto::Md5Hex(text); }

class BundleLoaderTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Prefs::UseInMemory();
        // The test's name is part of the folder, so tests running side by side do not share a
        // cache. The folder is emptied first, or files left by an aborted run would count as
        // cached bundles.
        cacheFolder = fs::temp_directory_path() /
                      ("nauro-bundles-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(cacheFolder);
        device::BundleCache::SetFolder(cacheFolder);
        server.server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        server.Start();
        SetSetting(device::Settings::StorageAccountKey, kAccountKey);
        SetSetting(BundleLoader::BlobEndpointSetting, server.Url(""));
        // S, E and X stand for started, ended and error. The tokens are kept because removal needs
        // them.
        tokens[0] = BundleLoader::EventDownloadStarted.Add([this] { events += "S"; });
        tokens[1] = BundleLoader::EventDownloadEnded.Add([this] { events += "E"; });
        tokens[2] = BundleLoader::EventDownloadError.Add([this] { events += "X"; });
    }
    // The events are static and their handlers capture this fixture, so they have to be removed
    // before it is destroyed. The server is stopped here for the same reason, as its handler uses
    // the fixture's members.
    void TearDown() override {
        BundleLoader::EventDownloadStarted.Remove(tokens[0]);
        BundleLoader::EventDownloadEnded.Remove(tokens[1]);
        BundleLoader::EventDownloadError.Remove(tokens[2]);
        server.Stop();
        fs::remove_all(cacheFolder);
        ServicesTest::TearDown();
    }

    // What the server does with a bundle request; the manifest is always served from `manifest`.
    enum class Fault { None, NotFound, ServerError, Truncated, WrongHash, Slow, Dropped };

    // Answers one request on the server's side. The state shared with the test is read under the
    // lock, and the reply to a bundle request is built after the lock is released.
    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex);
        // Manifest requests return before anything is recorded, so paths and queries hold bundle
        // requests only.
        if (req.path == "/manifest.json") {
            if (manifestStatus != 200) {
                res.status = manifestStatus;
                return;
            }
            res.set_content(manifest, "application/json");
            return;
        }
        // Recorded before the fault is played, so a slow or dropped request counts as a try, and a
        // test can see that a request has arrived while its reply is still pending.
        paths.push_back(req.path);
        queries.push_back(req.params);
        // Takes what follows the last slash: "/assetbundlesdebug/Android//alpha" gives "alpha".
        const std::string name = req.path.substr(req.path.rfind('/') + 1);
        Fault fault = Fault::None;
        // Each request uses up one fault from the front of the bundle's queue. Once the queue is
        // empty the bundle is served correctly, so a single queued fault means that the second try
        // succeeds.
        if (!faults[name].empty()) {
            fault = faults[name].front();
            faults[name].erase(faults[name].begin());
        }
        const std::string body = BundleText(name);
        // Released before the reply, because the slow case sleeps for 2.5 seconds and would block
        // other requests and SetManifest for that long.
        lock.unlock();
        switch (fault) {
            case Fault::None:
                res.set_content(body, "application/json");
                break;
            case Fault::NotFound:
                res.status = 404;
                break;
            case Fault::ServerError:
                res.status = 500;
                break;
            case Fault::Truncated:
                // The length header matches the halved body, so the transfer itself succeeds and
                // only a check of the content can find the fault.
                res.set_content(body.substr(0, body.size() / 2), "application/json");
                break;
            case Fault::WrongHash:
                // A complete, well-formed bundle made for another name: for "alpha" it is the text
                // of "alphax", whose hash differs from the manifest's.
                res.set_content(BundleText(name + "x"), "application/json");
                break;
            case Fault::Slow:
                // Longer than the timeout of one second that MakeLoader sets, so the request runs
                // out of time unless a test raises the limit.
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                res.set_content(body, "application/json");
                break;
            case Fault::Dropped:
                // Announces the full size, sends half and then returns false, which breaks off the
                // transfer. Unlike the truncated case, the client can tell from the length that
                // the body is short.
                res.set_content_provider(body.size(), "application/json",
                                         [body](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset > 0) return false;
                                             sink.write(body.data(), body.size() / 2);
                                             return true;
                                         });
                break;
        }
    }

    // Lists each name with the hash of its correct text. The JSON is assembled before the lock is
    // taken, and only the assignment is guarded.
    void SetManifest(const std::vector<std::string>& names) {
        std::string entries;
        for (const std::string& n : names)
            entries += (entries.empty() ? "" : ", ") + ("\"" + n + "\": \"" + Hash(BundleText(n)) + "\"");
        std::lock_guard lock(mutex);
        manifest = "{\"bundles\": {" + entries + "}}";
    }

    // The object stays inactive until the fields are set, so the loader becomes active with its
    // manifest address in place. With withAnalytics false no plug-in registry is made, which
    // leaves the loader to its own waiting time.
    BundleLoader& MakeLoader(bool withAnalytics = true) {
        if (withAnalytics) MakeRegistry({&MakePlugin<AnalyticsPlugin>("Analytics")}, {});
        GameObject* go = GameObject::Create("BundleLoader");
        go->SetActive(false);
        auto* loader = go->AddComponent<BundleLoader>();
        loader->accountName = "nauroassets";
        loader->manifestUrl = server.Url("/manifest.json");
        loader->requestTimeoutSeconds = 1;
        go->SetActive(true);
        return *loader;
    }

    // Runs the manifest step (started before the first frame), then a download run to its end.
    void Run(BundleLoader& loader) {
        // A failed manifest step reports an error and leaves the loader uninitialised, so the wait
        // also ends on an event.
        StepUntil([&] { return loader.ManagerInitialized() || !events.empty(); });
        loader.StartRoutine(loader.DownloadBundles());
        ASSERT_TRUE(StepUntil([&] { return !loader.IsDownloading(); }));
        // Two more frames give a late event the chance to appear, such as a success reported after
        // an error.
        StepFrames(2);
    }

    fs::path cacheFolder;
    LoopbackServer server;
    // Taken by Serve and SetManifest, since requests are answered while the test is stepping
    // frames.
    std::mutex mutex;
    std::string manifest = "{\"bundles\": {}}";
    int manifestStatus = 200;
    // Faults still to be played, by bundle name, first one first.
    std::map<std::string, std::vector<Fault>> faults;
    std::vector<std::string> paths;
    // Runs parallel to paths: the entry at an index belongs to the request at the same index.
    std::vector<httplib::Params> queries;
    std::string events;
    int tokens[3] = {};
};

TEST_F(BundleLoaderTest, AGoodRunDownloadsCachesUnderSafeNamesAndLoads) {
    SetManifest({"alpha", "beta"});
    // The search starts at 1 to pass the outer brace and finds the one that opens the bundle list.
    // The new entry goes in front of the others, hence its trailing comma. Used as a folder name,
    // "../evil" would lead out of the cache folder.
    manifest.insert(manifest.find('{', 1) + 1, "\"../evil\": \"0123\", ");
    BundleLoader& loader = MakeLoader();
    EXPECT_EQ(loader.BundlePath(), "/assetbundlesdebug/Android/");
    Run(loader);

    EXPECT_EQ(events, "SE");
    EXPECT_FALSE(loader.IsDownloading());
    EXPECT_EQ(loader.DownloadProgress(), 1.0f);
    EXPECT_EQ(Prefs::GetString("DownloadedBundles"), "alpha,beta") << "the unsafe name is left out";
    EXPECT_EQ(loader.GetAllBundles("alpha"), Hash(BundleText("alpha")));
    ASSERT_EQ(paths,
              (std::vector<std::string>{"/assetbundlesdebug/Android//alpha", "/assetbundlesdebug/Android//beta"}))
        << "two slashes stand before the name, as the blobs are stored";
    for (const auto& q : queries) {
        EXPECT_EQ(q.find("sv")->second, "2015-04-05");
        EXPECT_EQ(q.find("sr")->second, "b");
        EXPECT_EQ(q.find("sp")->second, "r");
        EXPECT_FALSE(q.find("sig")->second.empty());
    }
    EXPECT_TRUE(device::BundleCache::IsVersionCached("alpha", Hash(BundleText("alpha"))));
    EXPECT_TRUE(fs::exists(cacheFolder / "beta"));
    // A directory iterator equals the end iterator when the folder is empty, so this checks that
    // alpha's folder has content.
    EXPECT_EQ(fs::directory_iterator(cacheFolder / "alpha") != fs::directory_iterator(), true);
    EXPECT_TRUE(loader.AreBundlesDownloaded());
    ASSERT_EQ(loader.LoadedBundles().size(), 2u);
    EXPECT_EQ(loader.LoadedBundles()[0].Name, "alpha");
    EXPECT_EQ(loader.LoadedBundles()[0].RefCount, 1);
    EXPECT_TRUE(Resources::Exists("Bonus/beta")) << "a loaded bundle's content is reachable";

    const std::string stored = Prefs::GetString("BundlealphaUrl");
    EXPECT_EQ(stored, server.Url("/assetbundlesdebug/Android//alpha")) << "the stored address carries no signature";
    EXPECT_TRUE(log.Contains("Downloading bundle alpha -- 0/2"));
    EXPECT_TRUE(log.Contains("Setting string for beta"));
    EXPECT_FALSE(LogHolds(kAccountKey));
    EXPECT_FALSE(LogHolds("sig="));

    // A second run finds both in the cache with their addresses and downloads nothing.
    events.clear();
    Run(loader);
    EXPECT_EQ(events, "SE");
    // The list was not cleared with the events, so the count of 2 is still that of the first run.
    EXPECT_EQ(paths.size(), 2u);
}

TEST_F(BundleLoaderTest, EachFaultIsOneErrorNeverFollowedBySuccessAndLoadsNothing) {
    const std::pair<Fault, const char*> cases[] = {
        {Fault::NotFound, "404"},   {Fault::ServerError, "500"}, {Fault::Truncated, "truncated"},
        {Fault::WrongHash, "hash"}, {Fault::Slow, "slow"},       {Fault::Dropped, "dropped"},
    };
    for (const auto& [fault, label] : cases) {
        SCOPED_TRACE(label);
        // Removes the bundle list and addresses stored by the case before. The cache is left
        // alone, which works because each case uses its own bundle name.
        Prefs::DeleteAll();
        const std::string name = std::string("b") + label;
        SetManifest({name});
        // Three faults match the three tries. A fourth request would be served correctly and end
        // the run with E, so the events would show an extra try as well.
        faults[name] = {fault, fault, fault};
        events.clear();
        paths.clear();
        BundleLoader& loader = MakeLoader();
        Run(loader);
        EXPECT_EQ(events, "SX");
        EXPECT_FALSE(loader.IsDownloading());
        EXPECT_EQ(paths.size(), 3u) << "three tries";
        EXPECT_TRUE(loader.LoadedBundles().empty());
        EXPECT_FALSE(device::BundleCache::IsVersionCached(name, Hash(BundleText(name))));
        EXPECT_EQ(Prefs::GetString("Bundle" + name + "Url"), "");
        // Each pass makes a new loader, so the old one is removed before the next case starts.
        engine::DestroyImmediate(&loader.GetGameObject());
    }
}

TEST_F(BundleLoaderTest, FailuresCountOverTheWholeRun) {
    SetManifest({"first", "last"});
    faults["first"] = {Fault::ServerError};
    // One failure for each bundle makes two in the run, below the limit of three, so both are
    // tried again and load.
    faults["last"] = {Fault::NotFound};
    BundleLoader& loader = MakeLoader();
    Run(loader);
    EXPECT_EQ(events, "SE") << "two failures in a run are tried again";
    EXPECT_EQ(loader.LoadedBundles().size(), 2u);

    Prefs::DeleteAll();
    // Both the stored addresses and the cached files have to go, or the second run would find the
    // bundles and send no requests.
    fs::remove_all(cacheFolder);
    events.clear();
    faults["first"] = {Fault::ServerError};
    // The count is not reset when a bundle succeeds: one failure on "first" plus two on "last"
    // makes three, although neither bundle failed three times.
    faults["last"] = {Fault::NotFound, Fault::Truncated};
    BundleLoader& again = MakeLoader();
    Run(again);
    EXPECT_EQ(events, "SX") << "one failure on the first and two on the last end the run";
}

TEST_F(BundleLoaderTest, ProgressSkipsACachedBundleWithItsAddress) {
    SetManifest({"one", "two", "three"});
    BundleLoader& loader = MakeLoader();
    StepUntil([&] { return loader.ManagerInitialized(); });
    // The names come back sorted, not as SetManifest wrote them, so "three" stands between the two
    // bundles that need a download.
    ASSERT_EQ(loader.GetAllBundles(), (std::vector<std::string>{"one", "three", "two"})) << "the manifest's order";
    ASSERT_EQ(device::BundleCache::Store("three", Hash(BundleText("three")), BundleText("three")), "");
    // The online run skips a bundle when it is in the cache and also has a stored address, so both
    // are put in place here.
    Prefs::SetString("BundlethreeUrl", "https://example.invalid/three");
    std::vector<float> seen;
    loader.StartRoutine(loader.DownloadBundles());
    StepUntil([&] {
        // Keeps a value only when it differs from the last one, which leaves the sequence of
        // distinct steps.
        if (seen.empty() || seen.back() != loader.DownloadProgress()) seen.push_back(loader.DownloadProgress());
        return !loader.IsDownloading();
    });
    EXPECT_EQ(events, "SE");
    EXPECT_EQ(paths, (std::vector<std::string>{"/assetbundlesdebug/Android//one", "/assetbundlesdebug/Android//two"}));
    auto has = [&](float v) {
        for (float s : seen)
            if (std::abs(s - v) < 1e-5f) return true;
        return false;
    };
    // Each of the three bundles is worth a third. The first download brings 1/3, the skipped one
    // adds no step of its own, the last rises to 2/3 at most, and the end of the run sets 1.
    EXPECT_TRUE(has(1.0f / 3.0f));
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "the progress never goes back without a failure";
    for (float s : seen)
        if (s > 1.0f / 3.0f + 1e-5f && s < 1.0f) {
            EXPECT_LE(s, 2.0f / 3.0f + 1e-5f) << "the last download adds a third";
        }
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(loader.OfflineLoadedBundles(), (std::vector<std::string>{"three"}));
}

TEST_F(BundleLoaderTest, TheManifestStepFailsOnceAndTheRunEndsWithIt) {
    manifestStatus = 500;
    BundleLoader& loader = MakeLoader();
    // No run has been started yet, so the single X comes from the loader's own manifest step.
    StepUntil([&] { return !events.empty(); });
    EXPECT_EQ(events, "X") << "the manifest step at start-up";
    EXPECT_FALSE(loader.ManagerInitialized());
    events.clear();
    loader.StartRoutine(loader.DownloadBundles());
    ASSERT_TRUE(StepUntil([&] { return !loader.IsDownloading(); }));
    StepFrames(2);
    EXPECT_EQ(events, "SX") << "no success report after the failed manifest";
    // The run asks for the manifest again and stops when that fails, before it requests any
    // bundle.
    EXPECT_TRUE(paths.empty());
}

TEST_F(BundleLoaderTest, ABadKeyIsAnErrorAndTheKeyIsNeverLogged) {
    // The hyphens and exclamation marks are outside the standard Base64 alphabet, so the key
    // cannot be decoded and no address can be signed. The run fails before a bundle request is
    // sent.
    const std::string badKey = "not-base64-key!!";
    SetSetting(device::Settings::StorageAccountKey, badKey);
    SetManifest({"alpha"});
    BundleLoader& loader = MakeLoader();
    Run(loader);
    EXPECT_EQ(events, "SX");
    EXPECT_FALSE(loader.IsDownloading());
    EXPECT_TRUE(paths.empty());
    EXPECT_FALSE(LogHolds(badKey));
}

TEST_F(BundleLoaderTest, WithoutAnAnalyticsPlugInTheRunGoesOnAfterAWhile) {
    SetManifest({"alpha"});
    BundleLoader& loader = MakeLoader(false);
    // Shortens the wait for analytics so that the test does not sit through the default. It is set
    // before the download run starts.
    loader.analyticsWaitSeconds = 0.5f;
    Run(loader);
    EXPECT_EQ(events, "SE");
    EXPECT_EQ(loader.LoadedBundles().size(), 1u);
}

TEST_F(BundleLoaderTest, LosingTheNetworkMidDownloadEndsTheRun) {
    SetManifest({"alpha"});
    faults["alpha"] = {Fault::Slow};
    BundleLoader& loader = MakeLoader();
    // Well above the 2.5 seconds of the slow reply, so the lost network has to end the run and not
    // the timeout.
    loader.requestTimeoutSeconds = 10;
    StepUntil([&] { return loader.ManagerInitialized(); });
    loader.StartRoutine(loader.DownloadBundles());
    // The network goes only after the request has reached the server, which puts the loss in the
    // middle of a download.
    StepUntil([&] { return !paths.empty(); });
    device::Reachability::SetOverride(device::NetworkReachability::NotReachable);
    ASSERT_TRUE(StepUntil([&] { return !loader.IsDownloading(); }));
    StepFrames(2);
    EXPECT_EQ(events, "SX");
    EXPECT_TRUE(loader.LoadedBundles().empty());
}

TEST_F(BundleLoaderTest, AnEmptyListEndsAtOnceAndForceLocalLoadSkipsEverything) {
    BundleLoader& loader = MakeLoader();
    EXPECT_FALSE(loader.AreBundlesDownloaded()) << "nothing stored yet";
    // An empty list is reported as one empty name, not as an empty vector. The run below must not
    // take that name for a bundle to request.
    EXPECT_EQ(loader.GetAllBundles(), (std::vector<std::string>{""}));
    Run(loader);
    EXPECT_EQ(events, "SE");
    EXPECT_TRUE(paths.empty());

    events.clear();
    loader.ForceLocalLoad(true);
    EXPECT_TRUE(loader.AreBundlesDownloaded());
    loader.StartRoutine(loader.DownloadBundles());
    // No frame is stepped in between: with local loading forced, the routine finishes at once and
    // reports neither a start nor an end.
    EXPECT_EQ(events, "");
    EXPECT_FALSE(loader.IsDownloading());
}

TEST_F(BundleLoaderTest, OfflineOnlyCachedBundlesLoad) {
    SetManifest({"alpha"});
    BundleLoader& loader = MakeLoader();
    // The list of bundles comes from the manifest, so that step has to finish before the network
    // is switched off.
    StepUntil([&] { return loader.ManagerInitialized(); });
    ASSERT_EQ(device::BundleCache::Store("alpha", Hash(BundleText("alpha")), BundleText("alpha")), "");
    device::Reachability::SetOverride(device::NetworkReachability::NotReachable);
    EXPECT_EQ(loader.BuildSasReadUri("alpha"), "") << "offline the stored address serves, and there is none";
    loader.StartRoutine(loader.DownloadBundles());
    ASSERT_TRUE(StepUntil([&] { return !loader.IsDownloading(); }));
    EXPECT_EQ(events, "SE");
    // Offline the cached copy is enough: alpha has no stored address here, and the run still loads
    // it and ends well.
    EXPECT_EQ(loader.OfflineLoadedBundles(), (std::vector<std::string>{"alpha"}));
    EXPECT_TRUE(paths.empty());

    // Checked without stepping a frame, so the routine has to empty both lists before it first
    // yields.
    loader.StartRoutine(loader.ClearLoadedBundles());
    EXPECT_TRUE(loader.LoadedBundles().empty());
    EXPECT_TRUE(loader.OfflineLoadedBundles().empty());
}

} // namespace
#endif
