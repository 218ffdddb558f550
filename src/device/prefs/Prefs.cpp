/*
 * Keeps typed settings in a map in memory and mirrors the changes into an SQLite table. Reads are
 * answered from the map alone, while writes and deletions change the map and note what is pending,
 * which Commit later sends to the database in one transaction. Open loads the rows into the map
 * after checking the file, and sorts a failure into damage, permission or a passing problem.
 * Without a database the same map serves as an in-memory store and Commit simply drops the pending
 * notes. One Store is shared by the whole process; the public methods that touch it take its
 * mutex, and its own methods rely on that.
 */
#include "device/prefs/Prefs.h"

#include "device/common/Files.h"
#include "engine/core/Debug.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace device {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;
// The numbers are stored in the type column and must match the order of the alternatives in Value,
// because WriteRow saves value.index() directly. Reordering either one would make existing files
// load with the wrong types.
enum class StoredType { Int = 0, Float = 1, String = 2 };

// sqlite3_close refuses to close a connection that still has unfinalized statements, so statements
// must be released before the connection they belong to.
struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// Why an open attempt failed decides what happens to the file: damage moves it aside, a permission problem
// leaves it where it is, anything else (a busy store) is tried again at the next start.
enum class OpenFailure { None, Unusable, Permission, Transient };

// The default value means success, which is why TryOpen can end with an empty result.
struct OpenResult {
    OpenFailure failure = OpenFailure::None;
    std::string reason;
};

// Extended result codes carry the primary code in their low byte. For example, SQLITE_CORRUPT_VTAB
// is 267, and 267 & 0xff gives 11, which is SQLITE_CORRUPT.
bool IsFileFault(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_ERROR || primary == SQLITE_SCHEMA ||
           primary == SQLITE_MISMATCH;
}

bool IsPermissionErrno(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Another process writing the same store holds its lock for one short commit; waiting longer would stall the
// frame, and a commit that cannot take the lock is simply tried again at the next frame.
constexpr int kBusyWaitMs = 4;
// Applies only while TryOpen runs; the short wait above replaces it once the store is ready.
constexpr int kOpenBusyWaitMs = 2000;

// The flag is true exactly while the store's dirty list holds an iterator to this entry, which
// keeps a key from being listed twice.
struct Entry {
    Value value;
    bool dirty = false;
};

// Methods here do not lock: the caller holds the mutex for the whole call. The map iterators kept
// in the dirty list stay valid when other keys are inserted or erased, so only erasing the entry
// itself needs care.
struct Store {
    std::mutex mutex;
    std::map<std::string, Entry> values;
    fs::path file;
    // Declared before the statements, because members are destroyed in reverse order and the
    // statements have to be finalized first.
    DbPtr db;
    StmtPtr upsert;
    StmtPtr remove;
    // What changed since the last completed commit: only these keys are written, so a commit merges into
    // what other processes stored instead of replacing it.
    std::vector<std::map<std::string, Entry>::iterator> dirty;
    // Keys whose rows the next commit removes. A key may be here and in the dirty list at once,
    // when it was deleted and then set again.
    std::vector<std::string> deleted;
    bool deleteAll = false;
    // Set by the first failed commit and cleared by the next good one, so a store that stays
    // locked for many frames logs one error instead of one per frame.
    bool failing = false;

    // SQLite reports the most recent failed call on the connection, so read this before making
    // another call on it.
    std::string Error() const { return db ? sqlite3_errmsg(db.get()) : "no database"; }

    bool Exec(const char* sql) { return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool Pending() const { return !dirty.empty() || !deleted.empty() || deleteAll; }

    // Inserts or updates one row through the prepared upsert. SQLITE_STATIC means SQLite does not
    // copy the bytes, so key and value must stay unchanged until the step is done; Commit passes
    // references into the map while the mutex is held.
    bool WriteRow(const std::string& key, const Value& value) {
        sqlite3_stmt* s = upsert.get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // SQLite stores NaN as NULL; NULL is read back as NaN.
            if (std::isnan(*f))
                sqlite3_bind_null(s, 3);
            else
                sqlite3_bind_double(s, 3, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        // Resetting ends the statement's run, so that it does not stay active when COMMIT or
        // ROLLBACK follows.
        sqlite3_reset(s);
        return ok;
    }

    bool DeleteRow(const std::string& key) {
        sqlite3_stmt* s = remove.get();
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return ok;
    }

    // Setting a key several times between commits queues it once, and Commit reads the value from
    // the map at that time. Three calls with 1, 2 and 3 therefore write a single row holding 3.
    void Set(const std::string& key, Value value) {
        auto it = values.find(key);
        if (it == values.end()) it = values.emplace(key, Entry{}).first;
        it->second.value = std::move(value);
        if (!it->second.dirty) {
            it->second.dirty = true;
            dirty.push_back(it);
        }
    }

    void Delete(const std::string& key) {
        const auto it = values.find(key);
        if (it == values.end()) return;
        // The iterator has to leave the dirty list before the entry is erased, or Commit would
        // follow a dangling iterator.
        if (it->second.dirty) std::erase(dirty, it);
        values.erase(it);
        // While a full wipe is pending the table is emptied anyway, so a separate row deletion
        // would add nothing.
        if (!deleteAll) deleted.push_back(key);
    }

    // Earlier row changes are dropped because the wipe covers them. Keys set afterwards queue as
    // usual and are written after the wipe in the same transaction.
    void DeleteEverything() {
        values.clear();
        dirty.clear();
        deleted.clear();
        deleteAll = true;
    }

    void ForgetPending() {
        // The flags are cleared through the iterators before the list is emptied. An entry left
        // marked dirty would be skipped by Set's check and its later changes would not be queued.
        for (auto it : dirty)
            it->second.dirty = false;
        dirty.clear();
        deleted.clear();
        deleteAll = false;
    }

    // Writes what changed since the last commit in one transaction. On failure everything stays pending and
    // the next commit tries again; nothing is lost while the program runs.
    void Commit() {
        if (!Pending()) return;
        // With no database the map is the whole store, so the notes are discarded to keep them
        // from growing without end.
        if (!db) {
            ForgetPending();
            return;
        }
        // IMMEDIATE takes the write lock at once, so a store held by another process fails here,
        // before any row has been touched.
        bool ok = Exec("BEGIN IMMEDIATE");
        const bool began = ok;
        // The order matters: wipe, then single deletions, then writes. If "a" is deleted and then
        // set to 5, it is in both lists; its row is removed first and then inserted with 5.
        // Writing first would lose the new value.
        if (ok && deleteAll) ok = Exec("DELETE FROM prefs");
        for (size_t i = 0; ok && i < deleted.size(); ++i)
            ok = DeleteRow(deleted[i]);
        for (size_t i = 0; ok && i < dirty.size(); ++i)
            ok = WriteRow(dirty[i]->first, dirty[i]->second.value);
        if (ok) ok = Exec("COMMIT");
        if (!ok) {
            // Copied before the rollback, since that call would replace the connection's error
            // message.
            const std::string reason = Error();
            // Some errors make SQLite roll back by itself, which turns autocommit on again.
            // ROLLBACK is sent only if the transaction is still open.
            if (began && !sqlite3_get_autocommit(db.get())) Exec("ROLLBACK");
            if (!failing)
                engine::Debug::LogError("Prefs: could not save to " + file.string() + " (" + reason +
                                        "); the changes are kept and written again at the next commit.");
            failing = true;
            return;
        }
        ForgetPending();
        if (failing) engine::Debug::Log("Prefs: saving to " + file.string() + " works again.");
        failing = false;
    }

    // Returns the store to an empty in-memory state. Commit comes first because it needs the
    // values and the connection that the following lines drop, and the statements are released
    // before the connection.
    void Shut() {
        Commit();
        upsert.reset();
        remove.reset();
        db.reset();
        file.clear();
        values.clear();
        dirty.clear();
        deleted.clear();
        deleteAll = false;
        failing = false;
    }

    // Fills the map straight from the table without going through Set, so loaded entries do not
    // count as changes. On false, some rows may already be in the map; the callers clear them.
    bool LoadRows() {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK)
            return false;
        const StmtPtr select(raw);
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            // The length is asked for after the text, as SQLite may convert the value when the
            // text is requested. Using the byte count also keeps any zero bytes inside a key.
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
            switch (static_cast<StoredType>(sqlite3_column_int(raw, 1))) {
                case StoredType::Int:
                    values[key].value = sqlite3_column_int(raw, 2);
                    break;
                case StoredType::Float:
                    values[key].value = sqlite3_column_type(raw, 2) == SQLITE_NULL
                                            ? std::numeric_limits<float>::quiet_NaN()
                                            : static_cast<float>(sqlite3_column_double(raw, 2));
                    break;
                case StoredType::String: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
                    values[key].value =
                        std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 2)));
                    break;
                }
                default:
                    engine::Debug::LogWarning("Prefs: key \"" + key + "\" in " + file.string() +
                                              " has an unknown type; it is ignored.");
            }
        }
        // The loop also ends on a busy or damaged file, so only SQLITE_DONE proves that all rows
        // were read.
        return rc == SQLITE_DONE;
    }

    // Turns the connection's last error into an OpenResult and closes everything. It must be
    // called right after the failing step, while the connection still holds that error. A
    // non-empty detail means the integrity check itself reported damage, which then decides the
    // outcome whatever the error code says.
    OpenResult Fail(const std::string& what, const std::string& detail = {}) {
        const int code = db ? sqlite3_extended_errcode(db.get()) : SQLITE_CANTOPEN;
        const int error = db ? sqlite3_system_errno(db.get()) : 0;
        // Permission is tested before file faults because the two overlap: SQLITE_CANTOPEN with
        // EACCES would otherwise count as an unusable file and be moved aside. Whatever matches
        // neither group, such as SQLITE_BUSY, stays Transient.
        OpenFailure failure = OpenFailure::Transient;
        if (detail.empty() && (IsPermissionErrno(error) || (code & 0xff) == SQLITE_READONLY ||
                               (code & 0xff) == SQLITE_PERM || (code & 0xff) == SQLITE_AUTH))
            failure = OpenFailure::Permission;
        else if (!detail.empty() || IsFileFault(code))
            failure = OpenFailure::Unusable;
        // Built before the connection is released, because Error() reads the message from it.
        OpenResult result{failure, what + ": " + (detail.empty() ? Error() : detail)};
        upsert.reset();
        remove.reset();
        db.reset();
        values.clear();
        return result;
    }

    // Each failing step returns through Fail, so the store ends up either fully ready, with both
    // statements prepared and the rows loaded, or without a connection and empty.
    OpenResult TryOpen(const fs::path& path) {
        file = path;
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite usually hands back a connection even when opening fails. Taking ownership before
        // the check gets it closed and lets Fail read its error.
        db.reset(raw);
        if (rc != SQLITE_OK) return Fail("open");
        // Opening happens before the frame loop runs: here another process's commit may be waited for.
        sqlite3_busy_timeout(raw, kOpenBusyWaitMs);
        // Until the file has passed its checks, closing must not checkpoint or delete its WAL: a broken
        // store is moved aside whole.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // The header is only read on first use, so a foreign file shows itself here.
        if (!Exec("PRAGMA journal_mode=WAL")) return Fail("set the journal mode");
        // In WAL mode NORMAL syncs only at checkpoints: a commit survives the program being killed at any
        // moment, and the per-frame commit costs no fsync.
        if (!Exec("PRAGMA synchronous=NORMAL")) return Fail("set the sync mode");
        // The value column has no declared type, so SQLite keeps integers, reals and text as they
        // were bound instead of converting them.
        if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"))
            return Fail("create the table");
        std::string problem;
        if (!QuickCheck(problem)) return Fail("check integrity", problem);
        if (!LoadRows()) return Fail("read the keys");
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(raw,
                               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               -1, &s, nullptr) != SQLITE_OK)
            return Fail("prepare writes");
        // Ownership is taken before s is reused for the second statement, so a failure there still
        // finalizes this one.
        upsert.reset(s);
        if (sqlite3_prepare_v2(raw, "DELETE FROM prefs WHERE key = ?1", -1, &s, nullptr) != SQLITE_OK)
            return Fail("prepare deletes");
        remove.reset(s);
        // The file has passed its checks, so closing may fold the WAL back into it again.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // From here on commits run inside frames, so the long wait must not remain in force.
        sqlite3_busy_timeout(raw, kBusyWaitMs);
        return {};
    }

    // A store the game may read but not write (a read-only folder or file): its progress is read into memory.
    bool ReadOnly(const fs::path& path) {
        file = path;
        bool loaded = false;
        // The plain open is tried first because it can also see commits that are still in the WAL;
        // the immutable one is the fallback.
        for (const bool immutable : {false, true}) {
            sqlite3* raw = nullptr;
            // Without write access to the folder the WAL index cannot be made; an immutable open reads the
            // main file as it is.
            const int rc = immutable ? sqlite3_open_v2(("file:" + UriPath(path) + "?immutable=1").c_str(), &raw,
                                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                                     : sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
            db.reset(raw);
            // A failed first attempt may have loaded part of the rows, which must not mix with the
            // second.
            values.clear();
            if (rc == SQLITE_OK && LoadRows()) {
                loaded = true;
                break;
            }
        }
        // The connection is not kept, so later changes stay in memory and Commit finds no database
        // to write to.
        upsert.reset();
        remove.reset();
        db.reset();
        if (!loaded) values.clear();
        return loaded;
    }

    // Escapes the characters that have a meaning in a URI: "?" would start the query, "#" the
    // fragment and "%" an escape. A path "/a/50%?.db" becomes "/a/50%25%3F.db".
    static std::string UriPath(const fs::path& path) {
        std::string out;
        for (const char c : fs::absolute(path).string()) {
            if (c == '%' || c == '?' || c == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                out += hex;
            } else {
                out += c;
            }
        }
        return out;
    }

    // False when the check could not run (the error code tells why) or when it found damage (in problem).
    bool QuickCheck(std::string& problem) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK) return false;
        const StmtPtr check(raw);
        // An intact file gives a single row "ok". Otherwise the rows describe damage, and the
        // first one is enough to report.
        if (sqlite3_step(raw) != SQLITE_ROW) return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (text && std::string_view(text) == "ok") return true;
        problem = text ? text : "integrity check failed";
        // Keep the log line readable: the check lists every damaged page.
        if (problem.size() > 200) problem = problem.substr(0, 200) + " ...";
        std::replace(problem.begin(), problem.end(), '\n', ' ');
        return false;
    }
};

// Created on first use. Its destruction at exit does not commit, so pending changes must be
// written by Save or Close before then.
Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

// No conversion takes place between types: after SetFloat("x", 1.0f), GetInt("x", 7) returns 7.
int Prefs::GetInt(const std::string& key, int defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second.value);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second.value);
    return v ? *v : defaultValue;
}

// Returns a copy made under the lock, so later changes to the key do not affect the caller.
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second.value);
    return v ? *v : defaultValue;
}

// Replaces the type along with the value, so a key that held a string is an int from now on.
void Prefs::SetInt(const std::string& key, int value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Set(key, value);
}

void Prefs::SetFloat(const std::string& key, float value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Set(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Set(key, value);
}

// True for a key of any type, so a getter of another type may still return its default for it.
bool Prefs::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Delete(key);
}

void Prefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.DeleteEverything();
}

// The mutex is held during the commit, so reads from other threads wait until it ends.
void Prefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Commit();
}

// Changes pending for an open file are still committed to it before the store is emptied.
void Prefs::UseInMemory() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Shut();
}

void Prefs::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Shut();
}

bool Prefs::Open(const fs::path& file) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Settles the previous store before anything can fail, so each early return below leaves at
    // least a usable store in memory.
    s.Shut();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        engine::Debug::LogError("Prefs: could not create the folder " + file.parent_path().string() + " (" +
                                ec.message() + "); settings will not be saved this run.");
        return false;
    }
    // Remembered because only a file that was there beforehand can be a broken store worth moving
    // aside.
    const bool existed = fs::exists(file, ec);
    // A store the user may not read or write is not damaged: it stays where it is.
    if (existed && fs::is_regular_file(file, ec) && access(file.c_str(), R_OK) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        engine::Debug::LogError("Prefs: the store " + file.string() + " cannot be read (" + std::strerror(error) +
                                "); this is a permission problem, not corruption, so the file is left where it "
                                "is; settings will not be saved this run.");
        s.file.clear();
        return false;
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The folder must be writable too, because SQLite creates the WAL and its index next to the
    // file.
    const bool writable = access(folder.c_str(), W_OK | X_OK) == 0 && (!existed || access(file.c_str(), W_OK) == 0);
    if (existed && fs::is_regular_file(file, ec) && !writable) {
        const int error = errno;
        // If even reading fails, control goes on to TryOpen, whose error then decides how the file
        // is treated.
        if (s.ReadOnly(file)) {
            engine::Debug::LogError("Prefs: the store " + file.string() + " is read-only (" + std::strerror(error) +
                                    "); its saved settings are read, but settings will not be saved this run.");
            s.file.clear();
            return false;
        }
    }
    OpenResult result = s.TryOpen(file);
    if (result.failure == OpenFailure::Unusable && existed) {
        // The WAL and its index go with the file, so that the copy still opens whole.
        const fs::path moved = MoveAside(file, {"-wal", "-shm"});
        if (moved.empty()) {
            engine::Debug::LogError("Prefs: could not move the broken store " + file.string() + " aside.");
        } else {
            engine::Debug::LogError("Prefs: the store " + file.string() + " is corrupt or unreadable (" +
                                    result.reason + "); it was moved aside to " + moved.string() +
                                    " and the game starts with an empty store.");
            // The path is free now, so this creates a new store. Its result replaces the first
            // one, and the check below judges whichever attempt came last.
            result = s.TryOpen(file);
        }
    }
    if (result.failure != OpenFailure::None) {
        const char* why = result.failure == OpenFailure::Permission
                              ? "; this is a permission problem, not corruption, so the file is left where it is"
                              : "";
        engine::Debug::LogError("Prefs: could not open the store " + file.string() + " (" + result.reason + ")" + why +
                                "; settings will not be saved this run.");
        s.file.clear();
        return false;
    }
    return true;
}

// Only builds the path; Open creates missing folders. With XDG_DATA_HOME set to "/data" the result
// is "/data/nauroar", while "data" is ignored and the home folder is used.
fs::path Prefs::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative path.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "nauroar";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Without HOME, the user database supplies the home folder, and the current folder is the
        // last resort.
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : ".";
    }
    return fs::path(home) / ".local" / "share" / "nauroar";
}

} // namespace device
