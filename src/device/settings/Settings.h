#pragma once
// Named settings and secrets (signing keys, storage keys, connection strings): read from the environment
// (NAURO_<NAME>) or the settings file, never from content, and never shown: Mask turns every secret into "***"
// in any text about to leave the process (logged, printed, written to the analytics file). The values of the
// known secret names are registered as soon as the file or the environment is read, before anyone asks.
#include <filesystem>
#include <string>
#include <string_view>

namespace device {

class Settings {
public:
    // The secrets the game's services sign with.
    static constexpr const char* BackendSigningKey = "BACKEND_SIGNING_KEY";
    static constexpr const char* StorageAccountKey = "STORAGE_ACCOUNT_KEY";
    static constexpr const char* NotificationHubConnectionString = "NOTIFICATION_HUB_CONNECTION_STRING";

    // The environment variable NAURO_<NAME> (NAME upper-cased, other characters than letters and digits
    // as "_"), else the settings file's entry NAME, else defaultValue.
    static std::string Get(const std::string& name, const std::string& defaultValue = "");
    // As Get, and the name (and so its value, default included) is remembered as a secret for Mask.
    static std::string GetSecret(const std::string& name, const std::string& defaultValue = "");
    // Every known secret in text replaced by "***".
    static std::string Mask(std::string_view text);

    // A JSON object of NAME: value. A missing file is not an error; a broken one is logged and ignored.
    static bool LoadFile(const std::filesystem::path& file);
    // $XDG_CONFIG_HOME/nauroar/settings.json, else ~/.config/nauroar/settings.json.
    static std::filesystem::path DefaultFile();
    static std::string EnvironmentName(const std::string& name);
    // Forgets the loaded file and the remembered secrets (tests).
    static void Reset();
};

} // namespace device
