/*
 * Checks the order and timing of component callbacks, of destruction and of object lookup by
 * driving real objects through activation, frames and destroy calls. Recorder components append
 * their label and callback name to the shared Journal, which SetUp empties, and the tests compare
 * it with the exact sequence expected. Small helper components act from inside Awake or Update,
 * where a test body can't reach, to show what the engine does in the middle of a pass.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/assets/Template.h"
#include "support/EngineTest.h"

using namespace engine;
using nauro::test::Journal;
using nauro::test::Recorder;

namespace {

class Lifecycle : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    // Deactivates the object before adding the recorder, so Awake waits until the label is set; on
    // an active object Awake would run inside AddComponent and be logged under the default label
    // "R". The caller must activate the object itself.
    Recorder* AddRecorder(GameObject* go, const std::string& label) {
        go->SetActive(false);
        auto* r = go->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
};

using Strings = std::vector<std::string>;

TEST_F(Lifecycle, AwakeAndOnEnableRunInsideSetActiveOfAnObjectNeverActiveBefore) {
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, "A");
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    EXPECT_EQ(Journal(), (Strings{"A.Awake", "A.OnEnable"}));
}

TEST_F(Lifecycle, AwakeRunsInsideAddComponentOnAnActiveObject) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Journal(), (Strings{"R.Awake", "R.OnEnable"}));
}

class ChildFinder : public Component {
    NAURO_TYPE(ChildFinder, Component)
public:
    bool foundInAwake = false;

protected:
    // Searches during Awake, when children activated along with this object have not had their own
    // Awake yet.
    void Awake() override { foundInAwake = GetComponentInChildren<Recorder>() != nullptr; }
};

TEST_F(Lifecycle, AParentsAwakeFindsItsActiveChildren) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* finder = parent->AddComponent<ChildFinder>();
    // The parent is inactive, so the child's recorder stays asleep until the SetActive below wakes
    // the whole tree.
    GameObject::Create("C", &parent->GetTransform())->AddComponent<Recorder>();
    parent->SetActive(true);
    EXPECT_TRUE(finder->foundInAwake);
    EXPECT_EQ(Journal(), (Strings{"R.Awake", "R.OnEnable"})) << "the child still wakes after its parent";
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, "A");
    go->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(Journal(), (Strings{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
}

class Activator : public Component {
    NAURO_TYPE(Activator, Component)
public:
    Ref<GameObject> target;

protected:
    void Update() override {
        // Testing the target's own flag limits this to one activation, so later frames add no
        // second "activated". The entry is pushed after SetActive returns, which places Awake and
        // OnEnable inside that call.
        if (target && !target->IsActiveSelf()) {
            target->SetActive(true);
            Journal().push_back("activated");
        }
    }
};

TEST_F(Lifecycle, AComponentEnabledDuringUpdateStartsAtTheNextUpdatePass) {
    GameObject* late = GameObject::Create("Late");
    AddRecorder(late, "L");
    GameObject::Create("Activator")->AddComponent<Activator>()->target = late;
    StepFrames(1);
    EXPECT_EQ(Journal(), (Strings{"L.Awake", "L.OnEnable", "activated"}));
    StepFrames(1);
    EXPECT_EQ(Journal(), (Strings{"L.Awake", "L.OnEnable", "activated", "L.Start", "L.Update"}));
}

// The recorders are added A then B but activated B then A, so the expected B, A can't come from
// the order of adding.
TEST_F(Lifecycle, UpdateOrderIsActivationOrder) {
    GameObject* b = GameObject::Create("B");
    GameObject* a = GameObject::Create("A");
    AddRecorder(a, "A");
    AddRecorder(b, "B");
    b->SetActive(true);
    a->SetActive(true);
    StepFrames(1);
    // Discards the wake-up and Start entries of the first frame, leaving one Update from each
    // recorder.
    Journal().clear();
    StepFrames(1);
    EXPECT_EQ(Journal(), (Strings{"B.Update", "A.Update"}));
}

TEST_F(Lifecycle, ASelfDisabledComponentStaysDisabledWhenItsObjectIsReactivated) {
    GameObject* go = GameObject::Create("A");
    Recorder* r = AddRecorder(go, "A");
    r->disableSelfInStart = true;
    go->SetActive(true);
    StepFrames(1);
    go->SetActive(false);
    go->SetActive(true);
    StepFrames(2);
    EXPECT_FALSE(r->IsEnabled());
    EXPECT_EQ(r->updates, 0);
    // One OnDisable, from Start, and no second OnEnable: switching the object off and on leaves a
    // component that disabled itself alone. Even the Update that would follow Start is skipped.
    EXPECT_EQ(Journal(), (Strings{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndReactivatingDoesNotAwakeAgain) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    AddRecorder(child, "C");
    child->SetActive(true);
    parent->SetActive(false);
    EXPECT_FALSE(child->IsActiveInHierarchy());
    // Only the state in the hierarchy follows the parent. The child keeps its own flag, which is
    // why reactivating the parent brings it back.
    EXPECT_TRUE(child->IsActiveSelf());
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (Strings{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable"}));
}

// Destroys its target from Update and reads the reference straight afterwards, to record that the
// object still exists for the rest of that pass. Once the reference is empty, Update returns
// early.
class Killer : public Component {
    NAURO_TYPE(Killer, Component)
public:
    Ref<GameObject> target;
    bool sawAliveAfterDestroy = false;

protected:
    void Update() override {
        if (!target) return;
        Destroy(target.Get());
        sawAliveAfterDestroy = static_cast<bool>(target);
    }
};

// Only the parent is destroyed, yet references to the child, its recorder and its transform must
// empty as well, since the whole subtree goes.
TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesEveryRef) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    Recorder* r = AddRecorder(child, "C");
    child->SetActive(true);
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> componentRef(r);
    Ref<Transform> transformRef(&child->GetTransform());

    auto* killer = GameObject::Create("K")->AddComponent<Killer>();
    killer->target = parent;
    StepFrames(1);
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(Journal().back(), "C.OnDestroy");
    // OnDisable comes directly before OnDestroy, so a component still gets its disable callback
    // when it dies while active.
    EXPECT_EQ(Journal()[Journal().size() - 2], "C.OnDisable");
}

TEST_F(Lifecycle, DestroyedComponentsAreNotUpdated) {
    GameObject* go = GameObject::Create("A");
    Recorder* r = AddRecorder(go, "A");
    go->SetActive(true);
    StepFrames(1);
    Destroy(r);
    StepFrames(1); // still updated in the frame it was destroyed in
    Journal().clear();
    StepFrames(2);
    EXPECT_TRUE(Journal().empty());
    // The component is gone but its object lives on and can still be queried.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, DestroyWithADelayWaitsForGameTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    // Brings the total to 0.6 s, past the 0.5 s delay; at 0.4 s the object was still there.
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject* go = GameObject::Create("A");
    AddRecorder(go, "A"); // left inactive
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
    go->SetActive(true);
    EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(Lifecycle, DontDestroyOnLoadKeepsObjectsAcrossSingleLoads) {
    GameObject* kept = GameObject::Create("Kept");
    GameObject* lost = GameObject::Create("Lost");
    DontDestroyOnLoad(kept);
    Ref<GameObject> keptRef(kept), lostRef(lost);
    // Unloading the active scene stands in for a single load. Lost is gone when the call returns,
    // with no frame stepped.
    engine->UnloadScene(engine->GetActiveScene());
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(lostRef);
}

} // namespace
