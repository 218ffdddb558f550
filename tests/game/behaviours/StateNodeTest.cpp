// The state nodes: the stats setter's fixed table, the resetter's phases, the component enabler, the animation
// state changer, the cut-scene and sudden-appearance nodes, and the spawning preventer.
#include "BehaviourTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/behaviours/EnemyBehaviourComponentEnabler.h"
#include "game/behaviours/EnemyBehaviourResetter.h"
#include "game/behaviours/EnemyBehaviourSetCutscene.h"
#include "game/behaviours/EnemyBehaviourSpawnPreventer.h"
#include "game/enemies/EnemyManager.h"

namespace nauro::test {
namespace {

// Checks nodes that change an enemy's state, mostly in one go: a test enables the node, steps a
// frame if the work is put off, and then looks at the enemy, its components, the log or the events
// sent. The fixture leaves the ghost inactive so that each test can attach and configure nodes
// before Activate, when nodes take note of starting states and report bad content. Many tests also
// check that IsRunning is off again, meaning that the node has finished by itself. A second
// fixture builds on the first and adds an animator with a small controller made in code.
class StateNodeTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        ghost = MakeGhost("Ghost", 10);
    }
    Enemy* ghost = nullptr;
};

TEST_F(StateNodeTest, SetStatsWritesOnlyItsNineFields) {
    auto* node = AddNode<EnemyBehaviourSetStats>(ghost, "Stats", false);
    Activate(ghost);
    // The table below has one row for each of these names, so a stat added to the node needs a row
    // here as well.
    EXPECT_EQ(node->StatNames.size(), 9u);
    using Data = EnemyBehaviourSetStats::StatData;
    struct Row {
        Data data;
        std::function<bool(const Enemy&)> check;
    };
    // A row gives the field's name, a text, a float, a bool and an int, and the field's type
    // decides which of them is used: maxStunTime takes the float 4.5, damageOnTouchPlayer the int
    // 7. The values of the other types are fillers.
    const Row rows[] = {
        {{"isUnkillable", "", 0, true, 0}, [](const Enemy& e) { return e.isUnkillable; }},
        {{"damageOnTouchPlayer", "", 0, false, 7}, [](const Enemy& e) { return e.damageOnTouchPlayer == 7; }},
        {{"maxStunTime", "", 4.5f, false, 0}, [](const Enemy& e) { return e.maxStunTime == 4.5f; }},
        {{"stunReleaseInvulTime", "", 0.25f, false, 0}, [](const Enemy& e) { return e.stunReleaseInvulTime == 0.25f; }},
        {{"dodgeChance", "", 0.75f, false, 0}, [](const Enemy& e) { return e.dodgeChance == 0.75f; }},
        {{"defenseModifier", "", 3.0f, false, 0}, [](const Enemy& e) { return e.defenseModifier == 3.0f; }},
        {{"preventDefaultStun", "", 0, true, 0}, [](const Enemy& e) { return e.preventDefaultStun; }},
        {{"isShootable", "", 0, false, 0}, [](const Enemy& e) { return !e.isShootable; }},
        {{"attackWarningDelay", "", 1.5f, false, 0}, [](const Enemy& e) { return e.attackWarningDelay == 1.5f; }},
    };
    for (const Row& r : rows) {
        node->statData = r.data;
        // Set by hand so that the check after EnableBehaviour proves that the node clears the
        // flag, and not just that it was off from the start.
        node->IsRunning = true;
        node->EnableBehaviour();
        EXPECT_FALSE(node->IsRunning);
        EXPECT_TRUE(r.check(*ghost)) << r.data.varName;
    }

    // Another enemy field, or no field at all: a content error, nothing written.
    node->statData = {"initHealth", "", 0, false, 99};
    node->EnableBehaviour();
    // The ghost was made with 10, so the 99 in the refused record has not been written.
    EXPECT_EQ(ghost->initHealth, 10);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "'initHealth' is not one of the stats this node can set"));
}

TEST_F(StateNodeTest, ResetterAppliesItsPhasesInTurnAndKeepsTheFacing) {
    auto* resetter = AddNode<EnemyBehaviourResetter>(ghost, "Resetter", false);
    using P = EnemyBehaviourResetter::Properties;
    // The first set is the base and the later ones are the phases. Its values are, in order, the
    // initial health, three not checked here, then the attack multiplier, the speed multiplier and
    // the defence modifier.
    resetter->resetPropertiesList = {P(10, 0, 0, false, 1.0f, 1.0f, 1.0f), P(20, 0, 0, true, 2.0f, 1.5f, 2.0f),
                                     P(30, 0, 0, false, 3.0f, 0.5f, 4.0f)};
    ghost->softResetHealth = 5;
    Activate(ghost);
    int resets = 0;
    engine::Subscriptions subs;
    subs.Add(EnemyBehaviourResetter::EventEnemyResetWithParameters, [&] { ++resets; });
    // The ghost is turned after activation, so a reset that put it back to its starting rotation
    // would show up in the angle check at the end.
    ghost->GetTransform().SetRotation(engine::Euler(0.0f, 70.0f, 0.0f));
    const Quaternion facing = ghost->GetTransform().GetRotation();

    std::vector<int> applied;
    for (int i = 0; i < 4; ++i) {
        // The damage makes the health check mean something: from the second round on the ghost
        // falls from 5 to 2, and only a reset can bring it back to 5. The set's own initial
        // health, 20 or 30, is not what the ghost gets.
        ghost->Damage(3);
        resetter->EnableBehaviour();
        StepFrames(1);
        EXPECT_FALSE(resetter->IsRunning);
        applied.push_back(ghost->initHealth);
        EXPECT_EQ(ghost->Health(), 5) << "the soft reset's health";
    }
    // Enabling moves on before it applies, so the first round gives set 1 (20) and not the base
    // (10). The second gives set 2 (30), and as that is the last one, further rounds apply it
    // again.
    EXPECT_EQ(applied, (std::vector<int>{20, 30, 30, 30}));
    EXPECT_EQ(resets, 4);
    EXPECT_EQ(ghost->EnemyAttackMultiplier(), 3.0f);
    EXPECT_EQ(ghost->EnemySpeedMultiplier(), 0.5f);
    EXPECT_EQ(ghost->defenseModifier, 4.0f);
    EXPECT_LT(engine::QuaternionAngle(ghost->GetTransform().GetRotation(), facing), 0.01f);

    ghost->Reset();
    // Index 2 is the last of the three sets, so an ordinary reset of the enemy does not move the
    // resetter back.
    EXPECT_EQ(resetter->Counter(), 2) << "without SetCanReset the phases go on";
    resetter->SetCanReset();
    EXPECT_EQ(ghost->initHealth, 10) << "the base set at once";
    // With SetCanReset called beforehand, this reset also returns the phases to the start, so the
    // next enabling applies set 1 and its 20 once more.
    ghost->Reset();
    resetter->EnableBehaviour();
    StepFrames(1);
    EXPECT_EQ(ghost->initHealth, 20) << "the phases start again";
}

TEST_F(StateNodeTest, ResetterWithTooFewSetsIsReportedAndSafe) {
    auto* one = AddNode<EnemyBehaviourResetter>(ghost, "One", false);
    one->resetPropertiesList = {EnemyBehaviourResetter::Properties(15, 0, 0, false, 1, 1, 1)};
    auto* none = AddNode<EnemyBehaviourResetter>(ghost, "None", false);
    Activate(ghost);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "behaviour 'One'"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "behaviour 'None'"));
    one->EnableBehaviour();
    none->EnableBehaviour();
    StepFrames(2);
    // A lone set is still applied, replacing the ghost's 10 with 15, and the node with an empty
    // list leaves that value alone. Both are reported on activation, before either is enabled.
    EXPECT_EQ(ghost->initHealth, 15);
    EXPECT_FALSE(one->IsRunning || none->IsRunning);
}

TEST_F(StateNodeTest, ComponentEnablerSetsAndRestoresItsItems) {
    auto* body = GameObject::Create("Body", &ghost->GetGameObject().GetTransform());
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    auto* collider = body->AddComponent<engine::SphereCollider>();
    auto* particles = body->AddComponent<engine::ParticleSystem>();
    auto* eyes =
        GameObject::Create("Eyes", &ghost->GetGameObject().GetTransform())->AddComponent<engine::MeshRenderer>();
    // Resetting the enemy restores the items only if the ghost carries a network view; the next
    // test leaves it out and the items stay as they were.
    ghost->GetGameObject().AddComponent<engine::net::NetworkView>();
    auto* hide = AddNode<EnemyBehaviourComponentEnabler>(ghost, "Hide", false);
    hide->renderersToEnable = {Ref<engine::Renderer>(renderer)};
    hide->collidersToEnable = {Ref<engine::Collider>(collider)};
    hide->particlesToEnable = {Ref<engine::ParticleSystem>(particles)};
    hide->enable = false;
    auto* show = AddNode<EnemyBehaviourComponentEnabler>(ghost, "Show", false);
    show->renderersToEnable = {Ref<engine::Renderer>(eyes)};
    show->enable = true;
    // Done before Activate, because the enabler notes each item's state at creation and goes back
    // to that on a reset. Here that state is off, although the node's own job is to switch the
    // eyes on.
    eyes->SetEnabled(false);
    Activate(ghost);

    hide->EnableBehaviour();
    EXPECT_FALSE(hide->IsRunning);
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_FALSE(collider->IsEnabled());
    EXPECT_FALSE(particles->emissionEnabled);
    EXPECT_FALSE(eyes->IsEnabled()) << "another enabler on the ghost keeps its items";

    show->EnableBehaviour();
    EXPECT_TRUE(eyes->IsEnabled());
    // Enabling one node does not undo another: what the first has hidden stays hidden until the
    // reset.
    EXPECT_FALSE(renderer->IsEnabled());

    ghost->Reset();
    EXPECT_TRUE(renderer->IsEnabled());
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_TRUE(particles->emissionEnabled);
    EXPECT_FALSE(eyes->IsEnabled()) << "back to how each item was at creation";
}

TEST_F(StateNodeTest, ComponentEnablerResetWithoutANetworkViewKeepsTheState) {
    auto* renderer =
        GameObject::Create("Body", &ghost->GetGameObject().GetTransform())->AddComponent<engine::MeshRenderer>();
    auto* hide = AddNode<EnemyBehaviourComponentEnabler>(ghost, "Hide", false);
    // The second entry is an empty reference, which the node has to pass over both when it is
    // enabled and when the enemy is reset.
    hide->renderersToEnable = {Ref<engine::Renderer>(renderer), Ref<engine::Renderer>()};
    Activate(ghost);
    hide->EnableBehaviour();
    ghost->Reset();
    EXPECT_FALSE(renderer->IsEnabled());
}

class AnimationChangerTest : public StateNodeTest {
protected:
    // Builds a controller with one parameter of each kind and a single idle state, puts an
    // animator using it on a child of the ghost, and activates the ghost last so that the changer
    // can find the animator and list its parameters.
    void SetUp() override {
        StateNodeTest::SetUp();
        controller = std::make_unique<engine::AnimatorController>();
        using Kind = engine::AnimatorControllerParameterType;
        for (auto [name, kind] : {std::pair{"Speed", Kind::Float}, std::pair{"Phase", Kind::Int},
                                  std::pair{"Angry", Kind::Bool}, std::pair{"Roar", Kind::Trigger}}) {
            engine::AnimatorControllerParameter p;
            p.name = name;
            p.type = kind;
            controller->parameters.push_back(p);
        }
        engine::AnimatorControllerLayer layer;
        layer.name = "Base Layer";
        engine::AnimatorState idle;
        idle.name = "idle";
        layer.states.push_back(idle);
        controller->layers.push_back(std::move(layer));
        // Resolved after the parameters and the layer are in place and before the animator is
        // given the controller.
        controller->Resolve(engine::LoadContext{});
        auto* model = GameObject::Create("Model", &ghost->GetGameObject().GetTransform());
        animator = model->AddComponent<engine::Animator>();
        // The animator gets a bare pointer and the fixture keeps ownership, so the controller has
        // to outlive the animator's use of it.
        animator->controller = controller.get();
        changer = AddNode<EnemyBehaviourAnimationStateChanger>(ghost, "Anim", false);
        Activate(ghost);
    }
    std::unique_ptr<engine::AnimatorController> controller;
    engine::Animator* animator = nullptr;
    EnemyBehaviourAnimationStateChanger* changer = nullptr;
};

TEST_F(AnimationChangerTest, SetsItsParameterOneTickAfterBeingEnabled) {
    ASSERT_EQ(changer->GetAnimator(), animator);
    ASSERT_EQ(changer->AnimatorParametersList().size(), 4u);
    // The parameters keep the order in which they were added, so index 2 is Angry. Its current
    // value is held as text, with a capital letter for bools.
    EXPECT_EQ(changer->AnimatorParametersList()[2].value, "False");
    using Kind = engine::AnimatorControllerParameterType;
    changer->animatorParameterToChange = {"Angry", Kind::Bool, "true"};
    changer->EnableBehaviour();
    // Enabling alone changes nothing yet; the write comes with the next frame.
    EXPECT_FALSE(animator->GetBool("Angry"));
    StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Angry")) << "bool text in any letter case";
    EXPECT_FALSE(changer->IsRunning);

    // Unlike enabling, this call writes to the animator at once, with no frame in between. It also
    // stores the parameter as the node's current one, so after the two calls Phase is the one
    // remembered.
    changer->SetAnimatorParameter({"Speed", Kind::Float, "1.25"});
    changer->SetAnimatorParameter({"Phase", Kind::Int, "3"});
    EXPECT_EQ(animator->GetFloat("Speed"), 1.25f);
    EXPECT_EQ(animator->GetInteger("Phase"), 3);
    EXPECT_EQ(changer->animatorParameterToChange.name, "Phase");
    // An unknown name and a text that is no number both leave the animator as it was: Phase keeps
    // its 3, and the bad number is logged as an error.
    changer->SetAnimatorParameter({"Missing", Kind::Int, "3"});
    changer->SetAnimatorParameter({"Phase", Kind::Int, "lots"});
    EXPECT_EQ(animator->GetInteger("Phase"), 3);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "'lots' is not a whole number"));
}

TEST_F(StateNodeTest, CutsceneNodeAnnouncesAndRunsOnEachActivationWhenAsked) {
    // The event watched below belongs to the game manager, so one is put in the scene before the
    // node becomes active.
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    (void)gm;
    auto* node = AddNode<EnemyBehaviourSetCutscene>(ghost, "Cutscene", false);
    node->setCutsceneActive = true;
    node->executeOnActivation = true;
    std::vector<bool> relayed;
    engine::Subscriptions subs;
    subs.Add(GameManager::EventSetEnemyCutsceneActive, [&](bool v) { relayed.push_back(v); });
    Activate(ghost);
    ghost->GetGameObject().SetActive(false);
    ghost->GetGameObject().SetActive(true);
    // One entry comes from the first activation and one from switching the object off and on
    // again; switching it off sends nothing itself.
    EXPECT_EQ(relayed, (std::vector<bool>{true, true}));
    node->setCutsceneActive = false;
    node->EnableBehaviour();
    EXPECT_EQ(relayed.back(), false);
    EXPECT_FALSE(node->IsRunning);
}

TEST_F(StateNodeTest, JumpscareNodeStartsTheSuddenAppearance) {
    auto* node = AddNode<EnemyBehaviourActivateJumpscare>(ghost, "Scare", false);
    Activate(ghost);
    int scares = 0;
    engine::Subscriptions subs;
    // The comparison adds 1 only when the event names this ghost, so an event for another enemy
    // would not be counted.
    subs.Add(Enemy::EventJumpscareEnabled, [&](Enemy* e) { scares += e == ghost; });
    node->EnableBehaviour();
    EXPECT_EQ(scares, 1);
    EXPECT_FALSE(node->IsRunning);
}

TEST_F(StateNodeTest, SpawnPreventersHoldSpawningWhileAnyIsActiveAndReleaseOnDestroy) {
    auto* manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    std::vector<bool> allowed;
    engine::Subscriptions subs;
    subs.Add(EnemyBehaviourSpawnPreventer::EventAllowSpawn, [&](bool v) { allowed.push_back(v); });
    AddNode<EnemyBehaviourSpawnPreventer>(ghost, "Preventer");
    auto* second = MakeGhost("Second");
    AddNode<EnemyBehaviourSpawnPreventer>(second, "Preventer");
    Activate(ghost);
    Activate(second);
    // The preventers share one count, and the event is sent when it leaves zero or returns to it.
    // Two activations take it from 0 to 2 but send a single false.
    EXPECT_EQ(allowed, (std::vector<bool>{false}));
    EXPECT_FALSE(manager->CanSpawn());
    ghost->GetGameObject().SetActive(false);
    // The count goes from 2 to 1, so spawning stays blocked and no event is sent.
    EXPECT_FALSE(manager->CanSpawn());
    // Destroying an active preventer has to give up its share just as switching it off does: the
    // count goes from 1 to 0 and spawning is allowed again.
    engine::DestroyImmediate(&second->GetGameObject());
    EXPECT_EQ(allowed, (std::vector<bool>{false, true}));
    EXPECT_TRUE(manager->CanSpawn());
    EXPECT_EQ(EnemyBehaviourSpawnPreventer::ActiveCount(), 0);
    // This ghost gave up its share when it was switched off, so destroying it must not subtract
    // again; a count of -1 would upset the next preventer's step from 0 to 1.
    engine::DestroyImmediate(&ghost->GetGameObject());
    EXPECT_EQ(EnemyBehaviourSpawnPreventer::ActiveCount(), 0) << "an inactive preventer holds no share";
}

} // namespace
} // namespace nauro::test
