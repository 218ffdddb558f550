/*
 * Checks the plugin that numbers custom events and looks up the player's country over HTTP,
 * against a loopback server that answers at /geo/json. An event starts a lookup when the country
 * is unknown and no lookup is running; a successful answer then sends one session_info event with
 * the country. Server replies arrive while frames are stepped, so tests wait on both the records
 * or hit count and LookingUp. The tests exist only in builds that define NAURO_LOOPBACK_SERVER.
 */
#include "game/services/AnalyticsPlugin.h"

#include <atomic>

#include "ServicesTest.h"
#include "device/http/LoopbackServer.h"

#if defined(NAURO_LOOPBACK_SERVER)
namespace {

class AnalyticsPluginTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        _server.server().Get("/geo/json", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = status.load();
            res.set_content(reply, "application/json");
        });
        _server.Start();
        // The setting ends at /geo/ while the route is /geo/json: the plugin adds the last part of
        // the path itself.
        SetSetting(AnalyticsPlugin::GeolocationSetting, _server.Url("/geo/"));
    }
    // The plugin is returned through Instance, so the registry must list it first; without that
    // the dereference would be of null.
    AnalyticsPlugin& MakeRegistered() {
        auto& plugin = MakePlugin<AnalyticsPlugin>("Analytics");
        MakeRegistry({}, {&plugin});
        return *AnalyticsPlugin::Instance();
    }
    std::vector<device::AnalyticsRecord> Custom() { return RecordsOf("custom_event"); }

    testing_device::LoopbackServer _server;
    // Counted on the server's thread and read on the test's, hence atomic.
    std::atomic<int> hits{0};
    std::atomic<int> status{200};
    // A plain string shared with the server's thread, so a test may change it only while no lookup
    // is running.
    std::string reply = R"({"ip":"127.0.0.1","country":"Norway"})";
};

TEST_F(AnalyticsPluginTest, EventsAreNumberedAndOneLookupSendsOneSessionInfo) {
    AnalyticsPlugin& plugin = MakeRegistered();
    plugin.RegisterEvent("first", {{"level", std::string("two")}});
    plugin.RegisterEvent("second");
    // Three records are two events plus session_info, which draws its number from the same counter
    // and so becomes 3.
    ASSERT_TRUE(StepUntil([&] { return Custom().size() == 3 && !plugin.LookingUp(); }));
    const auto events = Custom();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "first");
    EXPECT_EQ(events[0].data, (nlohmann::ordered_json{{"event_counter", 1}, {"level", "two"}}));
    EXPECT_EQ(events[1].data, (nlohmann::ordered_json{{"event_counter", 2}}));
    EXPECT_EQ(events[2].name, "session_info");
    EXPECT_EQ(events[2].data, (nlohmann::ordered_json{{"country", "Norway"}, {"event_counter", 3}}));
    EXPECT_EQ(plugin.Country(), "Norway");
    EXPECT_EQ(hits.load(), 1) << "a second event while the lookup runs starts no second lookup";
    plugin.RegisterEvent("third");
    StepFrames(3);
    EXPECT_EQ(hits.load(), 1) << "a known country is not looked up again";
}

TEST_F(AnalyticsPluginTest, FailedLookupsLeaveTheCountryEmptyAndTheNextEventTriesAgain) {
    struct Case {
        const char* what;
        int status;
        std::string reply;
    };
    // The first case holds a valid country under status 500, so a plugin that read the body
    // without judging the status would fail here.
    const Case cases[] = {
        {"server error", 500, R"({"country":"Norway"})"},
        {"not found", 404, "nothing here"},
        {"not JSON", 200, "<html>"},
        {"no country", 200, R"({"ip":"1.2.3.4"})"},
    };
    AnalyticsPlugin& plugin = MakeRegistered();
    int expectedHits = 0;
    for (const Case& c : cases) {
        status = c.status;
        reply = c.reply;
        plugin.RegisterEvent("tick");
        ++expectedHits;
        // The hit is counted before the reply has travelled back, so the end of the lookup must be
        // awaited too.
        ASSERT_TRUE(StepUntil([&] { return hits.load() == expectedHits && !plugin.LookingUp(); })) << c.what;
        EXPECT_EQ(plugin.Country(), "") << c.what;
    }
    // A failed lookup must not send session_info, so the ticks are alone.
    for (const auto& e : Custom())
        EXPECT_EQ(e.name, "tick");
}

TEST_F(AnalyticsPluginTest, WithoutReachabilityNoLookupIsMade) {
    // Being offline stops only the lookup; the event is still numbered and recorded.
    device::Reachability::SetOverride(device::NetworkReachability::NotReachable);
    AnalyticsPlugin& plugin = MakeRegistered();
    plugin.RegisterEvent("offline");
    StepFrames(10);
    EXPECT_EQ(hits.load(), 0);
    ASSERT_EQ(Custom().size(), 1u);
    EXPECT_EQ(Custom()[0].data["event_counter"], 1);
}

TEST_F(AnalyticsPluginTest, InstanceNeedsARegistryThatListsThePlugin) {
    EXPECT_EQ(AnalyticsPlugin::Instance(), nullptr);
    MakeRegistry({}, {});
    EXPECT_EQ(AnalyticsPlugin::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("No plugin of type AnalyticsPlugin was found"));
}

} // namespace
#endif
