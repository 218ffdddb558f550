/*
 * Checks how PluginsController switches plug-ins on and finds them by class, using small plug-in
 * classes defined here. MakeRegistry takes the essential plug-ins first and the on-demand ones
 * second; essentials are on at once, while an on-demand one stays off until a lookup returns it.
 * Lookups go either straight to LoadPlugin or through a class's Instance(), which keeps its result
 * in a static reference. That reference outlives a test, so the fixture clears it.
 */
#include "ServicesTest.h"

namespace {

// Plug-ins of this test: a family (A, derived B) and an unrelated C, each counting its creation hook.
class TestPluginA : public BasePlugin {
    NAURO_TYPE(TestPluginA, BasePlugin)
public:
    bool IsInitialized() const override { return true; }
    // Counts the runs of the hook, so a test can tell a plug-in that was never switched on (0)
    // from one started twice (2).
    int awakeCount = 0;
    // LookUpPlugin fills this on a successful lookup. TestPluginB declares no reference of its own
    // and so shares this one.
    static inline Ref<TestPluginA> _instance;
    static TestPluginA* Instance() { return LookUpPlugin(_instance); }

protected:
    void Awake() override { ++awakeCount; }
};

class TestPluginB : public TestPluginA {
    NAURO_TYPE(TestPluginB, TestPluginA)
};

class TestPluginC : public BasePlugin {
    NAURO_TYPE(TestPluginC, BasePlugin)
public:
    bool IsInitialized() const override { return false; }
};

class PluginsControllerTest : public services_test::ServicesTest {
protected:
    void TearDown() override {
        // Static state: without the reset the next test would begin with a reference left over
        // from this one.
        TestPluginA::_instance.Reset();
        ServicesTest::TearDown();
    }
    static bool IsOn(const BasePlugin& p) { return p.GetGameObject().IsActiveInHierarchy(); }
};

TEST_F(PluginsControllerTest, EssentialsStartWithTheRegistryAndOnDemandOnesAtTheirFirstLookup) {
    auto& essential = MakePlugin<TestPluginC>("Essential");
    auto& onDemand = MakePlugin<TestPluginA>("OnDemand");
    PluginsController& registry = MakeRegistry({&essential}, {&onDemand});
    EXPECT_TRUE(IsOn(essential));
    EXPECT_FALSE(IsOn(onDemand));
    EXPECT_EQ(onDemand.awakeCount, 0);

    // The first lookup switches the object on and so triggers Awake; the second finds it already
    // on, and the count stays at 1.
    EXPECT_EQ(registry.LoadPlugin<TestPluginA>(), &onDemand);
    EXPECT_TRUE(IsOn(onDemand));
    EXPECT_EQ(onDemand.awakeCount, 1) << "the creation hook has run before the lookup returns";
    EXPECT_EQ(registry.LoadPlugin<TestPluginA>(), &onDemand);
    EXPECT_EQ(onDemand.awakeCount, 1);
}

TEST_F(PluginsControllerTest, LookupsFollowTheListsAndClassDerivation) {
    auto& derivedEssential = MakePlugin<TestPluginB>("B essential");
    auto& cOnDemand = MakePlugin<TestPluginC>("C on demand");
    auto& bAlsoOnDemand = derivedEssential; // listed in both arrays
    auto& firstA = MakePlugin<TestPluginA>("A first");
    auto& secondA = MakePlugin<TestPluginA>("A second");
    // List order decides the results below. Asking for A returns the essential B although two
    // exact A objects are on demand, because essentials are searched first and a derived class
    // counts as a match.
    PluginsController& registry = MakeRegistry({&derivedEssential}, {&cOnDemand, &firstA, &secondA, &bAlsoOnDemand});

    struct Case {
        const char* what;
        const engine::TypeInfo& type;
        BasePlugin* expected;
    };
    const Case cases[] = {
        {"a base class finds the derived essential", TestPluginA::StaticType(), &derivedEssential},
        {"the exact type among the essentials", TestPluginB::StaticType(), &derivedEssential},
        {"BasePlugin finds the first essential", BasePlugin::StaticType(), &derivedEssential},
        {"an on-demand type", TestPluginC::StaticType(), &cOnDemand},
    };
    // Uses the overload that takes the type at run time; the other tests mostly name the class as
    // a template argument.
    for (const Case& c : cases)
        EXPECT_EQ(registry.LoadPlugin(c.type), c.expected) << c.what;
    EXPECT_FALSE(IsOn(firstA)) << "A was found among the essentials, so no on-demand A was switched on";
    EXPECT_FALSE(IsOn(secondA));
}

TEST_F(PluginsControllerTest, WithoutEssentialsABaseLookupSwitchesOnTheFirstOnDemandOnly) {
    auto& first = MakePlugin<TestPluginA>("A first");
    auto& second = MakePlugin<TestPluginA>("A second");
    PluginsController& registry = MakeRegistry({}, {&first, &second});
    // Both entries derive from BasePlugin, so their order in the list picks the first. The lookup
    // for A then finds that same object.
    EXPECT_EQ(registry.LoadPlugin(BasePlugin::StaticType()), &first);
    EXPECT_EQ(registry.LoadPlugin<TestPluginA>(), &first);
    EXPECT_TRUE(IsOn(first));
    EXPECT_FALSE(IsOn(second)) << "a second plug-in of the same type is never switched on";
}

TEST_F(PluginsControllerTest, AMissingPluginIsAWarningOnEveryLookupAndCallersGoOn) {
    PluginsController& registry = MakeRegistry({}, {});
    // C is asked for once at the registry and A twice through Instance(), which gives the counts 1
    // and 2 below.
    EXPECT_EQ(registry.LoadPlugin<TestPluginC>(), nullptr);
    EXPECT_EQ(TestPluginA::Instance(), nullptr);
    EXPECT_EQ(TestPluginA::Instance(), nullptr);
    EXPECT_EQ(LogCount("No plugin of type TestPluginC was found"), 1);
    EXPECT_EQ(LogCount("No plugin of type TestPluginA was found"), 2) << "an empty result is looked up again";
}

TEST_F(PluginsControllerTest, InstanceIsEmptyWithoutARegistryAndFindsTheNextSceneRegistry) {
    auto& plugin = MakePlugin<TestPluginA>("A");
    // The plug-in object exists already, but Instance() reaches plug-ins only through a registry
    // and doesn't search the scene for them.
    EXPECT_EQ(PluginsController::Instance(), nullptr);
    EXPECT_EQ(TestPluginA::Instance(), nullptr) << "no registry: no lookup";
    EXPECT_EQ(LogCount("No plugin of type"), 0);

    PluginsController& first = MakeRegistry({}, {&plugin});
    EXPECT_EQ(PluginsController::Instance(), &first);
    // Fills the static reference, so the steps below start with a remembered plug-in that is then
    // destroyed.
    EXPECT_EQ(TestPluginA::Instance(), &plugin);

    // The registry's scene unloads; a later scene brings its own registry and plug-in.
    engine::DestroyImmediate(&first.GetGameObject());
    engine::DestroyImmediate(&plugin.GetGameObject());
    EXPECT_EQ(PluginsController::Instance(), nullptr);
    EXPECT_EQ(TestPluginA::Instance(), nullptr);
    auto& next = MakePlugin<TestPluginA>("A next");
    // The new plug-in is an essential this time, whereas the first was on demand; Instance() must
    // find it either way.
    PluginsController& second = MakeRegistry({&next}, {});
    EXPECT_EQ(PluginsController::Instance(), &second);
    EXPECT_EQ(TestPluginA::Instance(), &next) << "a destroyed plug-in is never handed out";
}

TEST_F(PluginsControllerTest, AClassInstanceKeepsOnlyPluginsOfItsOwnClass) {
    auto& c = MakePlugin<TestPluginC>("C");
    MakeRegistry({&c}, {});
    EXPECT_EQ(TestPluginA::Instance(), nullptr);
    // Reads the reference itself: an object of another class must not be stored there even though
    // the registry holds one.
    EXPECT_EQ(TestPluginA::_instance.Get(), nullptr);
}

} // namespace
