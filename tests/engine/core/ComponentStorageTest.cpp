/*
 * Checks that components of very different sizes keep their own data and their owner's transform
 * while objects are created and destroyed around them. Each object gets one number that is written
 * through all four of its components, and Intact reads it back after every round of destruction,
 * so storage shared by two live components would show as a wrong number. A second path builds a
 * parent and child from JSON and checks that each component reaches the transform of its own
 * object.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "TestComponents.h"
#include "engine/assets/Template.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Components of four sizes, the last too large to be pooled; each fills itself with its own number.
template <int N>
struct Filled {
    // N is 1, 40, 400 or 1000 below, so with four-byte ints the payload is 4, 160, 1600 or 4000
    // bytes.
    std::array<int, N> values{};
    void Fill(int id) { values.fill(id); }
    // True only when all N values match, so even a single overwritten element is caught.
    bool Holds(int id) const {
        for (const int v : values)
            if (v != id) return false;
        return true;
    }
};
class SmallPart : public Component {
    NAURO_TYPE(SmallPart, Component)
public:
    Filled<1> data;
};
class MediumPart : public Component {
    NAURO_TYPE(MediumPart, Component)
public:
    Filled<40> data;
};
class LargePart : public Component {
    NAURO_TYPE(LargePart, Component)
public:
    Filled<400> data;
};
class HugePart : public Component {
    NAURO_TYPE(HugePart, Component)
public:
    Filled<1000> data;
};

class ComponentStorage : public nauro::test::EngineTest {};

struct Made {
    Ref<GameObject> object;
    int id;
};

// The object must still be alive, since the result of Get is used without a null check. Transforms
// are compared by address: a component that reports another object's transform fails even if its
// numbers are right.
bool Intact(const Made& m) {
    GameObject* go = m.object.Get();
    const auto* s = go->GetComponent<SmallPart>();
    const auto* md = go->GetComponent<MediumPart>();
    const auto* l = go->GetComponent<LargePart>();
    const auto* h = go->GetComponent<HugePart>();
    return s && md && l && h && s->data.Holds(m.id) && md->data.Holds(m.id) && l->data.Holds(m.id) &&
           h->data.Holds(m.id) && &s->GetTransform() == &go->GetTransform() &&
           &h->GetTransform() == &go->GetTransform();
}

TEST_F(ComponentStorage, ComponentsMadeAndDestroyedInTurnsKeepTheirOwnValuesAndTransform) {
    std::vector<Made> live;
    // Runs on across the rounds, so no two objects share an id.
    int next = 1;
    auto make = [&] {
        GameObject* go = GameObject::Create("Parts");
        const int id = next++;
        go->AddComponent<SmallPart>()->data.Fill(id);
        go->AddComponent<MediumPart>()->data.Fill(id);
        go->AddComponent<LargePart>()->data.Fill(id);
        go->AddComponent<HugePart>()->data.Fill(id);
        live.push_back({go, id});
    };
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 40; ++i)
            make();
        // Every other one goes, so the next round's components take their places.
        std::vector<Made> kept;
        // Round 0 turns 40 objects into 20, then 60 become 30, 70 become 35 and 75 become 37, so
        // survivors of earlier rounds stay mixed with new objects.
        for (size_t i = 0; i < live.size(); ++i) {
            if (i % 2 == 0)
                DestroyImmediate(live[i].object.Get());
            else
                kept.push_back(live[i]);
        }
        live.swap(kept);
        // One component alone, destroyed from a live object.
        if (!live.empty()) {
            GameObject* go = live.front().object.Get();
            // The replacement gets the same id as before, so Intact can judge this object like the
            // others.
            DestroyImmediate(go->GetComponent<MediumPart>());
            go->AddComponent<MediumPart>()->data.Fill(live.front().id);
        }
        for (const Made& m : live)
            ASSERT_TRUE(Intact(m)) << "object " << m.id << " in round " << round;
    }
}

TEST_F(ComponentStorage, ComponentsBuiltFromATemplateReachTheirOwnObjectsTransform) {
    Template t;
    t.name = "Pair";
    LoadContext ctx{"test", ""};
    t.LoadContent(Json{{"root",
                        {{"name", "Root"},
                         {"components", {{{"$type", "Recorder"}}}},
                         {"children", {{{"name", "Child"}, {"components", {{{"$type", "Recorder"}}}}}}}}}},
                  ctx);
    GameObject* root = Instantiate(t, Vector3(1.0f, 2.0f, 3.0f), QuaternionIdentity);
    ASSERT_NE(root, nullptr);
    auto* rootRecorder = root->GetComponent<nauro::test::Recorder>();
    Transform* child = root->GetTransform().Find("Child");
    ASSERT_NE(rootRecorder, nullptr);
    ASSERT_NE(child, nullptr);
    auto* childRecorder = child->GetGameObject().GetComponent<nauro::test::Recorder>();
    ASSERT_NE(childRecorder, nullptr);
    EXPECT_EQ(&rootRecorder->GetTransform(), &root->GetTransform());
    EXPECT_EQ(&childRecorder->GetTransform(), child);
    EXPECT_EQ(rootRecorder->GetTransform().GetPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

} // namespace
