#include "device/prefs/Prefs.h"

#include "device/common/Files.h"
#include "engine/core/Debug.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <variant>

namespace device {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;
enum class StoredType { Int = 0, Float = 1, String = 2 };

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// Why an open attempt failed decides whether the file is moved aside.
enum class OpenFailure { None, Unusable, Transient };

struct OpenResult {
    OpenFailure failure = OpenFailure::None;
    std::string reason;
};

bool IsFileFault(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_ERROR || primary == SQLITE_SCHEMA ||
           primary == SQLITE_MISMATCH;
}

struct Store {
    std::mutex mutex;
    std::map<std::string, Value> values;
    fs::path file;
    DbPtr db;
    StmtPtr upsert;
    StmtPtr remove;
    bool inTransaction = false;
    // Set when a write failed: the next Save rewrites the whole table from memory so nothing is lost.
    bool needsRewrite = false;
    bool writeErrorLogged = false;

    std::string Error() const { return db ? sqlite3_errmsg(db.get()) : "no database"; }

    bool Exec(const char* sql) { return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    void ReportWriteError(const std::string& what) {
        needsRewrite = true;
        if (writeErrorLogged) return;
        writeErrorLogged = true;
        engine::Debug::LogError("Prefs: could not " + what + " in " + file.string() + " (" + Error() +
                                "); changes are kept in memory and written again at the next Save.");
    }

    bool BeginIfNeeded() {
        if (inTransaction) return true;
        if (!Exec("BEGIN IMMEDIATE")) return false;
        inTransaction = true;
        return true;
    }

    bool WriteRow(const std::string& key, const Value& value) {
        sqlite3_stmt* s = upsert.get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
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
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return ok;
    }

    void Set(const std::string& key, Value value) {
        auto [it, inserted] = values.insert_or_assign(key, std::move(value));
        if (!db || needsRewrite) return;
        if (!BeginIfNeeded() || !WriteRow(key, it->second)) ReportWriteError("write \"" + key + "\"");
    }

    void Delete(const std::string& key) {
        if (values.erase(key) == 0 || !db || needsRewrite) return;
        sqlite3_stmt* s = remove.get();
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const bool ok = BeginIfNeeded() && sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        if (!ok) ReportWriteError("delete \"" + key + "\"");
    }

    void DeleteEverything() {
        values.clear();
        if (!db || needsRewrite) return;
        if (!BeginIfNeeded() || !Exec("DELETE FROM prefs")) ReportWriteError("delete all keys");
    }

    void Commit() {
        if (!db) return;
        if (needsRewrite) {
            bool ok = BeginIfNeeded() && Exec("DELETE FROM prefs");
            for (auto it = values.begin(); ok && it != values.end(); ++it)
                ok = WriteRow(it->first, it->second);
            if (!ok) {
                RollBack();
                engine::Debug::LogError("Prefs: Save could not write " + file.string() + " (" + Error() +
                                        "); changes are kept in memory and written again at the next Save.");
                return;
            }
        }
        if (!inTransaction) return;
        if (!Exec("COMMIT")) {
            const std::string reason = Error();
            RollBack();
            needsRewrite = true;
            engine::Debug::LogError("Prefs: Save could not commit to " + file.string() + " (" + reason +
                                    "); changes are kept in memory and written again at the next Save.");
            return;
        }
        inTransaction = false;
        needsRewrite = false;
        writeErrorLogged = false;
    }

    void RollBack() {
        if (!sqlite3_get_autocommit(db.get())) Exec("ROLLBACK");
        inTransaction = false;
        needsRewrite = true;
    }

    void Shut() {
        Commit();
        upsert.reset();
        remove.reset();
        db.reset();
        file.clear();
        values.clear();
        inTransaction = false;
        needsRewrite = false;
        writeErrorLogged = false;
    }

    bool LoadRows() {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK)
            return false;
        const StmtPtr select(raw);
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
            switch (static_cast<StoredType>(sqlite3_column_int(raw, 1))) {
                case StoredType::Int:
                    values[key] = sqlite3_column_int(raw, 2);
                    break;
                case StoredType::Float:
                    values[key] = sqlite3_column_type(raw, 2) == SQLITE_NULL
                                      ? std::numeric_limits<float>::quiet_NaN()
                                      : static_cast<float>(sqlite3_column_double(raw, 2));
                    break;
                case StoredType::String: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
                    values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 2)));
                    break;
                }
                default:
                    engine::Debug::LogWarning("Prefs: key \"" + key + "\" in " + file.string() +
                                              " has an unknown type; it is ignored.");
            }
        }
        return rc == SQLITE_DONE;
    }

    OpenResult Fail(const std::string& what, const std::string& detail = {}) {
        const int code = db ? sqlite3_extended_errcode(db.get()) : SQLITE_CANTOPEN;
        const bool unusable = !detail.empty() || IsFileFault(code);
        OpenResult result{unusable ? OpenFailure::Unusable : OpenFailure::Transient,
                          what + ": " + (detail.empty() ? Error() : detail)};
        upsert.reset();
        remove.reset();
        db.reset();
        values.clear();
        return result;
    }

    OpenResult TryOpen(const fs::path& path) {
        file = path;
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) return Fail("open");
        sqlite3_busy_timeout(raw, 2000);
        // Until the file has passed its checks, closing must not checkpoint or delete its WAL: a broken
        // store is moved aside whole.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // The header is only read on first use, so a foreign file shows itself here.
        if (!Exec("PRAGMA journal_mode=WAL")) return Fail("set the journal mode");
        // FULL syncs the WAL at each commit: a completed Save survives a power cut, not only a crash.
        if (!Exec("PRAGMA synchronous=FULL")) return Fail("set the sync mode");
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
        upsert.reset(s);
        if (sqlite3_prepare_v2(raw, "DELETE FROM prefs WHERE key = ?1", -1, &s, nullptr) != SQLITE_OK)
            return Fail("prepare deletes");
        remove.reset(s);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {};
    }

    // False when the check could not run (the error code tells why) or when it found damage (in problem).
    bool QuickCheck(std::string& problem) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK) return false;
        const StmtPtr check(raw);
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

Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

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

void Prefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Commit();
}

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
    s.Shut();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        engine::Debug::LogError("Prefs: could not create the folder " + file.parent_path().string() + " (" +
                                ec.message() + "); settings will not be saved this run.");
        return false;
    }
    const bool existed = fs::exists(file, ec);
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
            result = s.TryOpen(file);
        }
    }
    if (result.failure != OpenFailure::None) {
        engine::Debug::LogError("Prefs: could not open the store " + file.string() + " (" + result.reason +
                                "); settings will not be saved this run.");
        s.file.clear();
        return false;
    }
    return true;
}

fs::path Prefs::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative path.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "nauroar";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : ".";
    }
    return fs::path(home) / ".local" / "share" / "nauroar";
}

} // namespace device
