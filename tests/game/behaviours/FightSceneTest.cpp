// A ghost from a template file through a scripted fight: the player walks up, shoots it three times with the
// beam and steps back; the graph's states are recorded frame by frame.
#include <string>
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"
#include "game/behaviours/EnemyBehaviourIfCondition.h"
#include "game/enemies/Enemy.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"
#include "game/saves/PlayerData.h"
#include "game/tools/ToolsTest.h"

namespace nauro::test {
namespace {

class FightSceneTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        engine::Resources::AddRoot(TestContentRoot() + "/Behaviours");
        PlayerData::QuorilGun_TimeToOverheat(60.0f);
        BuildRig();
        GameObject* gmObject = GameObject::Create("GameManager");
        gmObject->SetActive(false);
        auto* gm = gmObject->AddComponent<GameManager>();
        gm->gameConfig = engine::Resources::Load<GameConfig>("Config/GameConfig");
        gm->player = camera->GetGameObject().AddComponent<Player>();
        gmObject->SetActive(true);
        const auto* t = engine::Resources::Load<Template>("Templates/Enemies/FightGhost");
        ASSERT_NE(t, nullptr);
        ghost = engine::Instantiate(*t, Vector3(0, 0, 3), engine::QuaternionIdentity)->GetComponent<Enemy>();
        ASSERT_NE(ghost, nullptr);
        subs.Add(Enemy::EventEnemyStunned, [this](Enemy* e) {
            if (e == ghost) stunFrames.push_back(frame);
        });
        EquipGun();
    }

    // One frame, then what changed in the graph: "+Node", "-Node" (in component order) and "hits=N".
    void Step() {
        ++frame;
        StepFrames(1);
        const auto& nodes = ghost->EnemyBehaviours();
        running.resize(nodes.size(), false);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const bool now = nodes[i] && nodes[i]->IsRunning;
            if (now != running[i]) changes.push_back(Change{frame, (now ? "+" : "-") + nodes[i]->Name});
            running[i] = now;
        }
        const auto hits = ghost->CustomVars().find("hits");
        const std::string text = hits == ghost->CustomVars().end() ? "" : CustomVarText::ToText(hits->second);
        if (text != lastHits && !text.empty()) changes.push_back(Change{frame, "hits=" + text});
        lastHits = text;
    }
    // The player (the phone) at z along the ghost's line.
    void StandAt(float z) { camera->GetTransform().SetPosition(Vector3(0, 1.5f, z)); }
    int FrameOf(const std::string& what) const {
        for (const Change& c : changes)
            if (c.what == what) return c.frame;
        return -1;
    }

    struct Change {
        int frame;
        std::string what;
    };
    Enemy* ghost = nullptr;
    int frame = 0;
    std::vector<bool> running;
    std::vector<Change> changes;
    std::vector<int> stunFrames;
    std::string lastHits;
    engine::Subscriptions subs;
};

TEST_F(FightSceneTest, ApproachThreeShotsAndStepBack) {
    StandAt(-2.0f);
    Step();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].what, "+Idle");
    changes.clear();

    // Walk up at 1 m/s; the ghost's 2.5 m (its object stands on the floor, the phone at 1.5 m) is crossed
    // between z = 1.0 and z = 1.5.
    int nearFrame = -1;
    for (float z = -2.0f; z < 1.5f; z += 1.0f / 60.0f) {
        StandAt(z);
        if (nearFrame < 0 && glm::distance(Vector3(0, 1.5f, z), Vector3(0, 0, 3)) < 2.5f) nearFrame = frame + 1;
        Step();
    }
    ASSERT_GE(nearFrame, 0);
    EXPECT_EQ(FrameOf("-Idle"), nearFrame);
    EXPECT_EQ(FrameOf("+Alert"), nearFrame) << "the changer switches a later node within the same frame";
    EXPECT_EQ(FrameOf("hits=0"), nearFrame) << "the alert's ON_ENABLE record runs in its first tick";

    // Three bursts, each long enough for one stun, apart by more than the stun and its release window.
    for (int shot = 0; shot < 3; ++shot) {
        Script().Tap(engine::Vector2(540, 960), 60);
        Step();
        InputManager::EventPress.Raise(PressData(0, engine::Vector2(540, 960)));
        for (int i = 0; i < 150; ++i)
            Step();
    }
    ASSERT_EQ(stunFrames.size(), 3u);
    // The beam hits in the routine pass, after the ghost's tick: the graph sees each stun on the next frame.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(FrameOf("hits=" + std::to_string(k + 1)), stunFrames[k] + 1) << "hit " << k + 1;
    EXPECT_EQ(FrameOf("-Alert"), stunFrames[2] + 1);
    EXPECT_EQ(FrameOf("+Angry"), stunFrames[2] + 1);

    // Step back past 3.5 m.
    int farFrame = -1;
    for (float z = 1.5f; z > -1.5f; z -= 1.0f / 60.0f) {
        StandAt(z);
        if (farFrame < 0 && glm::distance(Vector3(0, 1.5f, z), Vector3(0, 0, 3)) >= 3.5f) farFrame = frame + 1;
        Step();
    }
    EXPECT_EQ(FrameOf("-Angry"), farFrame);

    std::vector<std::string> sequence;
    for (const Change& c : changes)
        sequence.push_back(c.what);
    EXPECT_EQ(sequence, (std::vector<std::string>{"-Idle", "+Alert", "hits=0", "hits=1", "hits=2", "-Alert", "+Angry",
                                                  "hits=3", "+Idle", "-Angry"}));
}

} // namespace
} // namespace nauro::test
