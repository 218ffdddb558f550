// Callbacks that destroy, add, re-parent or re-activate what the engine is walking: the walk goes on over what
// is left, and nothing it holds is read after it is freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestComponents.h"
#include "support/EngineTest.h"

using namespace engine;
using nauro::test::Journal;
using nauro::test::Recorder;

namespace {

// Runs a test's action from one of its lifecycle callbacks.
class Saboteur : public Component {
    NAURO_TYPE(Saboteur, Component)
public:
    std::function<void(Saboteur&)> onAwake, onEnable, onDisable, onUpdate;

protected:
    void Awake() override { Run(onAwake, "S.Awake"); }
    void OnEnable() override { Run(onEnable, "S.OnEnable"); }
    void OnDisable() override { Run(onDisable, "S.OnDisable"); }
    void Update() override { Run(onUpdate, "S.Update"); }

private:
    void Run(const std::function<void(Saboteur&)>& action, const char* label) {
        Journal().push_back(label);
        // Moved out first: the action may free this component and its members.
        if (auto act = action) act(*this);
    }
};

using Strings = std::vector<std::string>;

class LifecycleHardening : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    // An inactive object with a saboteur first and a recorder after it.
    GameObject* Make(Saboteur*& s, Recorder*& r) {
        GameObject* go = GameObject::Create("Victim");
        go->SetActive(false);
        s = go->AddComponent<Saboteur>();
        r = go->AddComponent<Recorder>();
        return go;
    }
};

struct DestroyCase {
    const char* name;
    bool object;     // DestroyImmediate the object (else the saboteur itself)
    int when;        // 0 Awake, 1 OnEnable, 2 OnDisable
    Strings journal; // what the object's components heard
};

class DestroyFromCallback : public LifecycleHardening, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyFromCallback, TheWalkGoesOnOverWhatIsLeft) {
    const DestroyCase& param = GetParam();
    Saboteur* s = nullptr;
    Recorder* r = nullptr;
    GameObject* go = Make(s, r);
    const Ref<GameObject> object(go);
    const Ref<Recorder> recorder(r);
    const auto destroy = [object = param.object](Saboteur& self) {
        if (object)
            DestroyImmediate(&self.GetGameObject());
        else
            DestroyImmediate(&self);
    };
    if (param.when == 0) s->onAwake = destroy;
    if (param.when == 1) s->onEnable = destroy;
    if (param.when == 2) s->onDisable = destroy;
    go->SetActive(true);
    if (param.when == 2 && object) object->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(Journal(), param.journal);
    EXPECT_EQ(static_cast<bool>(object), !param.object);
    if (object && recorder) {
        // What is left is consistent: active and ticking, or inactive and still.
        EXPECT_EQ(recorder->IsActiveAndEnabled(), object->IsActiveInHierarchy());
        EXPECT_EQ(recorder->updates > 0, object->IsActiveInHierarchy());
    }
}

const DestroyCase destroyCases[] = {
    {"ObjectInAwake", true, 0, {"S.Awake"}},
    {"ObjectInOnEnable", true, 1, {"S.Awake", "S.OnEnable", "S.OnDisable"}},
    {"ObjectInOnDisable",
     true,
     2,
     {"S.Awake", "S.OnEnable", "R.Awake", "R.OnEnable", "S.OnDisable", "R.OnDisable", "R.OnDestroy"}},
    {"ItselfInAwake", false, 0, {"S.Awake", "R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.Update"}},
    {"ItselfInOnEnable",
     false,
     1,
     {"S.Awake", "S.OnEnable", "S.OnDisable", "R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.Update"}},
    {"ItselfInOnDisable", false, 2, {"S.Awake", "S.OnEnable", "R.Awake", "R.OnEnable", "S.OnDisable", "R.OnDisable"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DestroyFromCallback, ::testing::ValuesIn(destroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleHardening, ChildrenMovedUnderADyingObjectByItsOnDisableDieWithIt) {
    for (const bool immediate : {true, false}) {
        GameObject* dying = GameObject::Create("Enemy");
        GameObject* effect = GameObject::Create("Effect");
        effect->AddComponent<Recorder>()->label = "E";
        const Ref<GameObject> effectRef(effect);
        // As the enemy does with its effect objects.
        dying->AddComponent<Saboteur>()->onDisable = [effectRef](Saboteur& self) {
            if (effectRef) effectRef->GetTransform().SetParent(&self.GetTransform(), false);
        };
        Journal().clear();
        if (immediate)
            DestroyImmediate(dying);
        else
            Destroy(dying);
        StepFrames(1);
        EXPECT_FALSE(effectRef) << (immediate ? "DestroyImmediate" : "Destroy");
        std::erase_if(Journal(), [](const std::string& e) { return e.ends_with("Update") || e.ends_with("Start"); });
        EXPECT_EQ(Journal(), (Strings{"S.OnDisable", "E.OnDisable", "E.OnDestroy"}));
    }
    EXPECT_TRUE(engine->GetActiveScene().GetRootGameObjects().empty());
}

TEST_F(LifecycleHardening, ReactivatingFromItsOwnOnDisableIsRefused) {
    Saboteur* s = nullptr;
    Recorder* r = nullptr;
    GameObject* go = Make(s, r);
    s->onDisable = [](Saboteur& self) { self.GetGameObject().SetActive(true); };
    go->SetActive(true);
    StepFrames(1);
    go->SetActive(false);
    EXPECT_TRUE(log.Contains(LogType::Error, "from its own OnDisable is refused"));
    EXPECT_FALSE(go->IsActiveSelf());
    EXPECT_FALSE(go->IsActiveInHierarchy());
    EXPECT_FALSE(r->IsActiveAndEnabled());
    const int updates = r->updates;
    StepFrames(2);
    EXPECT_EQ(r->updates, updates);
    // Later, outside the callback, it activates as usual.
    s->onDisable = nullptr;
    go->SetActive(true);
    EXPECT_TRUE(r->IsActiveAndEnabled());
    StepFrames(1);
    EXPECT_EQ(r->updates, updates + 1);
}

// The rule: a component disabled and enabled again before its turn in the same pass keeps its turn and is
// called in that pass; one enabled for the first time during a pass waits for the next.
TEST_F(LifecycleHardening, AComponentDisabledAndEnabledAgainBeforeItsTurnKeepsItsTurn) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    auto* toggler = first->AddComponent<Saboteur>();
    auto* toggled = second->AddComponent<Recorder>();
    toggled->label = "T";
    auto* last = GameObject::Create("Last")->AddComponent<Recorder>();
    last->label = "L";
    StepFrames(1);
    Journal().clear();
    toggler->onUpdate = [toggled](Saboteur&) {
        toggled->SetEnabled(false);
        toggled->SetEnabled(true);
    };
    StepFrames(1);
    EXPECT_EQ(Journal(), (Strings{"S.Update", "T.OnDisable", "T.OnEnable", "T.Update", "L.Update"}));
    // Its place in the order is kept too.
    toggler->onUpdate = nullptr;
    Journal().clear();
    StepFrames(1);
    EXPECT_EQ(Journal(), (Strings{"S.Update", "T.Update", "L.Update"}));
    // Toggled after its turn, it is not called twice, and ticks on in the next pass.
    auto* after = GameObject::Create("After")->AddComponent<Saboteur>();
    StepFrames(1);
    after->onUpdate = [toggled](Saboteur&) {
        toggled->SetEnabled(false);
        toggled->SetEnabled(true);
    };
    Journal().clear();
    StepFrames(1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "T.Update"), 1);
    StepFrames(1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "T.Update"), 2);
}

} // namespace
