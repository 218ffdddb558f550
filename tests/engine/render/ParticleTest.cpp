/*
 * Runs particle systems over short spans of time and checks playback, emission counts and
 * collision messages. A helper component records the messages an object receives, so both sides of
 * a collision can be compared.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace nauro::test;

namespace {

// Notes the name of the other object for each message, so the list gives both the number of
// collisions and who they were with.
class ParticleHits : public Component {
    NAURO_TYPE(ParticleHits, Component)
public:
    std::vector<std::string> from;

protected:
    void OnParticleCollision(GameObject& other) override { from.push_back(other.name); }
};

class ParticleTest : public EngineTest {};

TEST_F(ParticleTest, PlayAndStopReachChildrenAndEmissionCounts) {
    GameObject* root = GameObject::Create("Smoke");
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    GameObject* child = GameObject::Create("Sparks", &root->GetTransform());
    auto* sub = child->AddComponent<ParticleSystem>();
    EXPECT_TRUE(sub->IsPlaying()); // played on awake
    // Without an argument the call reaches child systems too. Passing false, as below, leaves the
    // child as it was.
    ps->Stop();
    EXPECT_FALSE(sub->IsPlaying());
    ps->rateOverTime = 30.0f;
    ps->Play(false);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(sub->IsPlaying());
    StepSeconds(1.0f);
    // 30 per second for one second, give or take one for where the frames fall.
    EXPECT_NEAR(ps->GetEmittedCount(), 30, 1);
    ps->emissionEnabled = false;
    StepSeconds(1.0f);
    EXPECT_NEAR(ps->GetEmittedCount(), 30, 1);
    // Emission is off but the system was not stopped, so the count holds still while time goes on.
    EXPECT_FALSE(ps->IsEmitting());
    ps->loop = false;
    ps->duration = 0.5f;
    ps->Stop(false);
    ps->Play(false);
    // Without looping, the system ends by itself after its 0.5 seconds.
    StepSeconds(0.6f);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, CollisionMessagesReachBothSides) {
    GameObject* target = GameObject::Create("Ghost");
    // Straight ahead of the hose, which stays at the origin.
    target->GetTransform().SetPosition(Vector3(0, 0, 3));
    target->AddComponent<BoxCollider>();
    auto* targetHits = target->AddComponent<ParticleHits>();
    GameObject* hose = GameObject::Create("Hose");
    auto* ps = hose->AddComponent<ParticleSystem>();
    ps->collisionEnabled = true;
    ps->sendCollisionMessages = true;
    auto* hoseHits = hose->AddComponent<ParticleHits>();
    StepFrames(1, 0.02f); // fixed updates begin once the system has started
    // Messages from the starting frame are dropped, so the counts below cover exactly three fixed
    // steps.
    targetHits->from.clear();
    hoseHits->from.clear();
    StepFrames(3, 0.02f);
    // One message per step for each side, and each side hears the other's name.
    EXPECT_EQ(targetHits->from, (std::vector<std::string>{"Hose", "Hose", "Hose"}));
    EXPECT_EQ(hoseHits->from.size(), 3u);
    EXPECT_EQ(hoseHits->from[0], "Ghost");
    ps->Stop();
    StepFrames(2, 0.02f);
    EXPECT_EQ(targetHits->from.size(), 3u);
}

} // namespace
