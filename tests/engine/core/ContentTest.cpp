/*
 * Loads assets, templates and scenes through Resources and SceneManager and checks the objects
 * that come out. ContentProbe and ProbeAsset name their fields in Describe; the loader fills those
 * from the content files, and Instantiate turns references within a template into pointers to the
 * new copy's own objects. The journal and the log are shared state: components write to the
 * journal when they wake or are called, and the tests compare it and the logged errors with what
 * they expect. Because the journal isn't bound to one test, the fixture clears it before each.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestComponents.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Template.h"
#include "engine/core/CallbackList.h"
#include "engine/core/LayerMask.h"
#include "support/EngineTest.h"

using namespace engine;
using nauro::test::Journal;
using nauro::test::Recorder;

namespace {

// Covers the kinds of field that the templates below set: plain values, references to objects,
// components and transforms, a list, an asset pointer and a callback list. The Ref fields name
// objects of the copy, while spawn points to an asset that the copies share.
class ContentProbe : public Component {
    NAURO_TYPE(ContentProbe, Component)
public:
    int count = 0;
    float speed = 0.0f;
    std::string title;
    Color tint = Colors::white;
    Vector3 offset{0.0f};
    Ref<GameObject> body;
    Ref<Recorder> eyes;
    Ref<Transform> pupil;
    Ref<GameObject> self;
    std::vector<Ref<Transform>> points;
    Template* spawn = nullptr;
    CallbackList onDone;
    static void Describe(TypeBuilder<ContentProbe>& t) {
        t.Field("count", &ContentProbe::count)
            .Field("speed", &ContentProbe::speed)
            .Field("title", &ContentProbe::title)
            .Field("tint", &ContentProbe::tint)
            .Field("offset", &ContentProbe::offset)
            .Field("body", &ContentProbe::body)
            .Field("eyes", &ContentProbe::eyes)
            .Field("pupil", &ContentProbe::pupil)
            .Field("self", &ContentProbe::self)
            .Field("points", &ContentProbe::points)
            .Field("spawn", &ContentProbe::spawn)
            .Field("onDone", &ContentProbe::onDone);
    }
};

enum class ProbeKind { None = 0, One = 1, Two = 2 };

// A plain struct, neither a component nor an asset: Describe alone lets the loader read it as an
// element of ProbeAsset's entries.
struct ProbeEntry {
    int id = 0;
    float weight = 0.0f;
    static void Describe(TypeBuilder<ProbeEntry>& t) {
        t.Field("id", &ProbeEntry::id).Field("weight", &ProbeEntry::weight);
    }
};

class ProbeAsset : public Asset {
    NAURO_TYPE(ProbeAsset, Asset)
public:
    int level = 0;
    ProbeKind kind = ProbeKind::None;
    std::vector<std::string> names;
    std::vector<ProbeEntry> entries;
    std::map<std::string, int> byName;
    ProbeAsset* next = nullptr;
    static void Describe(TypeBuilder<ProbeAsset>& t) {
        t.Field("level", &ProbeAsset::level)
            .Field("kind", &ProbeAsset::kind)
            .Field("names", &ProbeAsset::names)
            .Field("entries", &ProbeAsset::entries)
            .Field("byName", &ProbeAsset::byName)
            .Field("next", &ProbeAsset::next);
    }
};

class Content : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

TEST_F(Content, AssetsLoadOnceWithTheirFieldsAndNameEachOther) {
    auto* settings = Resources::Load<ProbeAsset>("Data/Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings, Resources::Load<ProbeAsset>("Data/Settings"));
    EXPECT_EQ(settings->name, "Settings");
    EXPECT_EQ(settings->level, 4);
    EXPECT_EQ(settings->kind, ProbeKind::Two);
    EXPECT_EQ(settings->names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(settings->entries.size(), 2u);
    EXPECT_FLOAT_EQ(settings->entries[0].weight, 0.5f);
    EXPECT_EQ(settings->entries[1].id, 2);
    EXPECT_EQ(settings->byName.at("y"), 2);
    ASSERT_NE(settings->next, nullptr);
    EXPECT_EQ(settings->next->level, 9);
    // The two assets name each other. Following next without noting which assets are already being
    // loaded would recurse without end.
    EXPECT_EQ(settings->next->next, settings);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(Content, ATemplateInstantiatesWithReferencesIntoTheNewCopy) {
    auto* ghost = Resources::Load<Template>("Templates/Ghost");
    ASSERT_NE(ghost, nullptr);
    GameObject* a = Instantiate(*ghost, Vector3(5, 0, 0), QuaternionIdentity);
    GameObject* b = Instantiate(*ghost);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(a->name, "Ghost(Clone)");
    EXPECT_EQ(a->tag, "Enemy");
    EXPECT_EQ(a->layer, LayerMask::NameToLayer("ghost"));
    auto* probe = a->GetComponent<ContentProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 3);
    EXPECT_FLOAT_EQ(probe->tint.a, 128.0f / 255.0f);
    EXPECT_EQ(probe->offset, Vector3(1, 2, 3));

    Transform* body = a->GetTransform().Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(probe->body.Get(), &body->GetGameObject());
    EXPECT_EQ(probe->self.Get(), a);
    Transform* eyes = body->Find("Eyes");
    ASSERT_NE(eyes, nullptr) << "the nested template keeps its own name";
    EXPECT_EQ(probe->eyes.Get(), eyes->GetGameObject().GetComponent<Recorder>());
    // Eyes comes from a nested template, so the probe's references must also reach into the nested
    // copy, here down to its child Pupil.
    EXPECT_EQ(probe->pupil.Get(), eyes->Find("Pupil"));
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[1].Get(), eyes);
    // GetPosition includes the parents, so the root's x of 5 shows up here, two levels down.
    EXPECT_NEAR(eyes->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(eyes->GetPosition().y, 1.5f, 1e-5f);

    auto* other = b->GetComponent<ContentProbe>();
    // Objects belong to one copy, assets are shared: body differs between a and b, while spawn is
    // the same pointer.
    EXPECT_NE(other->body.Get(), probe->body.Get());
    EXPECT_EQ(other->spawn, probe->spawn);

    probe->onDone.Invoke();
    // Only the last entry is compared, since waking the two copies may already have written to the
    // journal.
    EXPECT_EQ(Journal().back(), "Eyes.Count5");
}

TEST_F(Content, ATemplateInstanceOverridesAndAddsComponentsAndChildren) {
    auto* haunt = Resources::Load<Template>("Templates/Haunt");
    ASSERT_NE(haunt, nullptr);
    GameObject* root = Instantiate(*haunt);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    Transform* left = root->GetTransform().Find("LeftEye");
    Transform* right = root->GetTransform().Find("RightEye");
    ASSERT_TRUE(left && right);
    // The override sets the template's own component instead of adding a second one.
    EXPECT_EQ(left->GetGameObject().GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(left->GetGameObject().GetComponent<Recorder>()->label, "Left");
    EXPECT_EQ(right->GetGameObject().GetComponent<Recorder>()->label, "Eyes") << "the template itself is unchanged";
    // An added component's references resolve in the outer file.
    auto* probe = left->GetGameObject().GetComponent<ContentProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->body.Get(), &root->GetTransform().Find("Lamp")->GetGameObject());
    EXPECT_EQ(probe->pupil.Get(), left->Find("Pupil"));
    // Lid belongs to the left instance only; finding it on the right would mean that the shared
    // template was changed.
    EXPECT_NE(left->Find("Lid"), nullptr);
    EXPECT_EQ(right->Find("Lid"), nullptr);
}

TEST_F(Content, InstantiatingAnActiveTemplateRunsAwakeAndOnEnableInside) {
    auto* eyes = Resources::Load<Template>("Templates/Eyes");
    Instantiate(*eyes);
    // The whole list is compared, so the order counts and any further entry fails the test. No
    // frame is stepped, so both calls happen inside Instantiate.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Eyes.Awake", "Eyes.OnEnable"}));
}

// Tuning read off a template without making an object: the nested template's values, then the overrides; the
// references stay unresolved and nothing is added to the scene.
TEST_F(Content, ARootComponentIsReadOffATemplateWithItsOverrides) {
    // Counted before any read and again at the end, so even one object made for the reading would
    // show as a difference.
    const size_t objectsBefore = FindObjectsOfType<Transform>(true).size();
    const auto plain = ReadRootComponent<ContentProbe>(*Resources::Load<Template>("Templates/Ghost"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->count, 3);
    EXPECT_FLOAT_EQ(plain->speed, 1.5f);
    EXPECT_EQ(plain->title, "boo");
    EXPECT_FALSE(plain->body);
    // The variant's count of 7 replaces the 3 of Ghost, while title keeps the same value as there.
    const auto variant = ReadRootComponent<ContentProbe>(*Resources::Load<Template>("Templates/GhostVariant"));
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->count, 7);
    EXPECT_EQ(variant->title, "boo");
    // A template without this component on its root gives null rather than a component with
    // default values.
    EXPECT_EQ(ReadRootComponent<ContentProbe>(*Resources::Load<Template>("Templates/Eyes")), nullptr);
    EXPECT_EQ(FindObjectsOfType<Transform>(true).size(), objectsBefore);
}

// Each text in mustLog must appear in some logged error, though not all in the same one.
struct BrokenCase {
    const char* path;
    std::vector<const char*> mustLog;
};
// Test names and failure lines show the case, not the bytes of its pointers (which change every run).
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.path; }

class BrokenContent : public Content, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, IsALoggedErrorNamingTheFileAndTheFieldAndLoadingGoesOn) {
    const BrokenCase& c = GetParam();
    auto* t = Resources::Load<Template>(c.path);
    for (const char* text : c.mustLog)
        EXPECT_TRUE(log.Contains(LogType::Error, text)) << text;
    // Both outcomes are allowed: a file that can't be read gives null, while one with bad parts
    // may still load, and then it must also instantiate.
    if (t) {
        GameObject* go = Instantiate(*t);
        EXPECT_NE(go, nullptr);
    }
}

// Named by position, Case0 to Case4, because the paths hold slashes and dots, which GoogleTest
// doesn't allow in test names.
INSTANTIATE_TEST_SUITE_P(Files, BrokenContent,
                         ::testing::Values(BrokenCase{"Templates/Broken", {"Broken.json", "parse error"}},
                                           BrokenCase{"Templates/Faulty",
                                                      {"Faulty.json", "unknown component type 'NoSuchComponent'",
                                                       "field 'nosuchfield'", "field 'speed'",
                                                       "missing asset 'Templates/Missing'", "field 'spawn'"}},
                                           BrokenCase{"Templates/Loop", {"Loop.json", "contains itself"}},
                                           BrokenCase{"Templates/Nowhere", {"missing asset 'Templates/Nowhere'"}},
                                           BrokenCase{"../outside", {"not a content path"}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Content, AFaultyTemplateStillBuildsWhatIsValid) {
    GameObject* go = Instantiate(*Resources::Load<Template>("Templates/Faulty"));
    auto* probe = go->GetComponent<ContentProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 2);
    EXPECT_EQ(probe->spawn, nullptr);
    EXPECT_NE(go->GetTransform().Find("Kept"), nullptr);
}

TEST_F(Content, ChangingTheContentRootLoadsAfreshAndKeepsWhatWasLoaded) {
    auto* fromTests = Resources::Load<LayerTable>("Config/Layers");
    ASSERT_NE(fromTests, nullptr);
    // A copy of the list, not a reference: the later check would otherwise compare the layers with
    // themselves.
    const std::vector<std::string> before = fromTests->layers;
    UseGameContent();
    auto* fromGame = Resources::Load<LayerTable>("Config/Layers");
    ASSERT_NE(fromGame, nullptr);
    EXPECT_NE(fromGame, fromTests);
    EXPECT_EQ(fromTests->layers, before) << "an asset loaded earlier stays valid for whoever holds it";
}

TEST_F(Content, AnAssetOfTheWrongTypeIsRefused) {
    EXPECT_EQ(Resources::Load<Template>("Data/Settings"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "ProbeAsset"));
}

TEST_F(Content, ScenesLoadByNameAndIndexWithReferencesBetweenRoots) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    auto* b = GameObject::Find("B")->GetComponent<ContentProbe>();
    // A and B are both roots of the scene, so the reference crosses from one root to another.
    EXPECT_EQ(b->body.Get(), GameObject::Find("A"));
    EXPECT_EQ(b->eyes.Get(), GameObject::Find("A")->GetComponent<Recorder>());

    // LoadScene is deferred, unlike LoadSceneNow, so A must still be found right after the call
    // and be gone once frames have been stepped.
    SceneManager::LoadScene(1);
    EXPECT_NE(GameObject::Find("A"), nullptr) << "a plain load waits for the end of the frame";
    StepFrames(1);
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("C"), nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(Content, AnAsyncLoadHoldsAtPointNineUntilActivationIsAllowed) {
    auto op = SceneManager::LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Set before the first frame is stepped, or the load could run through to the end.
    op->allowSceneActivation = false;
    StepFrames(5);
    // One frame is enough to finish once the flag is set again below, so after five frames it is
    // the flag that holds the load back, not a lack of time.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    op->allowSceneActivation = true;
    StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(GameObject::Find("C"), nullptr);
}

TEST_F(Content, AdditiveLoadsKeepTheActiveSceneAndDontDestroyOnLoadSurvives) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    DontDestroyOnLoad(GameObject::Find("A"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    // A plain load replaces both open scenes. A survives because it was set apart above; B, left
    // in First, is gone.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    EXPECT_NE(GameObject::Find("A"), nullptr);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

TEST_F(Content, AMissingSceneIsALoggedError) {
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    // A failed async load returns a null operation, so a caller must check it before reading
    // progress.
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Nowhere"));
    EXPECT_TRUE(log.Contains(LogType::Error, "build index 7"));
}

} // namespace
