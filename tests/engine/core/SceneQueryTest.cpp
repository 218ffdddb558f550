/*
 * Checks that searching the scenes by component type returns the right components in hierarchy
 * order. The fixed cases compare labels with a hand-written order, while the random test compares
 * each search with a plain recursive walk over the whole object tree. Both have to follow the same
 * rule: scenes in order, an object before its children, siblings by index, and components in the
 * order they were added.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class QueryMarker : public Component {
    NAURO_TYPE(QueryMarker, Component)
public:
    std::string label;
};

// Derives from QueryMarker, so a search for the base must return it too, while a search for this
// type must leave plain markers out.
class QuerySubMarker : public QueryMarker {
    NAURO_TYPE(QuerySubMarker, QueryMarker)
};

class QueryOther : public Component {
    NAURO_TYPE(QueryOther, Component)
};

using Labels = std::vector<std::string>;

// Turns the result into strings in the same order, so that a failed comparison prints readable
// names instead of pointers.
Labels LabelsOf(const std::vector<QueryMarker*>& markers) {
    Labels out;
    for (const QueryMarker* m : markers)
        out.push_back(m->label);
    return out;
}

// The search as a walk over every object, depth first from each scene's roots: what the index must reproduce.
void Walk(const GameObject& go, bool includeInactive, std::vector<QueryMarker*>& out) {
    // Returning here skips the whole subtree, which is right because nothing below an inactive
    // object is active in the hierarchy.
    if (!includeInactive && !go.IsActiveInHierarchy()) return;
    // An object's own markers go in before those of its children. Only the enabled flag needs
    // testing, as inactive objects have already been left out.
    for (QueryMarker* m : go.GetComponents<QueryMarker>())
        if (includeInactive || m->IsEnabled()) out.push_back(m);
    for (const Transform* child : go.GetTransform().Children())
        Walk(child->GetGameObject(), includeInactive, out);
}

std::vector<QueryMarker*> WalkAll(bool includeInactive) {
    std::vector<QueryMarker*> out;
    for (const auto& scene : Engine::Current().Scenes())
        for (const GameObject* root : scene->GetRootGameObjects())
            Walk(*root, includeInactive, out);
    return out;
}

class SceneQuery : public nauro::test::EngineTest {
protected:
    // Returns the concrete type, so a caller can mark an object and go on to change the component
    // in one expression.
    template <class T = QueryMarker>
    T* Mark(GameObject* go, const std::string& label) {
        T* m = go->AddComponent<T>();
        m->label = label;
        return m;
    }
};

TEST_F(SceneQuery, FindsInHierarchyOrderWhateverTheOrderOfCreation) {
    GameObject* b = GameObject::Create("B");
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetAsFirstSibling();
    GameObject* a2 = GameObject::Create("A2", &a->GetTransform());
    GameObject* a1 = GameObject::Create("A1", &a->GetTransform());
    a1->GetTransform().SetSiblingIndex(0);
    GameObject* a11 = GameObject::Create("A11", &a1->GetTransform());
    // The markers are added in an order unlike that of the tree, so a search that returned them in
    // order of creation would fail.
    Mark(a2, "a2");
    Mark(b, "b");
    Mark<QuerySubMarker>(a11, "a11 sub");
    Mark(a1, "a1");
    a->AddComponent<QueryOther>();
    Mark(a, "a first");
    Mark<QuerySubMarker>(a, "a second");
    // Moved under A2 after its markers were made: found where it stands now.
    GameObject* moved = GameObject::Create("Moved");
    Mark(moved, "moved");
    moved->GetTransform().SetParent(&a2->GetTransform(), false);

    // A was moved ahead of B, so its two markers lead. A1 was put at index 0 and comes with its
    // child A11 before A2, which brings the moved object, and B is last.
    const Labels expected = {"a first", "a second", "a1", "a11 sub", "a2", "moved", "b"};
    EXPECT_EQ(LabelsOf(FindObjectsOfType<QueryMarker>()), expected);
    EXPECT_EQ(FindObjectOfType<QueryMarker>()->label, "a first");
    EXPECT_EQ(FindObjectsOfType<QuerySubMarker>().size(), 2u) << "a subtype search finds the subtype only";
    EXPECT_EQ(FindObjectOfType<QuerySubMarker>()->label, "a second");
    EXPECT_EQ(FindObjectsOfType<QueryOther>().size(), 1u);
}

TEST_F(SceneQuery, InactiveObjectsAndDisabledComponentsAreFoundOnlyWhenAsked) {
    GameObject* a = GameObject::Create("A");
    GameObject* hidden = GameObject::Create("Hidden", &a->GetTransform());
    GameObject* under = GameObject::Create("Under", &hidden->GetTransform());
    GameObject* c = GameObject::Create("C");
    Mark(a, "a")->SetEnabled(false);
    Mark(under, "under");
    Mark(c, "c");
    // Under keeps its own active flag and is hidden only through its parent, so the search has to
    // look at the state in the hierarchy.
    hidden->SetActive(false);

    EXPECT_EQ(LabelsOf(FindObjectsOfType<QueryMarker>()), (Labels{"c"}));
    EXPECT_EQ(LabelsOf(FindObjectsOfType<QueryMarker>(true)), (Labels{"a", "under", "c"}));
    EXPECT_EQ(FindObjectOfType<QueryMarker>()->label, "c") << "the disabled first one is passed over";
    EXPECT_EQ(FindObjectOfType<QueryMarker>(true)->label, "a");
    hidden->SetActive(true);
    // The marker on A is still disabled, so "under" is now the first match, ahead of "c".
    EXPECT_EQ(FindObjectOfType<QueryMarker>()->label, "under");
}

TEST_F(SceneQuery, DestroyedComponentsAndObjectsAreGone) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* child = GameObject::Create("Child", &b->GetTransform());
    QueryMarker* first = Mark(a, "a1");
    Mark(a, "a2");
    Mark(b, "b");
    Mark(child, "child");
    // Takes effect at once, so the search below needs no frame, unlike the Destroy of B further
    // down.
    DestroyImmediate(first);
    EXPECT_EQ(LabelsOf(FindObjectsOfType<QueryMarker>()), (Labels{"a2", "b", "child"}));
    Destroy(b);
    StepFrames(1);
    EXPECT_EQ(LabelsOf(FindObjectsOfType<QueryMarker>()), (Labels{"a2"})) << "the child goes with its parent";
    DestroyImmediate(a);
    EXPECT_EQ(FindObjectOfType<QueryMarker>(true), nullptr);
}

// Random trees, moved, switched and destroyed at random: every search agrees with a walk over every object.
TEST_F(SceneQuery, AgreesWithAWalkOverEveryObjectAfterRandomChanges) {
    // A fixed seed repeats the same sequence on each run, so a failing step can be reached again.
    std::mt19937 random(7);
    std::vector<Ref<GameObject>> objects;
    // Destroyed objects stay in the list as empty references, so a pick tries up to eight times
    // and may still return null, which each caller checks. The list must not be empty, or the
    // modulo would divide by zero.
    const auto pick = [&]() -> GameObject* {
        for (int tries = 0; tries < 8; ++tries)
            if (GameObject* go = objects[random() % objects.size()].Get()) return go;
        return nullptr;
    };
    for (int i = 0; i < 400; ++i) {
        // An empty list forces a creation, which gives the later actions something to pick.
        const int action = objects.empty() ? 0 : static_cast<int>(random() % 7);
        GameObject* target = objects.empty() ? nullptr : pick();
        switch (action) {
            case 0:
            // Two of the seven values create an object, so the tree tends to grow. Without a
            // target the new object becomes a root.
            case 1: {
                GameObject* go =
                    GameObject::Create("O" + std::to_string(i), target ? &target->GetTransform() : nullptr);
                objects.emplace_back(go);
                if (random() % 3 == 0)
                    Mark<QuerySubMarker>(go, std::to_string(i));
                else
                    Mark(go, std::to_string(i));
                if (random() % 4 == 0) go->AddComponent<QueryOther>();
                break;
            }
            case 2:
                // Flips the object's own flag, wherever it stands, so active objects also end up
                // under inactive ancestors.
                if (target) target->SetActive(!target->IsActiveSelf());
                break;
            case 3:
                if (target)
                    if (QueryMarker* m = target->GetComponent<QueryMarker>()) m->SetEnabled(!m->IsEnabled());
                break;
            case 4:
                if (target) target->GetTransform().SetSiblingIndex(static_cast<int>(random() % 3));
                break;
            case 5:
                // Only the target itself is ruled out as parent; the pick may lie below it. One
                // time in four the target becomes a root instead.
                if (GameObject* parent = pick(); target && parent && parent != target)
                    target->GetTransform().SetParent(random() % 4 == 0 ? nullptr : &parent->GetTransform(), false);
                break;
            case 6:
                // Half of these turns do nothing. The others remove one marker, and the object
                // itself goes only when it has no marker left, so objects without markers stay in
                // the tree for a while.
                if (target && random() % 2 == 0) {
                    if (QueryMarker* m = target->GetComponent<QueryMarker>())
                        DestroyImmediate(m);
                    else
                        DestroyImmediate(target);
                }
                break;
        }
        // Compares after each change, not just at the end, so an index that goes stale is caught
        // at the step that caused it. The trace names that step.
        for (const bool includeInactive : {false, true}) {
            SCOPED_TRACE(testing::Message() << "step " << i << ", includeInactive " << includeInactive);
            const std::vector<QueryMarker*> walked = WalkAll(includeInactive);
            ASSERT_EQ(FindObjectsOfType<QueryMarker>(includeInactive), walked);
            // The single search must agree with the first entry of the walk, and return null where
            // the walk found nothing.
            ASSERT_EQ(FindObjectOfType<QueryMarker>(includeInactive), walked.empty() ? nullptr : walked.front());
        }
    }
}

} // namespace
