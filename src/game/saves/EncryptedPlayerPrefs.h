#pragma once
// Progress values in the preference store, each with check entries beside it: key + "_encryption_check" (an
// MD5 of the kind, a fixed constant, one of three salts and the value's text) and key + "_used_key" (the salt's
// index). The constant and salts are settings (PREFS_CHECK_CONSTANT, PREFS_CHECK_SALT_0..2) with built-in
// defaults that every build reading the same saves must share.
//
// This is not tamper protection: the digest is unkeyed and its inputs ship with the game, and PlayerData runs
// the conversion step (which re-signs a mismatching value) before every read, so a value edited by hand is
// accepted. The entries only tell whether the value was last written through this class.
#include <string>

class EncryptedPlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // The stored value when its check holds, else the default (nothing is logged).
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Whether the value itself is stored.
    static bool HasKey(const std::string& key);
    // Deletes the value and both check entries.
    static void DeleteKey(const std::string& key);

    // Writes the two check entries for the kind ("int", "float", "string") and value text.
    static void SaveEncryption(const std::string& key, const std::string& kind, const std::string& value);
    // Whether the stored check entry matches. A salt index outside the table (a store edited by hand) is a
    // mismatch.
    static bool CheckEncryption(const std::string& key, const std::string& kind, const std::string& value);

    // The value texts that are signed: decimal for ints, floor(value x 1000) for floats.
    static std::string IntText(int value);
    static std::string FloatText(float value);

    static constexpr int SaltCount = 3;
    static std::string CheckKey(const std::string& key) { return key + "_encryption_check"; }
    static std::string UsedKeyKey(const std::string& key) { return key + "_used_key"; }
};
