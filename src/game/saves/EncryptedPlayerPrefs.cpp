/*
 * Keeps values in the preference store and signs each one with a salted MD5 text. A set writes the
 * value first and then signs its text form. A get reads the value back, builds the same text and
 * recomputes the digest with the salt index saved beside it, so both sides must format a value
 * identically. On a mismatch the getters return the caller's default and leave the store as it is.
 */
#include "game/saves/EncryptedPlayerPrefs.h"

#include <cmath>
#include <cstdio>

#include "device/prefs/Prefs.h"
#include "device/settings/Settings.h"
#include "engine/math/Random.h"
#include "game/services/BEncode.h"

namespace {
// Built-in defaults, overridable as settings; changing them makes every existing check entry mismatch (and be
// re-signed on the next read).
constexpr const char* kConstantSetting = "PREFS_CHECK_CONSTANT";
constexpr const char* kDefaultConstant = "Qv7Tn2Lm9Xc4Rb8Hs1Kp";
constexpr const char* kSaltSettings[EncryptedPlayerPrefs::SaltCount] = {"PREFS_CHECK_SALT_0", "PREFS_CHECK_SALT_1",
                                                                        "PREFS_CHECK_SALT_2"};
constexpr const char* kDefaultSalts[EncryptedPlayerPrefs::SaltCount] = {"k3m9q2xa", "p7w4ze", "t8n5"};

// The kind is hashed too, so an int 5 and a string "5" under one key give different digests.
std::string Digest(const std::string& kind, int saltIndex, const std::string& value) {
    const std::string constant = device::Settings::GetSecret(kConstantSetting, kDefaultConstant);
    const std::string salt = device::Settings::GetSecret(kSaltSettings[saltIndex], kDefaultSalts[saltIndex]);
    return BEncode::MD5(kind + "_" + constant + "_" + salt + "_" + value);
}
} // namespace

std::string EncryptedPlayerPrefs::IntText(int value) { return std::to_string(value); }

// 1.2345 becomes 1234.5 and signs as "1234"; -0.0005 floors down to "-1". Floats that differ by
// less than a thousandth can share a text.
std::string EncryptedPlayerPrefs::FloatText(float value) {
    // Formatted from the floored number itself, so no magnitude overflows an integer type.
    const double whole = std::floor(static_cast<double>(value * 1000.0f));
    char text[400];
    // Negative zero is replaced by plain zero, which would otherwise print as "-0" and sign
    // differently from 0.
    std::snprintf(text, sizeof text, "%.0f", whole == 0.0 ? 0.0 : whole);
    return text;
}

void EncryptedPlayerPrefs::SaveEncryption(const std::string& key, const std::string& kind, const std::string& value) {
    // Digest uses this index directly as an array subscript, so it must stay within 0 to 2. It is
    // saved so that CheckEncryption can pick the same salt.
    const int index = engine::Random::Range(0, SaltCount);
    device::Prefs::SetString(CheckKey(key), Digest(kind, index, value));
    device::Prefs::SetInt(UsedKeyKey(key), index);
}

bool EncryptedPlayerPrefs::CheckEncryption(const std::string& key, const std::string& kind, const std::string& value) {
    const int index = device::Prefs::GetInt(UsedKeyKey(key), 0);
    // Tested before Digest, which does no range check. A missing index reads as 0 and passes,
    // leaving the text comparison to decide.
    if (index < 0 || index >= SaltCount) return false;
    const std::string stored = device::Prefs::GetString(CheckKey(key), "");
    return stored == Digest(kind, index, value);
}

void EncryptedPlayerPrefs::SetInt(const std::string& key, int value) {
    device::Prefs::SetInt(key, value);
    SaveEncryption(key, "int", IntText(value));
}

void EncryptedPlayerPrefs::SetFloat(const std::string& key, float value) {
    device::Prefs::SetFloat(key, value);
    SaveEncryption(key, "float", FloatText(value));
}

void EncryptedPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    device::Prefs::SetString(key, value);
    SaveEncryption(key, "string", value);
}

int EncryptedPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const int value = device::Prefs::GetInt(key, 0);
    return CheckEncryption(key, "int", IntText(value)) ? value : defaultValue;
}

float EncryptedPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float value = device::Prefs::GetFloat(key, 0.0f);
    return CheckEncryption(key, "float", FloatText(value)) ? value : defaultValue;
}

std::string EncryptedPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string value = device::Prefs::GetString(key, "");
    return CheckEncryption(key, "string", value) ? value : defaultValue;
}

bool EncryptedPlayerPrefs::HasKey(const std::string& key) { return device::Prefs::HasKey(key); }

void EncryptedPlayerPrefs::DeleteKey(const std::string& key) {
    device::Prefs::DeleteKey(key);
    device::Prefs::DeleteKey(CheckKey(key));
    device::Prefs::DeleteKey(UsedKeyKey(key));
}
