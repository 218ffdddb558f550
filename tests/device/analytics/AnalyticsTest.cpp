/*
 * Checks analytics and crash-report calls by the records they leave in the sink. A test makes its
 * calls on the main thread or from a task continuation, drains the SDK thread so that its work is
 * finished, and then compares the records by sequence number, kind, name or JSON data. The file
 * tests also open a JSON-lines file, close it and read it back from disk. Continuations meant for
 * the main thread wait for Analytics::Update, which the tests call by hand in place of a frame
 * loop.
 */
#include "device/analytics/Analytics.h"
#include "device/analytics/AnalyticsSink.h"
#include "device/clock/Clock.h"
#include "device/settings/Settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace device;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The records are shared static state. Without this reset, counts and sequence numbers,
        // which the tests expect to start at 1, would carry over from an earlier test.
        Analytics::Reset();
        // A fixed time lets a whole JSON line be compared as text: these fields come out as
        // 2024-01-02T03:04:05Z.
        Clock::Set(Clock::FromUtcCivil({2024, 1, 2, 3, 4, 5, 0}));
    }
    void TearDown() override {
        Analytics::Reset();
        Clock::UseSystemClock();
    }
};

// Bounded wait for work on the SDK's thread; the SDK's own completion, not the wall clock, ends it.
template <typename T>
bool WaitFor(const SdkTask<T>& task) {
    // A task still open after the drain gives false, so the caller's ASSERT_TRUE ends the test
    // before Result is read.
    SdkThread::Drain();
    return task.IsCompleted();
}

TEST_F(AnalyticsTest, DependencyCheckCompletesLaterOnTheSdkThread) {
    // The first status is what the plain check reports, the second what check-and-fix reports.
    Analytics::SetDependencyStatus(DependencyStatus::UnavailableUpdateRequired, DependencyStatus::Available);
    // Written on the SDK thread and read here, hence atomic. The onMain vector needs no guard,
    // because its continuation runs inside Update on this thread.
    std::atomic<bool> ranOnSdk{false};
    std::vector<DependencyStatus> onMain;
    auto check = Analytics::CheckDependenciesAsync();
    check.ContinueWith([&](const auto& t) { ranOnSdk = SdkThread::IsSdkThread() && t.IsCompleted(); });
    check.ContinueWithOnMainThread([&](const auto& t) { onMain.push_back(t.Result()); });
    ASSERT_TRUE(WaitFor(check));
    EXPECT_EQ(check.Result(), DependencyStatus::UnavailableUpdateRequired);
    EXPECT_TRUE(ranOnSdk);
    // Main-thread continuations wait for the frame loop.
    EXPECT_TRUE(onMain.empty());
    // The count is 1 and not 2, since the ContinueWith continuation has already run on the SDK
    // thread.
    EXPECT_EQ(Analytics::Update(), 1);
    EXPECT_EQ(onMain, std::vector<DependencyStatus>{DependencyStatus::UnavailableUpdateRequired});

    auto fix = Analytics::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(WaitFor(fix));
    EXPECT_EQ(fix.Result(), DependencyStatus::Available);
    // A continuation added after completion still runs, on the thread it asked for.
    bool late = false;
    fix.ContinueWithOnMainThread([&](const auto&) { late = true; });
    Analytics::Update();
    EXPECT_TRUE(late);
}

TEST_F(AnalyticsTest, EventsCrashLinesAndCustomEventsReachTheSink) {
    Analytics::LogEvent("tutorial_begin");
    Analytics::LogEvent("level_end", "level", 3);
    Analytics::LogEvent("score", "value", 12.5);
    Analytics::LogEvent("ghost", "kind", "Poltergeist");
    CrashReports::Log("entering episode 2");
    CrashReports::RecordException("NullReferenceException", "trap missing", "at Trap.Arm()");
    EXPECT_EQ(EngineAnalytics::CustomEvent("episode_finished", {{"episode", std::int64_t{2}}, {"won", true}}),
              AnalyticsResult::Ok);
    // An event without a name is refused and leaves no record, so the eight calls above give seven
    // records.
    EXPECT_EQ(EngineAnalytics::CustomEvent(""), AnalyticsResult::InvalidData);

    const auto records = AnalyticsSink::Records();
    ASSERT_EQ(records.size(), 7u);
    // The exception row uses the j delimiter because its stack trace holds a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    const std::tuple<const char*, const char*, const char*> expected[] = {
        {"event", "tutorial_begin", R"({})"},
        {"event", "level_end", R"({"level":3})"},
        {"event", "score", R"({"value":12.5})"},
        {"event", "ghost", R"({"kind":"Poltergeist"})"},
        {"crash_log", "", R"({"message":"entering episode 2"})"},
        {"exception", "NullReferenceException", R"j({"message":"trap missing","stackTrace":"at Trap.Arm()"})j"},
        {"custom_event", "episode_finished", R"({"episode":2,"won":true})"},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& [kind, name, data] = expected[i];
        EXPECT_EQ(records[i].seq, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(records[i].kind, kind);
        EXPECT_EQ(records[i].name, name);
        EXPECT_EQ(records[i].data.dump(), data);
    }
    EXPECT_EQ(AnalyticsSink::ToJsonLine(records[1]),
              R"({"seq":2,"time":"2024-01-02T03:04:05Z","thread":"main","kind":"event","name":"level_end",)"
              R"("data":{"level":3}})");
}

TEST_F(AnalyticsTest, SinkKeepsEachThreadsOrderAndOneSequence) {
    constexpr int kEach = 200;
    // This task is completed by hand. Its continuation is attached first, so Complete sets off 200
    // events on the SDK thread while the loop below logs 200 from the main thread.
    SdkTask<int> started;
    started.ContinueWith([](const auto&) {
        for (int i = 0; i < kEach; ++i)
            Analytics::LogEvent("sdk", "i", i);
    });
    started.Complete(0);
    for (int i = 0; i < kEach; ++i)
        Analytics::LogEvent("main", "i", i);
    // Without the drain the SDK thread could still be logging when the records are read, and the
    // total of 400 would not be reliable.
    SdkThread::Drain();

    const auto records = AnalyticsSink::Records();
    ASSERT_EQ(records.size(), 2u * kEach);
    int nextMain = 0;
    int nextSdk = 0;
    // How the two threads interleave is not fixed, so a record's i is matched with the counter of
    // its own thread. The order main 0, sdk 0, main 1 passes, while main 1 before main 0 fails.
    // The sequence number must still rise by one across both.
    for (size_t k = 0; k < records.size(); ++k) {
        const auto& r = records[k];
        EXPECT_EQ(r.seq, static_cast<std::int64_t>(k + 1));
        EXPECT_EQ(r.onSdkThread, r.name == "sdk");
        int& next = r.onSdkThread ? nextSdk : nextMain;
        EXPECT_EQ(r.data.at("i").get<int>(), next++) << "record " << k;
    }
    EXPECT_EQ(nextMain, kEach);
    EXPECT_EQ(nextSdk, kEach);
}

TEST_F(AnalyticsTest, JsonLinesFileGetsEveryRecord) {
    std::string pattern = (fs::temp_directory_path() / "nauro-analytics-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern must be writable and holds the real
    // folder path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The logs folder does not exist yet, so opening the file has to create it.
    const fs::path file = fs::path(pattern) / "logs" / "analytics.jsonl";
    ASSERT_TRUE(AnalyticsSink::OpenFile(file));
    Analytics::LogEvent("one");
    auto check = Analytics::CheckDependenciesAsync();
    // The check writes a record of its own from the SDK thread. Waiting here fixes the order as
    // one, dependency_check, two.
    ASSERT_TRUE(WaitFor(check));
    CrashReports::Log("two");
    AnalyticsSink::CloseFile();

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const auto records = AnalyticsSink::Records();
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], AnalyticsSink::ToJsonLine(records[i]));
    EXPECT_EQ(records[1].kind, "dependency_check");
    EXPECT_TRUE(records[1].onSdkThread);
    fs::remove_all(pattern);
}

// Log lines and exception texts reach the file and the records masked, even when nothing read the secret
// through GetSecret first.
TEST_F(AnalyticsTest, SecretsNeverReachTheJsonLinesFile) {
    Settings::Reset();
    setenv("NAURO_BACKEND_SIGNING_KEY", "k3y-in-the-clear", 1);
    std::string pattern = (fs::temp_directory_path() / "nauro-analytics-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "analytics.jsonl";
    ASSERT_TRUE(AnalyticsSink::OpenFile(file));
    CrashReports::Log("signing with k3y-in-the-clear failed");
    // The secret sits in the name, in a value, in an object key and in a nested value, so masking
    // the message alone would not pass.
    AnalyticsSink::Write("exception", "Error k3y-in-the-clear",
                         {{"message", "bad k3y-in-the-clear"}, {"k3y-in-the-clear", {"nested k3y-in-the-clear"}}});
    AnalyticsSink::CloseFile();
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find("k3y-in-the-clear"), std::string::npos) << text;
    // An empty file would also pass the check above; the mask proves that the lines were written.
    EXPECT_NE(text.find("***"), std::string::npos);
    // Searching for just the first part of the secret also catches a value that was masked in
    // part.
    for (const auto& r : AnalyticsSink::Records())
        EXPECT_EQ(AnalyticsSink::ToJsonLine(r).find("k3y"), std::string::npos);
    unsetenv("NAURO_BACKEND_SIGNING_KEY");
    Settings::Reset();
    fs::remove_all(pattern);
}

} // namespace
