/*
 * Checks the typed getters of a JSON-backed record and the small records built on it. A getter
 * converts the entry's text to the type asked for and falls back to a default if that fails; for a
 * missing key it also stores the default, so a read can change the record. The date test relies on
 * this, since its second read must find what the first one stored.
 */
#include "game/services/BDictionary.h"

#include "ServicesTest.h"

namespace {

// The getters are for derived records; this one opens them to the tests.
class Record : public BDictionary {
public:
    using BDictionary::BDictionary;
    using BDictionary::GetBool;
    using BDictionary::GetDateTime;
    using BDictionary::GetDictionary;
    using BDictionary::GetFloat;
    using BDictionary::GetInt;
    using BDictionary::GetList;
    using BDictionary::GetLong;
    using BDictionary::GetString;
};

class BDictionaryTest : public services_test::ServicesTest {};

TEST_F(BDictionaryTest, GettersReadTheValuesTextAndStoreDefaultsForMissingKeys) {
    // Stored and requested types differ on purpose: "42" is text read as an integer, and "TRUE"
    // shows that case does not matter for booleans.
    Record r(BDictionary::Value::parse(
        R"({"n":"42","f":2.5,"b":"TRUE","bad":"x1","big":"9000000000","list":["a",1,"b",true],"map":{"k":"v"}})"));
    EXPECT_EQ(r.GetInt("n"), 42);
    EXPECT_EQ(r.GetLong("big"), 9000000000LL);
    // 9000000000 is above 2147483647, so the result is the default and not a cut-off number.
    EXPECT_EQ(r.GetInt("big"), 0) << "not a 32-bit integer";
    EXPECT_FLOAT_EQ(r.GetFloat("f"), 2.5f);
    EXPECT_TRUE(r.GetBool("b"));
    EXPECT_EQ(r.GetInt("bad"), 0);
    EXPECT_FALSE(r.GetBool("bad"));
    // Elements of another type are left out and not converted: 1 and true do not appear as text.
    EXPECT_EQ(r.GetList<std::string>("list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.GetDictionary("map").Map().dump(), R"({"k":"v"})");
    EXPECT_TRUE(r.GetDictionary("n").Map().empty()) << "no map: an empty record";
    EXPECT_EQ(r.Map()["n"], "42") << "…that is not stored";

    Record empty;
    EXPECT_EQ(empty.GetString("s"), "");
    EXPECT_EQ(empty.GetInt("i"), 0);
    EXPECT_TRUE(empty.GetList<double>("l").empty());
    EXPECT_TRUE(empty.GetDictionary("d").Map().empty());
    // New entries are appended, so the dump follows the order of the four reads above.
    EXPECT_EQ(empty.Map().dump(), R"({"s":"","i":0,"l":[],"d":{}})") << "missing keys store their defaults";
}

TEST_F(BDictionaryTest, AMissingDateStoresNowAndReadsBackTheSameMoment) {
    device::Clock::Set(device::Clock::FromUtcCivil({2025, 6, 7, 8, 9, 10, 500}));
    device::Clock::SetLocalOffset(std::chrono::minutes(120));
    Record r;
    const device::CivilTime first = r.GetDateTime("when");
    // 08:09:10.500 UTC plus 120 minutes is 10:09:10 local time; the half second is lost because
    // whole seconds are stored.
    EXPECT_EQ(first, (device::CivilTime{2025, 6, 7, 10, 9, 10, 0}));
    device::Clock::Advance(std::chrono::hours(5));
    EXPECT_EQ(r.GetDateTime("when"), first) << "the second read gives the stored moment, not 1970";
    Record stored(BDictionary::Value::parse(R"({"t":"86400","bad":"soon"})"));
    // The offset is still 120 minutes, yet 86400 seconds give midnight on 2 January: reading adds
    // no offset. The stored "now" must therefore already be local time for the two reads above to
    // agree.
    EXPECT_EQ(stored.GetDateTime("t"), (device::CivilTime{1970, 1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(stored.GetDateTime("bad"), (device::CivilTime{}));
    // The offset is static and would shift local times in later tests.
    device::Clock::SetLocalOffset(std::chrono::minutes(0));
}

TEST_F(BDictionaryTest, RecordsNameThemselves) {
    GameVar var;
    EXPECT_EQ(var.ToString(), "No name field for type: GameVar");
    var.name("speed");
    var.value("3");
    var.name("pace");
    EXPECT_EQ(var.ToString(), "pace");
    EXPECT_EQ(var.Map().dump(), R"({"name":"pace","value":"3"})") << "a set replaces the entry in place";
    BDocumentOptions options;
    BDictionary filter;
    filter.SetProperty("owner", "p1");
    options.filter(filter);
    // The nested record comes back with its entries intact after being stored under the options.
    EXPECT_EQ(options.filter().Map().dump(), R"({"owner":"p1"})");
    EXPECT_EQ(options.ToString(), "No name field for type: BDocumentOptions");
}

} // namespace
