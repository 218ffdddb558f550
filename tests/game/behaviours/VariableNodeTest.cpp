// The variable nodes: the if-condition over custom variables, the custom trigger, the custom value and the
// operation, each one-shot.
#include "BehaviourTestSupport.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/behaviours/EnemyBehaviourIfCondition.h"

namespace nauro::test {
namespace {

using Compare = EnemyBehaviourIfCondition::CompareType;
using VarType = EnemyBehaviourCustomValue::E_VARTYPE;
using Op = EnemyBehaviourOperation::EOPERATION_TYPE;

class VariableNodeTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        ghost = MakeGhost();
        then = AddNode<ProbeNode>(ghost, "Then", false);
        otherwise = AddNode<ProbeNode>(ghost, "Else", false);
        condition = AddNode<EnemyBehaviourIfCondition>(ghost, "If", false);
        condition->thenList = {{Ref<EnemyBehaviour>(then), true, {}}};
        condition->elseList = {{Ref<EnemyBehaviour>(otherwise), true, {}}, {{}, true, {}}};
        value = AddNode<EnemyBehaviourCustomValue>(ghost, "Value", false);
        operation = AddNode<EnemyBehaviourOperation>(ghost, "Operation", false);
        trigger = AddNode<EnemyBehaviourCustomTrigger>(ghost, "Trigger", false);
        Activate(ghost);
    }

    // "then", "else" or "" after one run of the condition.
    std::string Branch() {
        then->IsRunning = otherwise->IsRunning = false;
        condition->EnableBehaviour();
        EXPECT_FALSE(condition->IsRunning);
        if (then->IsRunning) return "then";
        if (otherwise->IsRunning) return "else";
        return "";
    }

    Enemy* ghost = nullptr;
    ProbeNode* then = nullptr;
    ProbeNode* otherwise = nullptr;
    EnemyBehaviourIfCondition* condition = nullptr;
    EnemyBehaviourCustomValue* value = nullptr;
    EnemyBehaviourOperation* operation = nullptr;
    EnemyBehaviourCustomTrigger* trigger = nullptr;
};

TEST_F(VariableNodeTest, IfConditionTable) {
    struct Row {
        CustomVar variable;
        std::string value;
        Compare compare;
        const char* branch;
    };
    const Row rows[] = {
        {3, "3", Compare::EQUALS, "then"},
        {3, "3.0", Compare::EQUALS, "then"},
        {3, "2.5", Compare::GREATER_THAN, "then"},
        {3, "3", Compare::GREATER_THAN, "else"},
        {2.5f, "3", Compare::LESS_THAN, "then"},
        {3, "3", Compare::GREATER_EQUAL_THAN, "then"},
        {4, "3", Compare::LESS_EQUAL_THAN, "else"},
        {4, "3", static_cast<Compare>(9), "else"},
        {true, "True", Compare::EQUALS, "then"},
        {true, "true", Compare::EQUALS, "else"}, // bool text is "True"
        {std::string("Angry"), "Angry", Compare::GREATER_THAN, "then"},
        {std::string("Angry"), "angry", Compare::EQUALS, "else"},
        {3, "three", Compare::EQUALS, "else"}, // not a number: reported, does not hold
    };
    for (const Row& r : rows) {
        ghost->SetCustomVar("mood", r.variable);
        condition->ifConditionContainer = {"mood", r.value, r.compare};
        EXPECT_EQ(Branch(), r.branch) << r.value;
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the compare value 'three' is not a number"));

    condition->ifConditionContainer.varName = "missing";
    EXPECT_EQ(Branch(), "else");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "missing doesn't exist in Custom Vars!"));
}

TEST_F(VariableNodeTest, CustomValueTable) {
    struct Row {
        VarType type;
        std::string text;
        std::optional<CustomVar> stored;
    };
    const Row rows[] = {
        {VarType::STRING, "hello", CustomVar(std::string("hello"))},
        {VarType::INT, "42", CustomVar(42)},
        {VarType::FLOAT, "2.5", CustomVar(2.5f)},
        {VarType::BOOL, "tRuE", CustomVar(true)},
        {VarType::BOOL, "False", CustomVar(false)},
        {VarType::BOOL, "yes", std::nullopt},
        {VarType::INT, "4x", std::nullopt},
        {VarType::FLOAT, "", std::nullopt},
    };
    for (const Row& r : rows) {
        ghost->SetCustomVar("v", std::string("before"));
        value->customValue = {"v", r.text, r.type};
        value->IsRunning = true;
        value->EnableBehaviour();
        EXPECT_FALSE(value->IsRunning);
        EXPECT_EQ(*ghost->GetCustomVar("v"), r.stored.value_or(CustomVar(std::string("before")))) << r.text;
    }
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "v on behaviour Value is not correctly formatted for the value yes"));
}

TEST_F(VariableNodeTest, OperationTable) {
    struct Row {
        CustomVar start;
        Op op;
        float operand;
        CustomVar result;
    };
    const Row rows[] = {
        {10, Op::ADD, 2.0f, CustomVar(12.0f)},
        {10, Op::SUB, 2.0f, CustomVar(8.0f)},
        {10, Op::MUL, 2.0f, CustomVar(20.0f)},
        {10, Op::DIV, 4.0f, CustomVar(2.5f)},
        {std::string("3"), Op::ADD, 1.0f, CustomVar(4.0f)},
    };
    for (const Row& r : rows) {
        ghost->SetCustomVar("n", r.start);
        operation->operationContainer = {"n", r.op, r.operand, false, ""};
        operation->IsRunning = true;
        operation->EnableBehaviour();
        EXPECT_FALSE(operation->IsRunning);
        EXPECT_EQ(*ghost->GetCustomVar("n"), r.result);
    }

    // A variable that is not a number: nothing changes, and the node stays as it was.
    ghost->SetCustomVar("n", true);
    operation->IsRunning = true;
    operation->EnableBehaviour();
    EXPECT_TRUE(operation->IsRunning);
    EXPECT_EQ(*ghost->GetCustomVar("n"), CustomVar(true));

    // A missing variable: nothing but switching off.
    operation->operationContainer.varName = "none";
    operation->EnableBehaviour();
    EXPECT_FALSE(operation->IsRunning);
}

TEST_F(VariableNodeTest, OperationWithOtherVariableKeepsItsNumber) {
    ghost->SetCustomVar("n", 1);
    ghost->SetCustomVar("step", 5);
    operation->operationContainer = {"n", Op::ADD, 2.0f, true, "step"};
    operation->EnableBehaviour();
    EXPECT_EQ(*ghost->GetCustomVar("n"), CustomVar(6.0f));
    EXPECT_EQ(operation->operationContainer.value, 5.0f);

    // A non-numeric other variable: a warning, and the operand stored last time.
    ghost->SetCustomVar("step", std::string("lots"));
    operation->EnableBehaviour();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "step is not float or int on EnemyBehaviourOperation Operation"));
    EXPECT_EQ(*ghost->GetCustomVar("n"), CustomVar(11.0f));
}

// The nodes keep their variable between runs; they must still read and write the variables as they are now.
TEST_F(VariableNodeTest, NodesFollowReplacedVariablesAndEditedFields) {
    ghost->SetCustomVar("n", 1);
    operation->operationContainer = {"n", Op::ADD, 1.0f, false, ""};
    operation->EnableBehaviour();
    EXPECT_EQ(*ghost->GetCustomVar("n"), CustomVar(2.0f));

    // The whole set replaced: the new variable is read and written, not the old one.
    ghost->CustomVars({{"n", CustomVar(10)}, {"m", CustomVar(0)}});
    operation->EnableBehaviour();
    EXPECT_EQ(*ghost->GetCustomVar("n"), CustomVar(11.0f));
    // Another name in the same field.
    operation->operationContainer.varName = "m";
    operation->EnableBehaviour();
    EXPECT_EQ(*ghost->GetCustomVar("m"), CustomVar(1.0f));
    EXPECT_EQ(*ghost->GetCustomVar("n"), CustomVar(11.0f));

    // The compare text edited in place, and a name missing at first and set later.
    condition->ifConditionContainer = {"m", "1", Compare::EQUALS};
    EXPECT_EQ(Branch(), "then");
    condition->ifConditionContainer.value = "2";
    EXPECT_EQ(Branch(), "else");
    condition->ifConditionContainer = {"late", "5", Compare::EQUALS};
    EXPECT_EQ(Branch(), "else");
    ghost->SetCustomVar("late", 5);
    EXPECT_EQ(Branch(), "then");

    // The value node after the set is emptied, then with its text edited.
    ghost->CustomVars({});
    value->customValue = {"m", "7", VarType::INT};
    value->EnableBehaviour();
    EXPECT_EQ(*ghost->GetCustomVar("m"), CustomVar(7));
    value->customValue.value = "8";
    value->EnableBehaviour();
    EXPECT_EQ(*ghost->GetCustomVar("m"), CustomVar(8));
}

TEST_F(VariableNodeTest, CustomTriggerFiresForEveryTriggerableNode) {
    auto* other = MakeGhost("Other");
    auto* listener = AddNode<EnemyBehaviourChanger>(other, "Listener");
    Activate(other);
    trigger->customTrigger.triggerName = "Roar";
    trigger->IsRunning = true;
    trigger->EnableBehaviour();
    EXPECT_FALSE(trigger->IsRunning);
    EXPECT_EQ(listener->PendingCustomTriggers("Roar"), 1);

    // An empty name: nothing fires and the node is not switched off.
    trigger->customTrigger.triggerName.clear();
    trigger->IsRunning = true;
    trigger->EnableBehaviour();
    EXPECT_TRUE(trigger->IsRunning);
    EXPECT_EQ(listener->PendingCustomTriggers("Roar"), 1);
}

} // namespace
} // namespace nauro::test
