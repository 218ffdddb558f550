/*
 * Checks where a setting comes from and what is hidden in log text. A lookup tries the environment
 * variable, then the loaded JSON file, then the caller's default, and values known to be secret
 * are replaced by *** in Mask. Settings is static and the environment belongs to the process, so
 * the fixture resets both around the tests. Files are written into a temporary folder and loaded
 * explicitly.
 */
#include "device/settings/Settings.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using device::Settings;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::Reset();
        std::string pattern = (fs::temp_directory_path() / "nauro-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        // A test that sets another NAURO_ variable must add it here, or the value carries over
        // into later tests.
        for (const char* name : {"NAURO_BACKEND_SIGNING_KEY", "NAURO_STORAGE_ACCOUNT_KEY", "NAURO_PLAIN"})
            unsetenv(name);
        Settings::Reset();
        fs::remove_all(_dir);
    }
    // The name is fixed, so a second call in one test replaces the first file. The stream closes
    // at the end of its statement, so the returned path is ready to load.
    fs::path Write(const std::string& text) {
        const fs::path file = _dir / "settings.json";
        std::ofstream(file) << text;
        return file;
    }
    fs::path _dir;
};

// One key per layer: the signing key is in both places and the environment wins, the storage key
// is only in the file, and the hub string is in neither and falls to the default. The JSON number
// 3 is read back as the text "3".
TEST_F(SettingsTest, EnvironmentThenFileThenDefault) {
    ASSERT_TRUE(Settings::LoadFile(Write(R"({"BACKEND_SIGNING_KEY": "from-file", "STORAGE_ACCOUNT_KEY": "file-key",
                                            "RETRIES": 3})")));
    setenv("NAURO_BACKEND_SIGNING_KEY", "from-env", 1);
    EXPECT_EQ(Settings::GetSecret(Settings::BackendSigningKey, "content default"), "from-env");
    EXPECT_EQ(Settings::GetSecret(Settings::StorageAccountKey, "content default"), "file-key");
    EXPECT_EQ(Settings::GetSecret(Settings::NotificationHubConnectionString, "content default"), "content default");
    EXPECT_EQ(Settings::Get("RETRIES"), "3");
}

// Letters are only upper-cased, with no underscore added inside camel case, while '.' and '-'
// become '_'.
TEST_F(SettingsTest, EnvironmentNameIsUpperCaseWithUnderscores) {
    EXPECT_EQ(Settings::EnvironmentName("backendSigningKey"), "NAURO_BACKENDSIGNINGKEY");
    EXPECT_EQ(Settings::EnvironmentName("hub.connection-string"), "NAURO_HUB_CONNECTION_STRING");
    setenv("NAURO_PLAIN", "x", 1);
    EXPECT_EQ(Settings::Get("plain"), "x");
}

// The secret appears twice in the line and both places must be masked. The surrounding text stays
// as it was.
TEST_F(SettingsTest, SecretFromTheEnvironmentIsMaskedInLogs) {
    setenv("NAURO_BACKEND_SIGNING_KEY", "s3cr3t-Key", 1);
    const std::string key = Settings::GetSecret(Settings::BackendSigningKey, "");
    EXPECT_EQ(key, "s3cr3t-Key");
    engine::LogCapture log;
    engine::Debug::LogError(Settings::Mask("signing failed for https://api.example/v1?key=" + key + "&k2=" + key));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "signing failed for https://api.example/v1?key=***&k2=***");
    EXPECT_FALSE(log.Contains("s3cr3t"));
    // A plain setting is not a secret.
    setenv("NAURO_PLAIN", "visible", 1);
    EXPECT_EQ(Settings::Mask(Settings::Get("PLAIN")), "visible");
}

// One secret is the start of the other. Replacing "abc" first would turn "[abcdef]" into
// "[***def]" and leak the tail, even though the shorter one is read first here.
TEST_F(SettingsTest, LongerSecretIsMaskedWhole) {
    setenv("NAURO_BACKEND_SIGNING_KEY", "abc", 1);
    setenv("NAURO_STORAGE_ACCOUNT_KEY", "abcdef", 1);
    Settings::GetSecret(Settings::BackendSigningKey);
    Settings::GetSecret(Settings::StorageAccountKey);
    EXPECT_EQ(Settings::Mask("[abcdef] [abc]"), "[***] [***]");
}

// Known secret names are secrets before anyone asks for them through GetSecret.
TEST_F(SettingsTest, KnownSecretsAreMaskedFromTheMomentTheyAreRead) {
    setenv("NAURO_STORAGE_ACCOUNT_KEY", "env-storage-key", 1);
    ASSERT_TRUE(Settings::LoadFile(Write(R"({"BACKEND_SIGNING_KEY": "file-signing-key", "PLAIN": "plain-value"})")));
    EXPECT_EQ(Settings::Mask("early: file-signing-key env-storage-key plain-value"), "early: *** *** plain-value");
    // A plain Get of a secret name gives the value, and the value stays masked.
    EXPECT_EQ(Settings::Get(Settings::BackendSigningKey), "file-signing-key");
    // A name first asked for as a secret is one for Get too, and so is a default given for it.
    EXPECT_EQ(Settings::GetSecret("CUSTOM_TOKEN", "built-in-token"), "built-in-token");
    EXPECT_EQ(Settings::Mask("built-in-token"), "***");
}

// The variable is set after the fixture's Reset and nothing is read or loaded before Mask, so Mask
// has to find the value without help.
TEST_F(SettingsTest, SecretsOnlyInTheEnvironmentAreMaskedWithoutASettingsFile) {
    setenv("NAURO_BACKEND_SIGNING_KEY", "only-in-env", 1);
    EXPECT_EQ(Settings::Mask("a line written before any read: only-in-env"), "a line written before any read: ***");
}

// Broken JSON and a missing file both make LoadFile return false, and lookups still answer with
// the default.
TEST_F(SettingsTest, BrokenFileIsLoggedAndIgnored) {
    engine::LogCapture log;
    EXPECT_FALSE(Settings::LoadFile(Write("{ not json")));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "settings.json is not a JSON object"));
    EXPECT_EQ(Settings::Get("X", "default"), "default");
    EXPECT_FALSE(Settings::LoadFile(_dir / "missing.json"));
}

TEST_F(SettingsTest, DefaultFileFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(Settings::DefaultFile(), fs::path("/cfg/nauroar/settings.json"));
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
