// Content that tries to break the loader: numbers out of range, huge or deeply nested values, names that do
// not exist, requests of the wrong type, instances that override their template's lists and references.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/CallbackList.h"
#include "support/EngineTest.h"

using namespace engine;
using nauro::test::Journal;

namespace {

namespace fs = std::filesystem;

// The number fields start at non-zero values, so a refused value, which leaves the default, can be
// told from one that was cleared or cut down to zero.
class HardenedProbe : public Component {
    NAURO_TYPE(HardenedProbe, Component)
public:
    int count = 7;
    uint8_t small = 9;
    float speed = 2.0f;
    Vector3 offset{1.0f, 2.0f, 3.0f};
    Ref<GameObject> link;
    std::vector<Ref<GameObject>> targets;
    CallbackList onDone;
    void Ping() { Journal().push_back("Ping"); }
    // The strings are the keys that the JSON below uses and the names that the errors quote. Ping
    // is registered apart from the fields so that a callback can name it; Pong, used in a test
    // below, has no such entry.
    static void Describe(TypeBuilder<HardenedProbe>& t) {
        t.Field("count", &HardenedProbe::count)
            .Field("small", &HardenedProbe::small)
            .Field("speed", &HardenedProbe::speed)
            .Field("offset", &HardenedProbe::offset)
            .Field("link", &HardenedProbe::link)
            .Field("targets", &HardenedProbe::targets)
            .Field("onDone", &HardenedProbe::onDone);
        t.Method("Ping", &HardenedProbe::Ping);
    }
};

class HardenedAsset : public Asset {
    NAURO_TYPE(HardenedAsset, Asset)
public:
    int level = 3;
    std::vector<int> values;
    static void Describe(TypeBuilder<HardenedAsset>& t) {
        t.Field("level", &HardenedAsset::level).Field("values", &HardenedAsset::values);
    }
};

class ContentHardening : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        // The test's name keeps the folders of different tests apart. For a parameterized test
        // that name holds a slash, as in IsRefusedWithAShortErrorNamingTheField/IntTooLarge, so
        // the root is then two folders deep and create_directories makes both.
        _root = fs::path(::testing::TempDir()) /
                ("nauro-content-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_root);
        fs::create_directories(_root / "Data");
        fs::create_directories(_root / "Templates");
        Resources::SetRoot(_root);
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(_root);
    }
    // Takes a content path without its extension; SetUp makes just the folders Data and Templates.
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // following Load reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(_root / (name + ".json"), std::ios::binary) << text;
    }
    std::string File(const std::string& name) const { return (_root / (name + ".json")).string(); }
    // The longest error line logged.
    size_t LongestError() const {
        // Stays 0 when no error was logged, so a limit on it means nothing unless another check
        // finds the error first.
        size_t longest = 0;
        for (const auto& entry : log.Entries())
            if (entry.type == LogType::Error) longest = std::max(longest, entry.message.size());
        return longest;
    }

    fs::path _root;
};

struct BadFile {
    const char* name;
    std::string text;
    const char* says;
};

class BrokenAssetFile : public ContentHardening, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BrokenAssetFile, IsALoggedErrorNamingTheFileAndLoadingGoesOn) {
    // The broken file is loaded before the good one, so the second load shows that the failure
    // left the loader usable.
    Write("Data/Broken", GetParam().text);
    Write("Data/Good", R"({"$type": "HardenedAsset", "level": 5})");
    EXPECT_EQ(Resources::Load<HardenedAsset>("Data/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, File("Data/Broken"))) << GetParam().name;
    EXPECT_TRUE(log.Contains(LogType::Error, GetParam().says)) << GetParam().name;
    EXPECT_LT(LongestError(), 400u);
    auto* good = Resources::Load<HardenedAsset>("Data/Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->level, 5);
}

// 1e999 follows the JSON grammar but lies beyond the largest double, about 1.8e308. The second
// text stops where a value should follow, and the third parses well but doesn't tell which type to
// build.
const BadFile badFiles[] = {
    {"NumberTooLargeForADouble", R"({"$type": "HardenedAsset", "level": 1e999})", "number overflow"},
    {"NotJson", R"({"$type": "HardenedAsset", "level": )", "parse error"},
    {"NoType", R"({"level": 1})", "needs a \"$type\""},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenAssetFile, ::testing::ValuesIn(badFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// value is raw JSON pasted in after the key, so a text value must bring its own quotes. For the
// oversized values, says is the start of the value, which the error is to quote.
struct BadValue {
    const char* name;
    std::string field;
    std::string value;
    const char* says;
};

class BadFieldValue : public ContentHardening, public ::testing::WithParamInterface<BadValue> {};

// The field keeps its default; the message names the file and the field and quotes the value briefly.
TEST_P(BadFieldValue, IsRefusedWithAShortErrorNamingTheField) {
    const BadValue& param = GetParam();
    Write("Templates/Probe",
          R"({"$type": "Template", "root": {"name": "P", "components": [{"$type": "HardenedProbe", ")" + param.field +
              "\": " + param.value + "}]}}");
    auto* t = Resources::Load<Template>("Templates/Probe");
    // One bad field doesn't sink the template: it still loads and can be instantiated.
    ASSERT_NE(t, nullptr);
    auto* probe = Instantiate(*t)->GetComponent<HardenedProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, File("Templates/Probe"))) << param.name;
    EXPECT_TRUE(log.Contains(LogType::Error, "field '" + param.field + "'")) << param.name;
    EXPECT_TRUE(log.Contains(LogType::Error, param.says)) << param.name;
    // The longest input here has about two million characters, so a message that quoted it in full
    // would break this limit at once.
    EXPECT_LT(LongestError(), 400u) << param.name;
    // All four are checked whichever field was bad, so damage to a neighbouring field shows too.
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->small, 9);
    EXPECT_FLOAT_EQ(probe->speed, 2.0f);
    EXPECT_EQ(probe->offset, Vector3(1.0f, 2.0f, 3.0f));
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * n);
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The limits are missed by a little or by a lot: -2147483649 is one below the smallest 32-bit int,
// 256 one above the largest byte, and 1e300 fits a double but not a float, which ends near 3.4e38.
// The long array has 999999 repeats and a last 1, a million elements where a Vector3 has three.
const BadValue badValues[] = {
    {"IntTooLarge", "count", "10000000000", "out of range"},
    {"IntTooSmall", "count", "-2147483649", "out of range"},
    {"ByteTooLarge", "small", "256", "out of range"},
    {"FloatTooLarge", "speed", "1e300", "out of range"},
    {"MillionElementArray", "offset", "[" + Repeat("1,", 999999) + "1]", "[1,1,1"},
    {"DeeplyNestedArrays", "offset", Repeat("[", 100000) + Repeat("]", 100000), "[[[["},
    {"LongText", "count", "\"" + std::string(100000, 'x') + "\"", "xxxx"},
    {"LongTextForAVector", "offset", "\"" + std::string(100000, 'x') + "\"", "xxxx"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadFieldValue, ::testing::ValuesIn(badValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentHardening, ALayerOutOfRangeIsRefusedNotWrappedAround) {
    Write("Templates/Layered", R"({"$type": "Template", "root": {"name": "L", "layer": 4294967297}})");
    GameObject* go = Instantiate(*Resources::Load<Template>("Templates/Layered"));
    // 4294967297 is 2 to the power of 32 plus 1. Cut to 32 bits it would become layer 1, so 0
    // shows that it was refused.
    EXPECT_EQ(go->layer, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "field 'layer'"));
}

TEST_F(ContentHardening, ObjectsNestedTooDeeplyAreRefusedWithoutOverflowingTheStack) {
    std::string deep = R"({"$type": "Template", "root": )";
    for (int i = 0; i < 10000; ++i)
        deep += R"({"name": "N", "children": [)";
    deep += R"({"name": "Leaf"})";
    for (int i = 0; i < 10000; ++i)
        deep += "]}";
    deep += "}";
    Write("Templates/Deep", deep);
    auto* t = Resources::Load<Template>("Templates/Deep");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "nested deeper than"));
    GameObject* go = Instantiate(*t);
    int depth = 0;
    // Every object has at most one child, so following child 0 walks the whole chain. The steps
    // below the root are counted, not the root itself.
    for (Transform* at = &go->GetTransform(); at->GetChildCount() > 0; at = at->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, kMaxObjectDepth);
}

TEST_F(ContentHardening, ACallbackToAMethodItsTargetDoesNotHaveIsAnErrorAtLoadTime) {
    // The bad entry comes first and the good one second, which shows that the bad one doesn't stop
    // the rest of the list.
    Write("Templates/Calls", R"({"$type": "Template", "root": {"name": "C", "components": [{"$type": "HardenedProbe",
        "onDone": [{"target": "#:HardenedProbe", "method": "Pong"}, {"target": "#:HardenedProbe", "method": "Ping"}]}]}})");
    auto* t = Resources::Load<Template>("Templates/Calls");
    EXPECT_TRUE(log.Contains(LogType::Error, File("Templates/Calls")));
    EXPECT_TRUE(log.Contains(LogType::Error, "field 'onDone[0].method'"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no method 'Pong'"));
    ASSERT_NE(t, nullptr);
    auto* probe = Instantiate(*t)->GetComponent<HardenedProbe>();
    // Drops the errors from loading, so that the count below sees just what came after.
    log.Clear();
    probe->onDone.Invoke();
    EXPECT_EQ(Journal(), std::vector<std::string>{"Ping"});
    EXPECT_EQ(log.Count(LogType::Error), 0) << "the bad entry was left out, not kept to fail later";
}

TEST_F(ContentHardening, AskingForTheWrongTypeDoesNotPoisonTheCache) {
    Write("Data/Level", R"({"$type": "HardenedAsset", "level": 11})");
    // A Template is asked for first and again after the right type: neither request may leave a
    // null or a wrong type in the cache, and the last line expects the same pointer as before.
    EXPECT_EQ(Resources::Load<Template>("Data/Level"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "where a Template was asked for"));
    auto* asset = Resources::Load<HardenedAsset>("Data/Level");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->level, 11);
    EXPECT_EQ(Resources::Load<Template>("Data/Level"), nullptr);
    EXPECT_EQ(Resources::Load<HardenedAsset>("Data/Level"), asset);
}

// The instance's own values win over its template's, also for lists it replaces and references it clears.
TEST_F(ContentHardening, AnInstanceOverridingItsTemplatesListsAndReferencesWins) {
    Write("Templates/HardInner", R"({"$type": "Template", "root": {"name": "Inner",
        "components": [{"$type": "HardenedProbe", "link": "#A", "targets": ["#A", "#B"],
                        "onDone": [{"target": "#A:HardenedProbe", "method": "Ping"}]}],
        "children": [{"name": "A", "components": [{"$type": "HardenedProbe"}]}, {"name": "B"}]}})");
    // C exists just in the outer file, so the overriding references must resolve there, not in
    // HardInner. Five targets replace two and two callbacks replace one, so neither merging the
    // lists nor keeping the old length would pass.
    Write("Templates/HardOuter", R"({"$type": "Template", "root": {"name": "Outer", "children": [
        {"$template": "@Templates/HardInner", "components": [{"$type": "HardenedProbe", "link": null,
            "targets": ["#C", "#C", "#C", "#C", "#C"],
            "onDone": [{"target": "#C:HardenedProbe", "method": "Ping"}, {"target": "#C:HardenedProbe", "method": "Ping"}]}]},
        {"name": "C", "components": [{"$type": "HardenedProbe"}]}]}})");
    auto* outer = Resources::Load<Template>("Templates/HardOuter");
    ASSERT_NE(outer, nullptr);
    // Repeated to show that building a copy doesn't alter the template that the next one is built
    // from.
    for (int copy = 0; copy < 3; ++copy) {
        GameObject* go = Instantiate(*outer);
        EXPECT_EQ(log.Count(LogType::Error), 0);
        auto* probe = go->GetTransform().Find("Inner")->GetGameObject().GetComponent<HardenedProbe>();
        GameObject* c = &go->GetTransform().Find("C")->GetGameObject();
        EXPECT_FALSE(probe->link) << "the instance cleared it";
        ASSERT_EQ(probe->targets.size(), 5u);
        for (const auto& target : probe->targets)
            EXPECT_EQ(target.Get(), c);
        ASSERT_EQ(probe->onDone.entries.size(), 2u);
        // Entry 1 exists only in the override; its target is the component on C, not C itself.
        EXPECT_EQ(probe->onDone.entries[1].target.Get(), c->GetComponent<HardenedProbe>());
    }
    // The template alone keeps its own values.
    auto* inner = Instantiate(*Resources::Load<Template>("Templates/HardInner"))->GetComponent<HardenedProbe>();
    EXPECT_EQ(inner->link.Get(), &inner->GetTransform().Find("A")->GetGameObject());
    EXPECT_EQ(inner->targets.size(), 2u);
}

} // namespace
