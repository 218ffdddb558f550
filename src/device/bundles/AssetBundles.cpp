/*
 * Fetches bundle manifests and bundles over HTTP and keeps each bundle unpacked on disk under a
 * folder for its name and version. Constructing a ManifestRequest or BundleDownload starts the
 * work, and the isDone call that finds the transfer finished does the parsing or unpacking itself.
 * BundleDownload asks BundleCache::Find first and sends a request on a miss; its result then goes
 * through Store and Find. Names and versions become folder names, so they are checked before a
 * path is built from them. Errors travel as text, with an empty string meaning success.
 */
#include "device/bundles/AssetBundles.h"

#include "device/common/Files.h"
#include "device/http/Http.h"
#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace device {
namespace {

namespace fs = std::filesystem;

// Guards folderOverride, which SetFolder may change while another thread asks for the folder.
std::mutex folderMutex;
std::optional<fs::path> folderOverride;

constexpr const char* kBundleFile = "bundle.json";
// Unpacked files get a folder of their own, so a bundle entry called "bundle.json" does not
// overwrite the downloaded file beside it.
constexpr const char* kContentFolder = "content";

// A relative path whose every part is a plain name: nothing that climbs out, starts at the root or hides
// a control character.
bool IsSafeRelativePath(const std::string& path, std::string& why) {
    if (path.empty()) return why = "an empty path", false;
    if (path.front() == '/') return why = "an absolute path", false;
    size_t start = 0;
    // Runs while start equals the size too, so a trailing slash yields a last, empty part: "a/"
    // gives "a" and then "", and is refused. For "a/b" start ends at 4, past the size of 3.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return why = "a path that is not plain", false;
        // Read as unsigned so that UTF-8 bytes from 0x80 up are not taken for negative values
        // below 0x20.
        for (const unsigned char c : part)
            if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return why = "a path with a forbidden character", false;
        start = end + 1;
    }
    return true;
}

fs::path Home() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // With HOME unset or empty, the user database supplies the folder; failing that, the current
    // directory is used.
    const passwd* pw = getpwuid(getuid());
    return pw ? pw->pw_dir : ".";
}

} // namespace

// ---- manifest

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    // The names come out sorted, as the map keeps them.
    std::vector<std::string> names;
    for (const auto& [name, hash] : hashes)
        names.push_back(name);
    return names;
}

std::string BundleManifest::GetAssetBundleHash(const std::string& name) const {
    const auto it = hashes.find(name);
    return it != hashes.end() ? it->second : std::string();
}

std::optional<BundleManifest> BundleManifest::Parse(const std::string& text, std::string& error) {
    // Exceptions are turned off here: broken text gives a discarded value, which the next test
    // catches before it looks for members.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_object()) {
        error = "the bundle manifest is not a JSON object with a \"bundles\" object";
        return std::nullopt;
    }
    BundleManifest manifest;
    for (const auto& [name, hash] : doc["bundles"].items()) {
        // The type is tested first because get<std::string> throws on a value that is not a
        // string.
        if (!hash.is_string() || !BundleCache::IsValidName(name) ||
            !BundleCache::IsValidName(hash.get<std::string>())) {
            engine::Debug::LogError("Bundles: the manifest entry \"" + name +
                                    "\" has an unsafe name or version; it is left out.");
            // A skipped entry leaves error untouched, so the rest of the manifest still counts as
            // a success, even if no entry is left.
            continue;
        }
        manifest.hashes[name] = hash.get<std::string>();
    }
    return manifest;
}

namespace {
std::unique_ptr<HttpRequest> TimedGet(const std::string& url, long timeoutSeconds) {
    HttpRequestOptions options;
    options.url = url;
    options.timeoutSeconds = timeoutSeconds;
    return Http::Send(std::move(options));
}
} // namespace

ManifestRequest::ManifestRequest(const std::string& url, long timeoutSeconds)
    : _request(TimedGet(url, timeoutSeconds)) {}

bool ManifestRequest::isDone() {
    if (_done) return true;
    if (!_request->isDone()) return false;
    // Set before the outcome is known: a failure also ends the request, is logged once, and is not
    // retried.
    _done = true;
    if (_request->result() != HttpResult::Success) {
        // On this path the manifest stays empty; otherwise Parse fills either the manifest or the
        // same error string.
        _error = _request->error();
    } else if (auto parsed = BundleManifest::Parse(_request->text(), _error)) {
        _manifest = std::move(*parsed);
    }
    if (!_error.empty()) engine::Debug::LogError("Bundles: could not load the manifest: " + _error);
    // From here on the pointer is null, so isDone and progress must test _done before they use it.
    _request.reset();
    return true;
}

float ManifestRequest::progress() const { return _done ? 1.0f : _request->downloadProgress(); }

// ---- cache

fs::path BundleCache::Folder() {
    {
        // The override wins over the environment. It is read afresh at each call, so a later
        // SetFolder redirects lookups without moving bundles already stored.
        std::lock_guard lock(folderMutex);
        if (folderOverride) return *folderOverride;
    }
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative value is passed over, as it would make the cache depend on the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "nauroar" / "bundles";
    return Home() / ".cache" / "nauroar" / "bundles";
}

void BundleCache::SetFolder(const fs::path& folder) {
    std::lock_guard lock(folderMutex);
    folderOverride = folder;
}

bool BundleCache::IsValidName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const unsigned char c : name) {
        // Spelled out as ASCII ranges, so the result does not vary with the locale: "v1.2_a"
        // passes, "a/b" and accented letters do not.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<CachedBundle> BundleCache::Find(const std::string& name, const std::string& version) {
    if (!IsValidName(name) || !IsValidName(version)) return std::nullopt;
    const fs::path folder = Folder() / name / version;
    // The error_code overloads do not throw on a file system error; an unreadable folder simply
    // counts as not cached.
    std::error_code ec;
    // Both parts must exist, but the unpacked files are not compared with the bundle.
    if (!fs::is_regular_file(folder / kBundleFile, ec) || !fs::is_directory(folder / kContentFolder, ec))
        return std::nullopt;
    return CachedBundle{name, version, folder / kContentFolder, folder / kBundleFile};
}

bool BundleCache::IsVersionCached(const std::string& name, const std::string& version) {
    return Find(name, version).has_value();
}

std::string BundleCache::Store(const std::string& name, const std::string& version, const std::string& bundleText) {
    if (!IsValidName(name) || !IsValidName(version)) return "unsafe bundle name or version";
    const nlohmann::json doc = nlohmann::json::parse(bundleText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("files") || !doc["files"].is_object())
        return "the bundle is not a JSON object with a \"files\" object";
    // Everything is checked before anything is written.
    for (const auto& [path, contents] : doc["files"].items()) {
        std::string why;
        if (!IsSafeRelativePath(path, why)) return "the bundle holds " + why + ": \"" + path + "\"";
        // A .json entry may be any JSON value, while other files must be given as strings.
        if (!path.ends_with(".json") && !contents.is_string()) return "the bundle's file \"" + path + "\" is not text";
    }
    // Unpacked beside its final place, then renamed in, so a cached version is always whole.
    static std::atomic<int> counter{0};
    const fs::path nameFolder = Folder() / name;
    // The process id and counter keep simultaneous stores apart: version 1a in process 40 first
    // uses ".partial-1a-40-0". Staging sits in the same parent folder as the target because a
    // rename cannot cross file systems.
    const fs::path staging =
        nameFolder / (".partial-" + version + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(staging, ec);
    std::string error = WriteFileAtomically(staging / kBundleFile, bundleText);
    // Stops at the first failed write, whose text becomes the result.
    for (auto it = doc["files"].begin(); error.empty() && it != doc["files"].end(); ++it) {
        // A string is written as it stands, without quotes, even for a .json path; other values
        // are written as JSON indented by two spaces.
        const std::string contents = it.value().is_string() ? it.value().get<std::string>() : it.value().dump(2);
        error = WriteFileAtomically(staging / kContentFolder / fs::path(it.key()), contents);
    }
    // A bundle with no files would otherwise have no content folder, and Find would not recognise
    // it.
    if (error.empty()) fs::create_directories(staging / kContentFolder, ec);
    if (error.empty()) {
        const fs::path target = nameFolder / version;
        // A folder cannot be renamed onto one that has files in it, so a previous copy of this
        // version goes first.
        fs::remove_all(target, ec);
        fs::rename(staging, target, ec);
        // The rename has overwritten ec, so this reports its outcome and not that of the removal.
        if (ec) error = "could not move the bundle into " + target.string() + ": " + ec.message();
    }
    if (!error.empty()) fs::remove_all(staging, ec);
    return error;
}

// ---- download

BundleDownload::BundleDownload(const std::string& url, const std::string& name, const std::string& version,
                               long timeoutSeconds)
    : _name(name), _version(version) {
    // This exit and the cache hit below set _done and leave _request null, which isDone and
    // progress allow for.
    if (!BundleCache::IsValidName(name) || !BundleCache::IsValidName(version)) {
        _done = true;
        _error = "refused the bundle name \"" + name + "\" / version \"" + version +
                 "\": only letters, digits, '.', '_' and '-' are allowed";
        engine::Debug::LogError("Bundles: " + _error);
        return;
    }
    // A hit is used without contacting the server, so changed content must come with a new
    // version.
    if ((_bundle = BundleCache::Find(name, version))) {
        _done = true;
        _fromCache = true;
        return;
    }
    _request = TimedGet(url, timeoutSeconds);
}

BundleDownload::~BundleDownload() = default;

bool BundleDownload::isDone() {
    if (_done) return true;
    if (!_request->isDone()) return false;
    // Unpacking happens on the polling thread, within this one call; _done keeps it from running
    // again.
    Finish();
    return true;
}

void BundleDownload::Finish() {
    _done = true;
    if (_request->result() != HttpResult::Success) {
        _error = _request->error();
    } else {
        _error = BundleCache::Store(_name, _version, _request->text());
        // Looked up again so that a fresh download yields the same paths as a cache hit would.
        if (_error.empty()) _bundle = BundleCache::Find(_name, _version);
    }
    if (!_error.empty()) engine::Debug::LogError("Bundles: could not download \"" + _name + "\": " + _error);
    // Dropped after its text has been stored, which also frees the downloaded copy.
    _request.reset();
}

// Failed and refused downloads report 1 as well, so success has to be read from error() or
// bundle().
float BundleDownload::progress() const { return _done ? 1.0f : _request->downloadProgress(); }

} // namespace device
