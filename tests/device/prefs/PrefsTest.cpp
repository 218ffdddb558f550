/*
 * Exercises the static Prefs store through its public calls, first as an in-memory store and then
 * as an SQLite file inside a throwaway folder. The fixture hands out a fresh path and puts the
 * store back in memory around each test, because Prefs is process-wide state that would otherwise
 * leak between them. Durability is checked by closing and reopening, by killing a forked writer,
 * and by reading the file over a second SQLite connection that sees only what was committed.
 * Further tests damage, lock or forbid the file and check both the log text and what is left on
 * disk. Tests that depend on file permissions do their work in a child process and report back by
 * exit code.
 */
#include "device/prefs/Prefs.h"
#include "device/common/DeviceFrame.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using device::Prefs;

// Gives a test its own temporary folder and an empty in-memory store. Tests that want the file
// store call Prefs::Open(_file) themselves.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string. After the call it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "nauro-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        // The saves folder is not created here, so Open has to create it. A test that puts
        // something at _file before opening must create the folder first.
        _file = _dir / "saves" / "prefs.db";
        Prefs::UseInMemory();
    }
    void TearDown() override {
        // Leaves the file store before its folder is deleted and hands an empty store to whatever
        // test runs next.
        Prefs::UseInMemory();
        // With an error_code, remove_all reports trouble through ec instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Lists what Open renamed away, including companions such as "-wal". Sorting puts a store
    // ahead of its own companions, since a name sorts before the same name with a suffix, so
    // element 0 is a store whenever that store was moved. The saves folder must exist, or
    // directory_iterator throws.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(_file.parent_path()))
            if (e.path().filename().string().starts_with("prefs.db.corrupt-")) found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path _dir;
    fs::path _file;
};

// The same rules hold for the in-memory store and the file store.
class PrefsBackendTest : public PrefsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The parameter selects the backend: false stays on the in-memory store from the base
        // SetUp, true opens the file.
        if (GetParam()) {
            ASSERT_TRUE(Prefs::Open(_file));
        }
    }
};

// The string holds a two-byte UTF-8 character, so text must come back byte for byte. The missing
// keys show that the caller's default is returned for each type.
TEST_P(PrefsBackendTest, ValuesReadBackWithTheirType) {
    Prefs::SetInt("i", -42);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "h\xC3\xA9llo");
    EXPECT_EQ(Prefs::GetInt("i"), -42);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(Prefs::GetString("s"), "h\xC3\xA9llo");
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("missing", "d"), "d");
}

// The three values are all the number three in different types. A store that converted between
// types would return 3 or "3" here, so getting the default back proves that the stored type is
// checked.
TEST_P(PrefsBackendTest, ReadingAnotherTypeReturnsTheDefault) {
    Prefs::SetInt("i", 3);
    Prefs::SetFloat("f", 3.0f);
    Prefs::SetString("s", "3");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetString("f", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("s", -1.0f), -1.0f);
    // A later set of another type replaces the value and its type.
    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_P(PrefsBackendTest, HasDeleteAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    EXPECT_TRUE(Prefs::HasKey("a"));
    Prefs::DeleteKey("a");
    // Deleting a key that was never set must be harmless and must leave "b" alone.
    Prefs::DeleteKey("never set");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    // Saving right after DeleteAll has to work on both backends, even with no values left to
    // write.
    Prefs::Save();
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefsBackendTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "InMemory"; });

TEST_F(PrefsTest, UseInMemoryStartsEmpty) {
    Prefs::SetInt("a", 1);
    Prefs::UseInMemory();
    EXPECT_FALSE(Prefs::HasKey("a"));
}

TEST_F(PrefsTest, ValuesSurviveCloseAndReopen) {
    ASSERT_TRUE(Prefs::Open(_file));
    EXPECT_TRUE(fs::exists(_file));
    // The explicit length of 3 keeps the NUL and the "b" after it. Built from the literal alone,
    // the string would end at "a" and the test would prove nothing about embedded NULs.
    const std::string withNul("a\0b", 3);
    // The largest 32-bit int, which shows that the whole range survives the trip through the file.
    Prefs::SetInt("int", 2147483647);
    Prefs::SetFloat("float", -0.125f);
    // SQLite turns a NaN bound as a double into NULL, so a NaN needs care to come back as NaN and
    // not as the default.
    Prefs::SetFloat("nan", std::nanf(""));
    Prefs::SetString("text", withNul);
    Prefs::SetString("gone", "x");
    Prefs::Save();
    // "gone" is already committed at this point, so its row has to be removed by the commit that
    // Close makes.
    Prefs::DeleteKey("gone");
    Prefs::SetInt("unsaved but closed", 5);
    Prefs::Close();
    // After Close the old values are no longer readable, so what is read below can only come from
    // the reopened file.
    EXPECT_FALSE(Prefs::HasKey("int"));

    ASSERT_TRUE(Prefs::Open(_file));
    EXPECT_EQ(Prefs::GetInt("int"), 2147483647);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("float"), -0.125f);
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetString("text"), withNul);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    // Close is an orderly shutdown and saves what is pending.
    EXPECT_EQ(Prefs::GetInt("unsaved but closed"), 5);
}

// The row is committed first, so DeleteAll has to remove it from the file and not just from
// memory. Reopening would bring it back otherwise.
TEST_F(PrefsTest, DeleteAllIsDurable) {
    ASSERT_TRUE(Prefs::Open(_file));
    Prefs::SetInt("a", 1);
    Prefs::Save();
    Prefs::DeleteAll();
    Prefs::Save();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(_file));
    EXPECT_FALSE(Prefs::HasKey("a"));
}

// Reads one round number from the pipe. Returns nullopt on a timeout of 20 seconds, on a poll
// error, on a short read, and at end of file, where poll reports the hang-up and read returns 0.
// Callers use nullopt both as "give up" and as "drained".
std::optional<int> ReadSaveReport(int fd) {
    pollfd p{fd, POLLIN, 0};
    // Bounded: a child that stops reporting fails the test instead of hanging it.
    if (poll(&p, 1, 20000) <= 0) return std::nullopt;
    int value = 0;
    if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return std::nullopt;
    return value;
}

// Shared by the writer and the final check, so both agree on how many floats belong to one round.
constexpr int FloatsPerRound = 20;

// Body of the forked child. It never returns: it ends by SIGKILL, or by _exit with 2 when the
// store does not open and 3 when a report cannot be written. _exit skips the exit handlers and
// buffers inherited from the test process.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int reportFd) {
    engine::Debug::SetPrintEnabled(false);
    if (!Prefs::Open(file)) _exit(2);
    // Each value is derived from the round, so a mix of two rounds is detectable. Round 3 writes
    // counter 3, key3 = "value3", f0 = 3.0, f1 = 3.5 and so on up to f19 = 12.5.
    for (int round = 0;; ++round) {
        Prefs::SetInt("counter", round);
        Prefs::SetString("key" + std::to_string(round), "value" + std::to_string(round));
        for (int j = 0; j < FloatsPerRound; ++j)
            Prefs::SetFloat("f" + std::to_string(j), round + j * 0.5f);
        Prefs::Save();
        // The report must follow Save. Sent earlier, it could name a round that was not yet
        // committed when the kill arrived, and the parent would expect data that was never saved.
        if (write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) _exit(3);
    }
}

// Forks a writer, waits until round 40 has been reported, kills it in mid-loop, then opens the
// store the way the next run would. Reported rounds must be there in full, and the round in flight
// must be there completely or not at all.
TEST_F(PrefsTest, KilledWriterLosesNothingSavedBeforeItsLastSave) {
    fs::create_directories(_file.parent_path());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(_file, fds[1]);
    }
    // The parent has to drop its own write end. While it stays open the pipe never reaches end of
    // file, and the draining loop below would wait for the 20-second timeout.
    close(fds[1]);
    int lastSaved = -1;
    while (lastSaved < 40) {
        const auto report = ReadSaveReport(fds[0]);
        // No report means that the child exited or stalled. The assertions after the kill then
        // tell which it was.
        if (!report) break;
        lastSaved = *report;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped it can write no more, so the contents of the pipe are final when
    // the rest is drained.
    waitpid(child, &status, 0);
    // Reports already in the pipe were for saves completed before the kill.
    while (const auto report = ReadSaveReport(fds[0]))
        lastSaved = *report;
    close(fds[0]);
    // A child that left through _exit(2) or _exit(3) was not ended by a signal, so its failure
    // shows up here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    ASSERT_GE(lastSaved, 40);

    engine::LogCapture log;
    ASSERT_TRUE(Prefs::Open(_file));
    // Whatever the killed writer left behind must be recovered quietly and not be taken for
    // corruption.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // The counter tells which save was the last to complete, and the floats below are compared
    // with it rather than with lastSaved. With lastSaved 43 and counter 44, f3 must be 45.5.
    const int counter = Prefs::GetInt("counter", -1);
    // The save in flight when killed may have completed without being reported.
    EXPECT_TRUE(counter == lastSaved || counter == lastSaved + 1) << counter << " vs " << lastSaved;
    for (int round = 0; round <= lastSaved; ++round)
        ASSERT_EQ(Prefs::GetString("key" + std::to_string(round)), "value" + std::to_string(round)) << round;
    // Every value comes from the same completed save: no half-written round.
    for (int j = 0; j < FloatsPerRound; ++j)
        EXPECT_FLOAT_EQ(Prefs::GetFloat("f" + std::to_string(j)), counter + j * 0.5f);
}

// One way to ruin the store, plus the name shown for it. The damage function returns void because
// gtest's ASSERT macros can only be used in functions that return nothing.
struct CorruptCase {
    const char* name;
    void (*damage)(const fs::path& file);
};
// Test names and failure lines show the case, not the bytes of its pointers (which change every run).
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// on disk before the next line runs. The parent folder must exist.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Each entry damages the path in a different way: bytes that were never a database, a database
// with an intact start and ruined pages, and a directory where the file belongs.
const CorruptCase corruptCases[] = {
    {"NotADatabase", [](const fs::path& f) { WriteText(f, std::string(5000, 'x')); }},
    {"DamagedPages",
     [](const fs::path& f) {
         // A real store whose pages after the header were overwritten.
         ASSERT_TRUE(Prefs::Open(f));
         // 500 values of 200 bytes make at least 100,000 bytes, so the overwritten range lies well
         // inside the data.
         for (int i = 0; i < 500; ++i)
             Prefs::SetString("k" + std::to_string(i), std::string(200, 'v'));
         // The store must be closed before its bytes are changed behind its back.
         Prefs::Close();
         // Opening for both in and out keeps the existing contents. With out alone the file would
         // be truncated.
         std::fstream out(f, std::ios::binary | std::ios::in | std::ios::out);
         // The first 4096 bytes, which include SQLite's 100-byte header, stay as they were, so the
         // file still looks like a database. The junk covers bytes 4096 to 24095.
         out.seekp(4096);
         const std::string junk(20000, '\xA5');
         out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
    {"DirectoryInItsPlace", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
};

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

// Whatever the damage, Open must succeed with an empty store and keep the broken one, with its
// WAL, under a new name.
TEST_P(PrefsCorruptTest, BrokenStoreIsMovedAsideAndTheGameStartsEmpty) {
    fs::create_directories(_file.parent_path());
    GetParam().damage(_file);
    WriteText(_file.string() + "-wal", "stale wal");
    // Type and size are taken before Open, because Open renames the original. A directory has no
    // usable file size, so 0 stands in and the size check is skipped.
    const bool wasDirectory = fs::is_directory(_file);
    const auto size = wasDirectory ? 0 : fs::file_size(_file);

    engine::LogCapture log;
    ASSERT_TRUE(Prefs::Open(_file));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "is corrupt or unreadable"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "moved aside to"));
    // Only the damaged-pages case ever held "k1". Its absence shows that the new store starts
    // empty and does not keep part of the old one.
    EXPECT_FALSE(Prefs::HasKey("k1"));

    const auto moved = MovedAside();
    ASSERT_FALSE(moved.empty());
    // The first sorted entry is the store itself, since its "-wal" companion has a longer name.
    EXPECT_EQ(fs::is_directory(moved[0]), wasDirectory);
    if (!wasDirectory) {
        EXPECT_EQ(fs::file_size(moved[0]), size);
    }
    // Its WAL goes with it, under the matching name, so the copy still opens whole.
    EXPECT_TRUE(fs::exists(moved[0].string() + "-wal"));
    // Comparing the contents shows that this is the original WAL and not a new one made under that
    // name.
    std::ifstream wal(moved[0].string() + "-wal");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(wal), {}), "stale wal");

    // The fresh store works and persists.
    Prefs::SetInt("fresh", 1);
    // Closing and opening again forces the value through the file, so a silent fallback to memory
    // would fail here.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(_file));
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsCorruptTest, ::testing::ValuesIn(corruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Corrupts the store twice in one folder, with different filler each time so that the copies can
// be told apart.
TEST_F(PrefsTest, SecondCorruptionDoesNotOverwriteTheFirstCopy) {
    fs::create_directories(_file.parent_path());
    WriteText(_file, std::string(5000, 'a'));
    ASSERT_TRUE(Prefs::Open(_file));
    Prefs::Close();
    WriteText(_file, std::string(5000, 'b'));
    ASSERT_TRUE(Prefs::Open(_file));
    const auto moved = MovedAside();
    // Companions are left out of the count, so two means two stores and not one store with its
    // WAL.
    const auto stores = std::count_if(moved.begin(), moved.end(), [](const fs::path& p) {
        return !p.string().ends_with("-wal") && !p.string().ends_with("-shm");
    });
    ASSERT_EQ(stores, 2);
    std::ifstream first(moved[0]);
    // The earliest copy must sort first and still hold its own filler. An 'b' here would mean that
    // the second copy took its place.
    EXPECT_EQ(first.get(), 'a');
}

// A regular file sits where the saves folder belongs, so the folder cannot be created. Open
// returns false, yet Set, Save and Get must go on working in memory.
TEST_F(PrefsTest, UnusableFolderFallsBackToMemoryWithAnError) {
    WriteText(_dir / "saves", "a file where the folder should be");
    engine::LogCapture log;
    EXPECT_FALSE(Prefs::Open(_file));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "settings will not be saved this run"));
    Prefs::SetInt("a", 1);
    Prefs::Save();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// What another process reading the file sees: only committed rows.
std::optional<std::string> StoredText(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    // Stays empty when the file cannot be opened, the query fails or the key has no committed row,
    // so a nullopt alone does not say which it was.
    std::optional<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // The cast lets one helper check both integers and text: a stored 7 is returned as "7".
        if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &s, nullptr) ==
            SQLITE_OK) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the key.
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The column text belongs to the statement and dies with it, so it is copied into the
            // result before the finalize.
            if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        // Must come before the close, because sqlite3_close refuses a connection with an open
        // statement. Finalizing a null statement does nothing.
        sqlite3_finalize(s);
    }
    // Also reached when the open failed, since SQLite usually hands out a handle then too, and it
    // still has to be closed.
    sqlite3_close(db);
    return out;
}

// A system that writes during the frame, as game code does.
struct WritesInFrame : engine::EngineSystem {
    // Zero means write nothing, so a test can silence the system without removing it.
    int value = 0;
    void OnInput() override {
        if (value) device::Prefs::SetInt("progress", value);
    }
};

// Prefs::Save is never called here. The commits have to come from the engine with the device
// services attached: at the end of a frame, on pause and on scene unload.
TEST_F(PrefsTest, WhatAFrameWroteIsCommittedByTheEndOfThatFrame) {
    ASSERT_TRUE(Prefs::Open(_file));
    {
        engine::Engine engine;
        device::AttachDeviceServices(engine);
        auto& writer = engine.GetSystem<WritesInFrame>();
        writer.value = 7;
        engine.StepFrame(1.0f / 60.0f);
        EXPECT_EQ(StoredText(_file, "progress"), "7");
        // A second frame with a new value shows that the commit happens per frame and not just
        // once.
        writer.value = 8;
        engine.StepFrame(1.0f / 60.0f);
        EXPECT_EQ(StoredText(_file, "progress"), "8");
        // Silences the writer, so the commits below are caused by the pause and the unload alone.
        writer.value = 0;

        // Written between frames: committed when the application pauses ...
        Prefs::SetString("first run", "done");
        // Nothing is stored yet, which proves that a plain set does not write through. Without
        // this line the check after the pause would show little.
        EXPECT_EQ(StoredText(_file, "first run"), std::nullopt);
        engine::Application::SetPaused(true);
        EXPECT_EQ(StoredText(_file, "first run"), "done");
        // The pause flag is static, so it is cleared again before later steps and tests.
        engine::Application::SetPaused(false);
        // ... and when a scene goes away.
        Prefs::SetInt("episode", 3);
        engine.UnloadScene(engine.GetActiveScene());
        EXPECT_EQ(StoredText(_file, "episode"), "3");
    }
    Prefs::Close();
}

// A second connection plays the other process. While it holds the write lock, saves must fail
// softly and stay pending, and the save after its release must add the pending changes without
// touching the foreign key.
TEST_F(PrefsTest, ALockedStoreIsRetriedAtTheNextCommitAndMergedNotReplaced) {
    ASSERT_TRUE(Prefs::Open(_file));
    Prefs::SetInt("mine", 1);
    Prefs::Save();
    // Another process on the same folder stores its own key and then holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_file.c_str(), &other), SQLITE_OK);
    // Runs outside a transaction, so the row is committed at once, before the lock is taken.
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO prefs VALUES ('theirs', 0, 5)", nullptr, nullptr, nullptr), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without changing anything. Readers are still let in,
    // which is why StoredText works while the lock is held.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    engine::LogCapture log;
    Prefs::SetInt("mine", 2);
    Prefs::SetString("new", "x");
    Prefs::Save();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "written again at the next commit"));
    // The failed save must leave the old committed value untouched.
    EXPECT_EQ(StoredText(_file, "mine"), "1");
    // A second failing save in the same stretch must not log again, so the count stays at 1.
    Prefs::Save();
    EXPECT_EQ(log.Count(engine::LogType::Error), 1) << "one error for one failing stretch";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // Nothing was set since the failures, so the values that arrive now are the ones kept pending.
    Prefs::Save();
    EXPECT_EQ(StoredText(_file, "mine"), "2");
    EXPECT_EQ(StoredText(_file, "new"), "x");
    EXPECT_EQ(StoredText(_file, "theirs"), "5") << "the retry merged its keys instead of rewriting the table";

    // Deletes wait for the lock the same way.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The delete shows in the file only after the lock is gone. Until then the other connection
    // still reads "x".
    Prefs::DeleteKey("new");
    Prefs::Save();
    EXPECT_EQ(StoredText(_file, "new"), "x");
    // Ending the transaction either way frees the lock. It held no changes, so a rollback does as
    // well as a commit.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::Save();
    EXPECT_EQ(StoredText(_file, "new"), std::nullopt);
    EXPECT_EQ(StoredText(_file, "theirs"), "5");
    sqlite3_close(other);
    Prefs::Close();
}

// Runs `check` in a child process that may not open files it does not own (root may read anything, so it
// becomes an ordinary user first); returns the child's exit code.
int RunAsOtherUser(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. Exit code 90 tells a failed switch apart from the codes of the check.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        engine::Debug::SetPrintEnabled(false);
        // _exit keeps the child from running the test process's exit handlers or the rest of the
        // test.
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 99 stands for a child that did not exit normally, for example one ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// The store is good but unreadable. Open must report a permission problem, run in memory and leave
// the file exactly where it was, since moving it aside would cost the player the progress.
TEST_F(PrefsTest, AStoreTheUserMayNotReadIsAPermissionProblemNotCorruption) {
    ASSERT_TRUE(Prefs::Open(_file));
    Prefs::SetInt("progress", 4);
    Prefs::Close();
    const auto size = fs::file_size(_file);
    // mkdtemp makes a folder that only its owner can enter. Opening both folders leaves the
    // permissions of the file itself as the only obstacle for the child.
    fs::permissions(_dir, fs::perms::all);
    fs::permissions(_file.parent_path(), fs::perms::all);
    fs::permissions(_file, fs::perms::none);
    // Codes tell the failures apart: 1 the store opened, 2 the permission message is missing, 3 it
    // was called corrupt, 4 the in-memory value was lost.
    const int code = RunAsOtherUser([&] {
        engine::LogCapture log;
        if (Prefs::Open(_file)) return 1;
        if (!log.Contains(engine::LogType::Error, "permission problem, not corruption")) return 2;
        if (log.Contains(engine::LogType::Error, "corrupt or unreadable")) return 3;
        // The game runs on in memory.
        Prefs::SetInt("progress", 9);
        Prefs::Save();
        return Prefs::GetInt("progress") == 9 ? 0 : 4;
    });
    EXPECT_EQ(code, 0);
    // Access is given back so that the store can be opened again below, also when the test does
    // not run as root.
    fs::permissions(_file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(fs::file_size(_file), size);
    ASSERT_TRUE(Prefs::Open(_file));
    EXPECT_EQ(Prefs::GetInt("progress"), 4);
}

// Open returns false because nothing can be saved, but the stored values must still be loaded.
// Changes made in that run stay in memory, so the file keeps 4 after the child sets 5.
TEST_F(PrefsTest, AReadOnlyFolderWithAGoodStoreStillGivesItsProgress) {
    ASSERT_TRUE(Prefs::Open(_file));
    Prefs::SetInt("progress", 4);
    Prefs::SetString("name", "kept");
    Prefs::Close();
    fs::permissions(_dir, fs::perms::all);
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(_file, readOnly);
    // The folder keeps its execute bits, without which nothing inside could be reached. Without
    // write permission no new file can be created next to the store.
    fs::permissions(_file.parent_path(),
                    readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    const int code = RunAsOtherUser([&] {
        engine::LogCapture log;
        if (Prefs::Open(_file)) return 1;
        if (!log.Contains(engine::LogType::Error, "read-only")) return 2;
        if (Prefs::GetInt("progress") != 4 || Prefs::GetString("name") != "kept") return 3;
        Prefs::SetInt("progress", 5);
        Prefs::Close();
        return 0;
    });
    // Restored before the first check, so that a failing assertion cannot leave a folder that the
    // teardown is unable to empty.
    fs::permissions(_file.parent_path(), fs::perms::owner_all);
    fs::permissions(_file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(MovedAside().empty());
    ASSERT_TRUE(Prefs::Open(_file));
    EXPECT_EQ(Prefs::GetInt("progress"), 4);
}

// With XDG_DATA_HOME set, the folder is "nauroar" below it. Without it, the folder lies under
// .local/share in HOME, which is checked only if HOME exists.
TEST_F(PrefsTest, DefaultFolderFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because changing the variable may invalidate the pointer that getenv
    // returned.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Prefs::DefaultFolder(), fs::path("/data/home/nauroar"));
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(Prefs::DefaultFolder(), fs::path(home) / ".local/share/nauroar");
    }
    // If the variable was not set before, the unsetenv above has already restored that state. The
    // old pointer is only tested for null here, never read.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
