// The control nodes: the changer and the custom-action node acting on their records, the random and ordered
// selectors (seeded draws, probabilities, timed mode, reset by name) and the group.
#include "BehaviourTestSupport.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/behaviours/EnemyBehaviourSelector.h"

namespace nauro::test {
namespace {

using Entry = EnemyBehaviourSelector::EnablerBehaviour;
using SelectType = EnemyBehaviourSelector::ESELECT_TYPE;

// One inactive ghost carries three probes, A, B and C, all switched off. A test adds the control
// node it needs, fills in its records and then activates the ghost, since the nodes read their
// records on activation.
class ControlNodeTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        ghost = MakeGhost();
        for (const char* name : {"A", "B", "C"})
            probes.push_back(AddNode<ProbeNode>(ghost, name, false));
    }

    // A selector over the probes with these orders or probabilities, created with the ghost.
    EnemyBehaviourSelector* MakeSelector(SelectType type, const std::vector<float>& values, bool timed = false,
                                         const std::vector<float>& durations = {}) {
        // AddNode marks the selector as running by default, which lets the first test show that
        // activation switches it off.
        auto* s = AddNode<EnemyBehaviourSelector>(ghost, "Selector");
        s->selectType = type;
        s->useTimedBehaviours = timed;
        for (size_t i = 0; i < values.size(); ++i) {
            // One list of values serves both types: each value is cut to an int for the order and
            // kept whole as the probability. 3.0 gives order 3, and 0.5 gives order 0 with
            // probability 0.5. A missing duration becomes 0.
            Entry e(probes[i], static_cast<int>(values[i]), values[i], true,
                    i < durations.size() ? durations[i] : 0.0f);
            s->behaviours.push_back(e);
        }
        // Comes last because the selector sorts and checks its entries when it is created.
        Activate(ghost);
        return s;
    }

    // The probe that runs now, by name; "" when none or several do.
    std::string Running() const {
        std::string name;
        for (const ProbeNode* p : probes)
            if (p->IsRunning) {
                // Two running probes give an empty name, so a match with "B" also proves that A
                // and C are off.
                if (!name.empty()) return "";
                name = p->Name;
            }
        return name;
    }

    Enemy* ghost = nullptr;
    std::vector<ProbeNode*> probes;
};

TEST_F(ControlNodeTest, RandomSelectorSortsAndAccumulatesProbabilities) {
    // Sorted, the values are 0.2, 0.3 and 0.5; added up they become 0.2, 0.5 and 1.0, the upper
    // ends of each entry's share of the draw.
    auto* s = MakeSelector(SelectType::RANDOM, {0.5f, 0.2f, 0.3f});
    ASSERT_EQ(s->behaviours.size(), 3u);
    // B was given 0.2, the smallest value, so sorting moves it to the front and the list no longer
    // follows the order of the probes.
    EXPECT_EQ(s->behaviours[0].behaviour.Get(), probes[1]);
    EXPECT_FLOAT_EQ(s->behaviours[0].probability, 0.2f);
    EXPECT_FLOAT_EQ(s->behaviours[1].probability, 0.5f);
    EXPECT_FLOAT_EQ(s->behaviours[2].probability, 1.0f);
    EXPECT_FALSE(s->IsRunning) << "a selector starts switched off";
    EXPECT_FALSE(log.Contains("Probabilities on"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(ControlNodeTest, RandomSelectionFollowsTheSeededDrawAndNeverRepeats) {
    auto* s = MakeSelector(SelectType::RANDOM, {0.2f, 0.3f, 0.5f});
    int chosen[3] = {0, 0, 0};
    for (int seed = 1; seed <= 300; ++seed) {
        // The test draws first to learn the number, then seeds again so the selector draws the
        // same one. This holds only while the selector's first draw is a Range from 0 to 1.
        Random::InitState(seed);
        const float r = Random::Range(0.0f, 1.0f);
        Random::InitState(seed);
        // Negative until the first selection, which is why the rule below tests for previous >= 0.
        const int previous = s->LastChoice();
        s->EnableBehaviour();
        const int choice = s->LastChoice();
        ASSERT_NE(choice, previous) << "seed " << seed;
        // The expected choice: the lowest cumulative value at or above the draw, other than the previous one;
        // once there is a previous one, the highest candidate when the lowest does not lie above the draw.
        std::vector<int> candidates;
        for (int i = 0; i < 3; ++i)
            if (s->behaviours[i].probability >= r && i != previous) candidates.push_back(i);
        // With a draw of 0.8 after entry 2, neither 0.2 nor 0.5 reaches the draw, so both other
        // entries become candidates. The lowest does not lie above 0.8, so the last candidate,
        // entry 1, is expected.
        if (candidates.empty())
            for (int i = 0; i < 3; ++i)
                if (i != previous) candidates.push_back(i);
        int expected = candidates.front();
        if (previous >= 0 && s->behaviours[expected].probability <= r) expected = candidates.back();
        ASSERT_EQ(choice, expected) << "seed " << seed << " draw " << r;
        EXPECT_FALSE(s->IsRunning) << "a non-timed selector switches off, but the choice keeps running";
        EXPECT_TRUE(s->behaviours[choice].behaviour->IsRunning);
        ++chosen[choice];
    }
    EXPECT_GT(chosen[0], 0);
    EXPECT_GT(chosen[1], 0);
    // Its share of the draw is 0.5 against 0.2, a gap wide enough to show over 300 seeds even
    // though repeats are barred.
    EXPECT_GT(chosen[2], chosen[0]) << "the likeliest entry is chosen most";
    EXPECT_FALSE(s->IsRunning);
}

TEST_F(ControlNodeTest, DrawOfPointFourChoosesTheSecondEntry) {
    auto* s = MakeSelector(SelectType::RANDOM, {0.2f, 0.3f, 0.5f});
    // Looks for a seed whose first draw lands in the second entry's share, above 0.2 and up to
    // 0.5, so the test does not depend on the generator's numbers.
    int seed = 1;
    for (;; ++seed) {
        Random::InitState(seed);
        const float r = Random::Range(0.0f, 1.0f);
        if (r > 0.2f && r <= 0.5f) break;
    }
    // The search used up the draw, so the generator is set back before the selector takes it.
    Random::InitState(seed);
    s->EnableBehaviour();
    EXPECT_EQ(Running(), "B");
    for (int i = 0; i < 20; ++i) {
        const std::string previous = Running();
        s->EnableBehaviour();
        EXPECT_NE(Running(), previous) << "never twice in a row";
    }
}

TEST_F(ControlNodeTest, ProbabilitiesBelowOneAreNormalisedAboveOneReported) {
    // The sum is 0.5, so each value is divided by it: 0.4 and 0.6, which add up to 0.4 and 1.0.
    auto* s = MakeSelector(SelectType::RANDOM, {0.2f, 0.3f});
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Probabilities on Ghost not 100%."));
    EXPECT_FLOAT_EQ(s->behaviours[0].probability, 0.4f);
    EXPECT_FLOAT_EQ(s->behaviours[1].probability, 1.0f);
}

TEST_F(ControlNodeTest, ProbabilitiesAboveOneAreAContentError) {
    auto* s = MakeSelector(SelectType::RANDOM, {0.5f, 0.8f});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "ERROR: Enemy 'Ghost', behaviour 'Selector'"));
    EXPECT_FLOAT_EQ(s->behaviours[1].probability, 1.3f) << "kept as given";
    // A draw goes no higher than 1 and the last upper end is 1.3, so an entry is still found.
    s->EnableBehaviour();
    EXPECT_NE(Running(), "");
}

TEST_F(ControlNodeTest, SelectorsWithOneOrNoEntries) {
    // The rule against repeats has to give way here, or the second call would find nothing to run.
    auto* single = MakeSelector(SelectType::RANDOM, {1.0f});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "single entry"));
    for (int i = 0; i < 3; ++i) {
        single->EnableBehaviour();
        EXPECT_EQ(Running(), "A") << "the only entry is chosen again";
    }

    auto* empty = AddNode<EnemyBehaviourSelector>(ghost, "Empty");
    empty->Reset(); // created already: the object is active
    // A second ghost, because the first is active already and would create the selector as soon as
    // it was added.
    auto* ghost2 = MakeGhost("Ghost2");
    auto* none = AddNode<EnemyBehaviourSelector>(ghost2, "None");
    Activate(ghost2);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "No behaviours set on BehaviourSelector"));
    EXPECT_TRUE(none->IsRunning) << "keeps its configured state";
    none->EnableBehaviour();
    EXPECT_TRUE(none->IsRunning);
    // A selector that runs with no entries must also survive its ticks.
    StepFrames(2);
}

TEST_F(ControlNodeTest, OrderedSelectorRunsByOrderFromTheStartingIndex) {
    // By order the probes come out as B (1), C (2), A (3), and the fourth call wraps round to B.
    auto* s = MakeSelector(SelectType::ORDERED, {3.0f, 1.0f, 2.0f});
    std::string sequence;
    for (int i = 0; i < 4; ++i) {
        s->EnableBehaviour();
        sequence += Running();
    }
    EXPECT_EQ(sequence, "BCAB");

    // The last call ran B, so C would be next; a B after this shows that the index went back to
    // the start.
    s->ResetBehaviourOrderedIndex("Sel");
    s->EnableBehaviour();
    EXPECT_EQ(Running(), "B") << "reset by a part of its name";
    s->ResetBehaviourOrderedIndex("Other");
    s->EnableBehaviour();
    EXPECT_EQ(Running(), "C") << "a name it does not contain leaves it alone";
}

TEST_F(ControlNodeTest, OrderedStartingIndexOutsideTheListStartsAtTheFirst) {
    auto* s = AddNode<EnemyBehaviourSelector>(ghost, "Selector");
    s->selectType = SelectType::ORDERED;
    // Set before activation, when the index is checked against the two entries; 7 is out of range
    // and the selector begins at index 0.
    s->startingBehaviourIndex = 7;
    s->behaviours = {Entry(probes[0], 0, 0, true, 0), Entry(probes[1], 1, 0, true, 0)};
    Activate(ghost);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "startingBehaviourIndex 7"));
    s->EnableBehaviour();
    EXPECT_EQ(Running(), "A");
}

TEST_F(ControlNodeTest, TimedOrderedSelectorRunsEachEntryForItsDuration) {
    auto* s = MakeSelector(SelectType::ORDERED, {0.0f, 1.0f}, true, {2.0f, 3.0f});
    s->EnableBehaviour();
    EXPECT_TRUE(s->IsRunning);
    // Sampled every half second between the switches: A for 2 s, B for 3 s, then A again.
    StepSeconds(0.25f);
    // Samples fall at 0.25, 0.75 s and so on, a quarter second clear of the switches at 2 and 5 s.
    // Four land in A's two seconds, six in B's three and the last two in A again.
    std::string timeline;
    for (int i = 0; i < 12; ++i) {
        timeline += Running();
        StepSeconds(0.5f);
    }
    EXPECT_EQ(timeline, "AAAABBBBBBAA");
}

TEST_F(ControlNodeTest, TimedSelectorReplacesANodeThatStopsByItself) {
    // A stops itself after 1 s, long before its 5 s are over, so the change to B seen at 1.1 s can
    // only come from the jump flag.
    probes[0]->AutoDisableTime = 1.0f;
    auto* s = MakeSelector(SelectType::ORDERED, {0.0f, 1.0f}, true, {5.0f, 5.0f});
    s->jumpToNextBehaviourIfBehaviourIndependentlyDisables = true;
    s->EnableBehaviour();
    StepSeconds(0.9f);
    EXPECT_EQ(Running(), "A");
    StepSeconds(0.2f);
    EXPECT_EQ(Running(), "B");
}

TEST_F(ControlNodeTest, SwitchingASelectorOffCanStopItsEntries) {
    auto* s = MakeSelector(SelectType::ORDERED, {0.0f, 1.0f}, true, {5.0f, 5.0f});
    // Without this flag the chosen entry may outlive its selector, as the untimed random test
    // expects.
    s->disableBehavioursIfNotRunning = true;
    s->EnableBehaviour();
    EXPECT_EQ(Running(), "A");
    s->DisableBehaviour();
    EXPECT_FALSE(probes[0]->IsRunning);
    // The clock goes back to zero, so a later start gives its entry the full duration.
    EXPECT_EQ(s->GetTimePassed(), 0.0f);
}

TEST_F(ControlNodeTest, GroupStopsItsMembersOnActivationAndRestoresThemWhenEnabled) {
    // A and C are on and B is off when the ghost is activated; the group has to remember that
    // difference while it stops them all.
    probes[0]->IsRunning = true;
    probes[2]->IsRunning = true;
    auto* group = AddNode<EnemyBehaviourGroup>(ghost, "Group", false);
    group->behaviours = {Ref<EnemyBehaviour>(probes[0]), Ref<EnemyBehaviour>(probes[1]),
                         Ref<EnemyBehaviour>(probes[2])};
    Activate(ghost);
    EXPECT_FALSE(probes[0]->IsRunning);
    EXPECT_FALSE(probes[2]->IsRunning);

    // Emptied so that the journal holds only what the group's own switching does.
    journal.clear();
    group->EnableBehaviour();
    // B is not started, as it was off before the group took over.
    EXPECT_EQ(journal, (std::vector<std::string>{"+A", "+C"}));
    group->DisableBehaviour();
    EXPECT_FALSE(probes[0]->IsRunning || probes[1]->IsRunning || probes[2]->IsRunning);

    group->EnableBehaviour();
    ghost->GetGameObject().SetActive(false);
    ghost->GetGameObject().SetActive(true);
    EXPECT_FALSE(probes[0]->IsRunning) << "re-activation stops the members again";
}

TEST_F(ControlNodeTest, GroupNeverCreatedActsOnlyWithForceEnable) {
    auto* lonely = GameObject::Create("Lonely");
    // The object is left inactive to the end, so the group is never created.
    lonely->SetActive(false);
    auto* member = lonely->AddComponent<ProbeNode>();
    auto* group = lonely->AddComponent<EnemyBehaviourGroup>();
    group->behaviours = {Ref<EnemyBehaviour>(member)};
    group->IsRunning = false;
    // Written straight to the flag, which leaves the probe's count of enables at 0; only a call to
    // EnableBehaviour raises it.
    member->IsRunning = true;
    group->EnableBehaviour();
    EXPECT_FALSE(group->IsRunning) << "not created: nothing at all";
    EXPECT_EQ(member->enables, 0);
    // The flag lets the group act although it was not created, and the member marked as running is
    // then enabled through a real call.
    group->ForceEnable = true;
    member->IsRunning = true;
    group->EnableBehaviour();
    EXPECT_TRUE(group->IsRunning);
    EXPECT_EQ(member->enables, 1);
}

// ---- changer and custom action ----

TEST_F(ControlNodeTest, ChangerSwitchesItsSubEntriesAndHandsThemData) {
    auto* changer = AddNode<EnemyBehaviourChanger>(ghost, "Changer");
    TriggerBehaviour entry;
    entry.trigger = ETRIGGER::ON_ENABLE;
    SubTriggerBehaviour on, off, empty, data;
    on.behaviour = probes[0];
    on.enabled = true;
    off.behaviour = probes[1];
    off.enabled = false;
    data.behaviour = probes[2];
    data.enabled = true;
    data.useCustomData = true;
    data.customDataType = SubTriggerBehaviour::CustomDataType::VECTOR3;
    data.customDataVector3 = Vector3(1, 2, 3);
    // The third sub-entry names no behaviour; it has to be skipped without stopping the one after
    // it.
    entry.behaviours = {on, off, empty, data};
    // The list holds copies of the records, so later changes must go through changer->triggersList
    // and not through `entry`.
    changer->triggersList = {entry};
    probes[1]->IsRunning = true;
    Activate(ghost);

    changer->EnableBehaviour();
    // Cleared after enabling, so the switches found below must have come from the tick: ON_ENABLE
    // is acted on at the next update, not inside EnableBehaviour.
    journal.clear();
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"+A", "-B", "+C"}));
    EXPECT_EQ(probes[2]->customData, Vector3(1, 2, 3));

    // The nearest player's position, or the origin without one.
    changer->triggersList[0].behaviours[3].customDataType =
        SubTriggerBehaviour::CustomDataType::NEAREST_PLAYER_POSITION;
    // Calls the action directly, without its trigger, because ON_ENABLE has already been used.
    changer->TriggerEnemyAction(changer->triggersList[0]);
    EXPECT_EQ(probes[2]->customData, Vector3(0.0f));
    MakePlayer(Vector3(4, 0, 5));
    changer->TriggerEnemyAction(changer->triggersList[0]);
    EXPECT_EQ(probes[2]->customData, Vector3(4, 0, 5));
}

TEST_F(ControlNodeTest, ChangerThatDisablesAfterTriggeringStillEvaluatesTheRestOfItsList) {
    auto* changer = AddNode<EnemyBehaviourChanger>(ghost, "Changer");
    // The first record stops the changer in the middle of its list; the test is whether the second
    // is still looked at.
    changer->disableAfterTriggering = true;
    TriggerBehaviour first, second;
    first.trigger = ETRIGGER::ON_ENABLE;
    SubTriggerBehaviour a;
    a.behaviour = probes[0];
    a.enabled = true;
    first.behaviours = {a};
    second.trigger = ETRIGGER::HEALTH_REMAINING;
    // The ghost is made with a health of 10, so this limit is met from the first tick on and the
    // record needs no damage to fire.
    second.fValue = 100.0f;
    // The copy keeps enabled = true; only the target changes.
    SubTriggerBehaviour b = a;
    b.behaviour = probes[1];
    second.behaviours = {b};
    changer->triggersList = {first, second};
    Activate(ghost);
    changer->EnableBehaviour();
    StepFrames(1);
    EXPECT_FALSE(changer->IsRunning);
    EXPECT_TRUE(probes[0]->IsRunning);
    EXPECT_TRUE(probes[1]->IsRunning) << "the later record fired in the same tick";
    // The health condition still holds, so a changer that went on ticking could fire again and
    // raise the count.
    StepFrames(1);
    EXPECT_EQ(probes[1]->enables, 1) << "a stopped changer is not ticked";
}

TEST_F(ControlNodeTest, CustomActionCallsOnlyRegisteredMethods) {
    auto* action = AddNode<EnemyBehaviourCustomAction>(ghost, "Action");
    TriggerCustomAction onEnable;
    onEnable.trigger = ETRIGGER::ON_ENABLE;
    // Each entry is a target, a method name and an argument. The unknown name in the middle must
    // log an error and still let the third entry run.
    onEnable.customAction.entries = {{Ref<Object>(probes[0]), "EnableBehaviour", {}},
                                     {Ref<Object>(probes[1]), "NoSuchMethod", {}},
                                     {Ref<Object>(ghost), "FireCustomTrigger", std::string("Go")}};
    TriggerCustomAction onDisable;
    onDisable.trigger = ETRIGGER::ON_DISABLE;
    onDisable.customAction.entries = {{Ref<Object>(probes[2]), "EnableBehaviour", {}}};
    action->triggersList = {onEnable, onDisable};
    Activate(ghost);

    std::vector<std::string> fired;
    // Declared after `fired`, so it is destroyed first, while the vector its handler writes to
    // still exists.
    engine::Subscriptions subs;
    subs.Add(Enemy::EventCustomTriggerFired, [&](const std::string& n) { fired.push_back(n); });
    action->EnableBehaviour();
    StepFrames(1);
    EXPECT_TRUE(probes[0]->IsRunning);
    EXPECT_FALSE(probes[1]->IsRunning);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "NoSuchMethod"));
    EXPECT_EQ(fired, (std::vector<std::string>{"Go"}));
    // The ON_DISABLE record has not run yet, as the node is still on.
    EXPECT_FALSE(probes[2]->IsRunning);

    // Switched off by anything: the ON_DISABLE actions run within that call.
    action->DisableBehaviour();
    EXPECT_TRUE(probes[2]->IsRunning);
}

TEST_F(ControlNodeTest, CustomActionDisablingAfterTriggeringStopsWithoutItsDisableActions) {
    auto* action = AddNode<EnemyBehaviourCustomAction>(ghost, "Action");
    // The node switches itself off after its first record. Unlike a call to DisableBehaviour from
    // outside, as in the test above, this must not run the ON_DISABLE record.
    action->disableAfterTriggering = true;
    TriggerCustomAction onEnable;
    onEnable.trigger = ETRIGGER::ON_ENABLE;
    onEnable.customAction.entries = {{Ref<Object>(probes[0]), "EnableBehaviour", {}}};
    TriggerCustomAction onDisable;
    onDisable.trigger = ETRIGGER::ON_DISABLE;
    onDisable.customAction.entries = {{Ref<Object>(probes[1]), "EnableBehaviour", {}}};
    action->triggersList = {onEnable, onDisable};
    Activate(ghost);
    action->EnableBehaviour();
    StepFrames(1);
    EXPECT_FALSE(action->IsRunning);
    EXPECT_TRUE(probes[0]->IsRunning);
    EXPECT_FALSE(probes[1]->IsRunning);
}

// A death with the dead behaviours kept stops a changer or custom action unless one of its records reacts to the
// death, a grab or a release; ordinary running nodes stop whatever they hold.
TEST_F(ControlNodeTest, ADeathKeepsOnlyTheChangersAndCustomActionsThatReactToIt) {
    // Makes a changer with one record and no sub-entries, since only the kind of trigger decides
    // whether it outlives the death.
    const auto changerOn = [this](const char* name, ETRIGGER trigger) {
        auto* changer = AddNode<EnemyBehaviourChanger>(ghost, name);
        TriggerBehaviour entry;
        entry.trigger = trigger;
        changer->triggersList = {entry};
        return changer;
    };
    auto* onDeath = changerOn("OnDeath", ETRIGGER::DEAD);
    auto* onGrab = changerOn("OnGrab", ETRIGGER::ENEMY_GRABBED);
    auto* onNear = changerOn("OnNear", ETRIGGER::PLAYERS_NEAR);
    auto* action = AddNode<EnemyBehaviourCustomAction>(ghost, "Action");
    TriggerCustomAction actionEntry;
    // Health is not one of the triggers that keep a node alive, so this action stands for those
    // that stop.
    actionEntry.trigger = ETRIGGER::HEALTH_REMAINING;
    action->triggersList = {actionEntry};
    ghost->runDeadBehavioursOnKill = true;
    Activate(ghost);
    // Enabled by hand after activation, so that all four are surely running when the ghost dies
    // and a stopped node can only be due to the death.
    for (EnemyBehaviour* node : std::initializer_list<EnemyBehaviour*>{onDeath, onGrab, onNear, action})
        node->EnableBehaviour();
    probes[0]->EnableBehaviour();

    ghost->Kill();
    EXPECT_TRUE(onDeath->IsRunning) << "it reacts to the death itself";
    EXPECT_TRUE(onGrab->IsRunning) << "a grab or release may still come";
    EXPECT_FALSE(onNear->IsRunning);
    EXPECT_FALSE(action->IsRunning);
    EXPECT_FALSE(probes[0]->IsRunning) << "ordinary nodes stop";
    // A node that is kept also leaves a log line with its name and the trigger that saved it.
    EXPECT_TRUE(log.Contains("* Ignoring disable of: 'OnDeath' behaviour. Type: DEAD"));
}

} // namespace
} // namespace nauro::test
