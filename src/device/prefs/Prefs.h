#pragma once
// The key-value preference store (ints, floats, strings). Backed by an SQLite file in WAL mode so that a
// crash never corrupts saved progress; an in-memory store serves tests. The device frame commits at the end of
// every frame that wrote, at application pause and at scene change, so a killed game loses at most the frame
// it was killed in.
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

    // Makes every change so far durable (one committed transaction of the changed keys, merged into what the
    // file holds). A commit that fails (another process holds the store) keeps the changes and is tried again
    // at the next Save; it never waits more than a few milliseconds.
    static void Save();

    // Replaces the store with a fresh, empty one in memory (tests call this per test).
    static void UseInMemory();
    // Opens (or creates, with its folders) the store file. A corrupt file is moved aside as
    // "<file>.corrupt-<timestamp>" and an empty store is started. A file the user may not read is left where
    // it is; one that may be read but not written gives its values. Returns false when no file can be written;
    // the store is then in memory and nothing will persist.
    static bool Open(const std::filesystem::path& file);
    // $XDG_DATA_HOME/nauroar, else ~/.local/share/nauroar.
    static std::filesystem::path DefaultFolder();
    // Saves pending changes (an orderly shutdown, like an app quitting) and falls back to an empty
    // in-memory store.
    static void Close();
};

} // namespace device
