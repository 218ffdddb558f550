#pragma once
// The key-value preference store (ints, floats, strings). Backed by an SQLite file in WAL mode so that a
// crash never corrupts saved progress; an in-memory store serves tests.
#include <filesystem>
#include <string>

namespace device {

class Prefs {
public:
    // Reading a key stored with another type returns the default, as a phone's store does.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Makes every change so far durable (one committed transaction). Changes between saves are batched;
    // a crash loses only what came after the last completed Save.
    static void Save();

    // Replaces the store with a fresh, empty one in memory (tests call this per test).
    static void UseInMemory();
    // Opens (or creates, with its folders) the store file. A corrupt or unreadable file is moved aside as
    // "<file>.corrupt-<timestamp>" and an empty store is started. Returns false only when no file could be
    // used at all; the store is then in memory and nothing will persist.
    static bool Open(const std::filesystem::path& file);
    // $XDG_DATA_HOME/nauroar, else ~/.local/share/nauroar.
    static std::filesystem::path DefaultFolder();
    // Saves pending changes (an orderly shutdown, like an app quitting) and falls back to an empty
    // in-memory store.
    static void Close();
};

} // namespace device
