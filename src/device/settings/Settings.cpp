/*
 * Looks up named settings in the environment first and the loaded file second, and masks secret
 * values in text. Names marked as secret lead to a set of secret values, gathered when a file is
 * loaded, when such a name is read, or at the first Mask call. All of this sits in one shared
 * state behind a mutex that is not recursive, so no method may call another locking one while
 * holding it.
 */
#include "device/settings/Settings.h"

#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <pwd.h>
#include <set>
#include <unistd.h>

namespace device {
namespace {

namespace fs = std::filesystem;

struct SettingsState {
    std::mutex mutex;
    std::map<std::string, std::string> fileValues;
    // Names whose values are secrets, known before anything asks for them.
    std::set<std::string> secretNames{Settings::BackendSigningKey, Settings::StorageAccountKey,
                                      Settings::NotificationHubConnectionString};
    // Tells Mask whether the known secrets have been collected; until then it collects them
    // itself.
    bool environmentRead = false;
    // Longest first, so that a secret containing another is masked whole.
    std::set<std::string, bool (*)(const std::string&, const std::string&)> secrets{
        [](const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() > b.size() : a < b; }};
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw ? pw->pw_dir : ".";
}

// The values of every secret name, from the environment and the file, join the masked secrets. Caller holds
// the mutex.
void RegisterKnownSecrets(SettingsState& s) {
    for (const std::string& name : s.secretNames) {
        // Empty values are left out, because Mask would find an empty string at every position and
        // its loop would not end.
        if (const char* env = std::getenv(Settings::EnvironmentName(name).c_str()); env && *env) s.secrets.insert(env);
        if (const auto it = s.fileValues.find(name); it != s.fileValues.end() && !it->second.empty())
            s.secrets.insert(it->second);
    }
    s.environmentRead = true;
}

} // namespace

// For example, "backend.key-2" becomes "NAURO_BACKEND_KEY_2". The cast to unsigned char is needed
// because isalnum is undefined for negative char values.
std::string Settings::EnvironmentName(const std::string& name) {
    std::string env = "NAURO_";
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        env.push_back(std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_');
    }
    return env;
}

std::string Settings::Get(const std::string& name, const std::string& defaultValue) {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    std::string value = defaultValue;
    // A variable that is set but empty still wins over the file and the default.
    if (const char* env = std::getenv(EnvironmentName(name).c_str()))
        value = env;
    else if (const auto it = s.fileValues.find(name); it != s.fileValues.end())
        value = it->second;
    // A secret read through Get is still a secret.
    if (!value.empty() && s.secretNames.contains(name)) s.secrets.insert(value);
    return value;
}

std::string Settings::GetSecret(const std::string& name, const std::string& defaultValue) {
    {
        // The lock ends with this scope, because Get takes the same mutex and would deadlock
        // otherwise.
        SettingsState& s = State();
        std::lock_guard lock(s.mutex);
        s.secretNames.insert(name);
    }
    return Get(name, defaultValue);
}

std::string Settings::Mask(std::string_view text) {
    std::string out(text);
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.environmentRead) RegisterKnownSecrets(s);
    for (const std::string& secret : s.secrets) {
        // The search resumes behind the inserted "***". With the secret "abcd", "key=abcd;"
        // matches at 4 and continues at 7, so a secret made of asterisks cannot match its own mask
        // forever.
        for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3))
            out.replace(at, secret.size(), "***");
    }
    return out;
}

bool Settings::LoadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SettingsState& s = State();
        std::lock_guard lock(s.mutex);
        // Secrets can come from the environment alone, so they are registered even without a file.
        RegisterKnownSecrets(s);
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Debug::LogError("Settings: " + file.string() +
                                " is not a JSON object of setting names and values; it is ignored.");
        return false;
    }
    // Collected in a local map, so the lock is not held while parsing and logging. Numbers and
    // booleans become their JSON text, such as "5" or "true".
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : doc.items()) {
        if (value.is_string())
            values[name] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values[name] = value.dump();
        else
            engine::Debug::LogWarning("Settings: \"" + name + "\" in " + file.string() + " is not a text; ignored.");
    }
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    // Replaces the entries of an earlier file instead of merging with them.
    s.fileValues = std::move(values);
    RegisterKnownSecrets(s);
    return true;
}

fs::path Settings::DefaultFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "nauroar" / "settings.json";
    return HomeFolder() / ".config" / "nauroar" / "settings.json";
}

void Settings::Reset() {
    SettingsState& s = State();
    std::lock_guard lock(s.mutex);
    s.fileValues.clear();
    s.secrets.clear();
    s.secretNames = {BackendSigningKey, StorageAccountKey, NotificationHubConnectionString};
    // Makes the next Mask call collect the secrets again.
    s.environmentRead = false;
}

} // namespace device
