/*
 * Checks that asset bundles are validated, unpacked into a cache folder by name and version, and
 * served from there when asked for again. The first tests need no server: they hand in names,
 * bundle texts and manifests directly and search the temporary root for stray files. The others
 * are built when NAURO_LOOPBACK_SERVER is defined, and fetch from a local HTTP server, polling an
 * operation until it is done. A test gets a new root folder, so it starts with nothing cached.
 */
#include "device/bundles/AssetBundles.h"
#include "device/http/LoopbackServer.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using device::BundleCache;
using device::BundleDownload;
using device::BundleManifest;

class BundlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nauro-bundles-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        // The cache sits one level below the root, so that a bundle named ../evil, if it were let
        // through, would land in the root, where OutsideCache finds it and TearDown removes it.
        BundleCache::SetFolder(_root / "cache");
    }
    void TearDown() override { fs::remove_all(_root); }

    // Files directly under the test's root other than the cache: what a path escape would leave behind.
    std::vector<fs::path> OutsideCache() const {
        std::vector<fs::path> found;
        // The cache folder's own path matches as well, so it is left out along with its contents.
        for (const auto& e : fs::recursive_directory_iterator(_root))
            if (e.path().string().find("/cache") == std::string::npos) found.push_back(e.path());
        return found;
    }
    fs::path _root;
};

// Returns the whole file as text. A file that cannot be opened gives an empty string, which then
// fails the caller's comparison.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(BundlesTest, NamesAreCheckedBeforeAnyFileIsTouched) {
    // Letters, digits, underscore, hyphen and dot may form a name. The names "." and ".." are
    // refused although dots are allowed, because as path parts they mean the folder itself and its
    // parent. Separators, spaces, line breaks and bytes outside ASCII are refused too.
    const std::pair<const char*, bool> cases[] = {
        {"episode1", true},     {"Episode_1.v2-b", true}, {"", false},     {".", false},    {"..", false},
        {"../evil", false},     {"a/b", false},           {"a\\b", false}, {"/etc", false}, {"name with space", false},
        {"caf\xC3\xA9", false}, {"x\n", false},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(BundleCache::IsValidName(name), valid) << name;

    engine::LogCapture log;
    // The refusal comes from the constructor, so the download is done at once, without polling.
    BundleDownload download("http://127.0.0.1:1/never", "../evil", "abc");
    EXPECT_TRUE(download.isDone());
    EXPECT_NE(download.error().find("refused the bundle name \"../evil\""), std::string::npos);
    EXPECT_FALSE(download.bundle());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "refused the bundle name"));
    // The version becomes a folder name as well, so it is held to the same check: the version ".."
    // would lead from the bundle's folder back to the cache itself.
    BundleDownload badVersion("http://127.0.0.1:1/never", "episode1", "..");
    EXPECT_FALSE(badVersion.error().empty());
    EXPECT_TRUE(OutsideCache().empty());
    EXPECT_FALSE(BundleCache::IsVersionCached("../evil", "abc"));
}

TEST_F(BundlesTest, BundleWithAPathOutOfItsFolderIsRefusedWhole) {
    // The first text pairs a good file with a bad one, and the good one must not get the version
    // cached. The others hold an absolute path, a "." segment, an object where an xml file needs
    // text, no files entry, and no JSON at all. An object is fine as the content of a json file.
    const char* bad[] = {
        R"({"files": {"ok.json": {}, "../../escape.json": {}}})",
        R"({"files": {"/tmp/abs.json": {}}})",
        R"({"files": {"a/./b.json": {}}})",
        R"({"files": {"GameText/x.xml": {"not": "text"}}})",
        R"({"no files": 1})",
        "not json",
    };
    for (const char* text : bad) {
        // Store returns an error text, which is empty on success.
        EXPECT_FALSE(BundleCache::Store("episode1", "v1", text).empty()) << text;
        EXPECT_FALSE(BundleCache::IsVersionCached("episode1", "v1")) << text;
    }
    EXPECT_TRUE(OutsideCache().empty());
}

TEST_F(BundlesTest, ManifestParsingLeavesOutUnsafeEntries) {
    std::string error;
    engine::LogCapture log;
    // One entry is good. The other three have a bad name, a bad hash and a hash that is not a
    // string; they are left out with one logged error apiece, hence the count of 3. The manifest
    // itself still parses, unlike the array further down, which is refused whole.
    const auto manifest = BundleManifest::Parse(
        R"({"bundles": {"episode1": "a1b2", "../x": "c3", "episode2": "../up", "e3": 5}})", error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->GetAllAssetBundles(), std::vector<std::string>{"episode1"});
    EXPECT_EQ(manifest->GetAssetBundleHash("episode1"), "a1b2");
    EXPECT_EQ(manifest->GetAssetBundleHash("missing"), "");
    EXPECT_EQ(log.Count(engine::LogType::Error), 3);
    EXPECT_FALSE(BundleManifest::Parse("[1, 2]", error));
    EXPECT_FALSE(error.empty());
}

#if defined(NAURO_LOOPBACK_SERVER)

// Waits for an operation by asking it about once a millisecond. After 20000 tries, at least 20
// seconds, it gives up and returns the last answer, so a stuck download fails the test instead of
// hanging it.
template <typename Op>
bool Poll(Op& op) {
    for (int i = 0; i < 20000; ++i) {
        if (op.isDone()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return op.isDone();
}

class BundlesServerTest : public BundlesTest {
protected:
    void SetUp() override {
        // The base creates the root and points the cache at it, which the downloads in these tests
        // depend on.
        BundlesTest::SetUp();
        auto& s = _server.server();
        s.Get("/manifest", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"bundles": {"episode1": "0f3c9a", "episode2": "77aa01"}})", "application/json");
        });
        s.Get("/bundles/episode1", [this](const httplib::Request&, httplib::Response& res) {
            ++_hits;
            res.set_content(R"({"files": {"Episodes/Episode 1.json": {"$type": "Episode", "title": "Haunted"},
                                          "GameText/GameText_English.xml": "<texts/>"}})",
                            "application/octet-stream");
        });
        // This answers with success but with JSON that is cut off, so the failure comes from
        // reading the bundle and not from the transfer.
        s.Get("/bundles/broken", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{ truncated", "application/octet-stream");
        });
        // The routes are in place before the server starts, so no request can arrive ahead of its
        // handler.
        _server.Start();
    }
    testing_device::LoopbackServer _server;
    // Counted on a server thread and read by the test, hence atomic. It shows whether a bundle
    // came over the network or from the cache.
    std::atomic<int> _hits{0};
};

TEST_F(BundlesServerTest, ManifestLoadsAsAPolledOperation) {
    device::ManifestRequest request(_server.Url("/manifest"));
    ASSERT_TRUE(Poll(request));
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.manifest().GetAssetBundleHash("episode2"), "77aa01");
    EXPECT_FLOAT_EQ(request.progress(), 1.0f);

    engine::LogCapture log;
    // A failed request still becomes done, so polling ends and the status line is found in
    // error().
    device::ManifestRequest missing(_server.Url("/nothing"));
    ASSERT_TRUE(Poll(missing));
    EXPECT_EQ(missing.error(), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "could not load the manifest"));
}

TEST_F(BundlesServerTest, DownloadFillsTheCacheAndTheSecondRequestIsServedFromIt) {
    EXPECT_FALSE(BundleCache::IsVersionCached("episode1", "0f3c9a"));
    BundleDownload first(_server.Url("/bundles/episode1"), "episode1", "0f3c9a");
    // Whether the cache can serve a request is settled when the download is made, so this can be
    // asked before polling.
    EXPECT_FALSE(first.servedFromCache());
    ASSERT_TRUE(Poll(first));
    ASSERT_EQ(first.error(), "");
    EXPECT_FLOAT_EQ(first.progress(), 1.0f);
    ASSERT_TRUE(first.bundle());
    EXPECT_TRUE(BundleCache::IsVersionCached("episode1", "0f3c9a"));
    const fs::path content = first.bundle()->contentFolder;
    EXPECT_EQ(content, _root / "cache" / "episode1" / "0f3c9a" / "content");
    EXPECT_EQ(nlohmann::json::parse(Read(content / "Episodes" / "Episode 1.json"))["title"], "Haunted");
    EXPECT_EQ(Read(content / "GameText" / "GameText_English.xml"), "<texts/>");
    EXPECT_EQ(_hits, 1);

    BundleDownload second(_server.Url("/bundles/episode1"), "episode1", "0f3c9a");
    // No polling here: a cached version is ready from the constructor, and the hit count stays at
    // 1.
    EXPECT_TRUE(second.isDone());
    EXPECT_TRUE(second.servedFromCache());
    ASSERT_TRUE(second.bundle());
    EXPECT_EQ(second.bundle()->contentFolder, content);
    EXPECT_EQ(_hits, 1);

    // Another version is another download.
    BundleDownload newer(_server.Url("/bundles/episode1"), "episode1", "1a2b3c");
    ASSERT_TRUE(Poll(newer));
    EXPECT_EQ(_hits, 2);
    // Fetching 1a2b3c leaves the older 0f3c9a in place, since versions have folders of their own
    // under the bundle's name.
    EXPECT_TRUE(BundleCache::IsVersionCached("episode1", "0f3c9a"));
}

TEST_F(BundlesServerTest, FailedDownloadsLeaveNothingCached) {
    // The first case fails in the transfer, the second after it, when the received text is read.
    const std::pair<const char*, const char*> cases[] = {
        {"/bundles/missing", "HTTP/1.1 404 Not Found"},
        {"/bundles/broken", "the bundle is not a JSON object"},
    };
    for (const auto& [path, error] : cases) {
        BundleDownload download(_server.Url(path), "episode9", "v1");
        ASSERT_TRUE(Poll(download));
        EXPECT_NE(download.error().find(error), std::string::npos) << download.error();
        EXPECT_FALSE(download.bundle());
        EXPECT_FALSE(BundleCache::IsVersionCached("episode9", "v1"));
    }
    // No half-unpacked folders are left behind.
    if (fs::exists(_root / "cache" / "episode9")) {
        // The folder for the name may remain, but a version folder inside it would be a leftover
        // of the failed unpacking.
        EXPECT_TRUE(fs::is_empty(_root / "cache" / "episode9"));
    }
}

#endif

} // namespace
