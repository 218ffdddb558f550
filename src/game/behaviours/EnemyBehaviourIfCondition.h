#pragma once
// The variable nodes of the behaviour graph, all one-shot (they act within EnableBehaviour and end switched off):
// branching on an enemy custom variable, firing a named custom trigger, setting a custom variable, and an
// arithmetic operation on one.
#include <optional>
#include <string>
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"
#include "game/enemies/Enemy.h"

// The text and number forms of custom variables, as the variable nodes read them.
namespace CustomVarText {
// "True"/"False" for a bool, the usual text for a number, the text itself for a string.
std::string ToText(const CustomVar& value);
// A number written with a point as decimal separator (surrounding blanks allowed), or none.
std::optional<float> ParseNumber(const std::string& text);
std::optional<int> ParseInt(const std::string& text);
// "True" or "False" in any letter case, or none.
std::optional<bool> ParseBool(const std::string& text);
// The variable as a number: numbers as they are, texts parsed, bools none.
std::optional<float> AsNumber(const CustomVar& value);
} // namespace CustomVarText

// A variable node's hold on one custom variable of its enemy: looked up by name once, and again only when the
// name changes or the enemy's variables change their names, since nodes run every frame.
class CustomVarSlot {
public:
    // The enemy's variable of that name, or null (warning as FindCustomVar does when asked).
    CustomVar* Find(Enemy& enemy, const std::string& name, bool warnIfMissing);

private:
    std::string _name;
    uint64_t _layout = 0;
    CustomVar* _var = nullptr;
};

// A content text parsed once and again only when the text changes.
template <class N>
class ParsedText {
public:
    const std::optional<N>& Get(const std::string& text, std::optional<N> (*parse)(const std::string&)) {
        if (!_parsed || text != _text) {
            _text = text;
            _value = parse(text);
            _parsed = true;
        }
        return _value;
    }

private:
    std::string _text;
    std::optional<N> _value;
    bool _parsed = false;
};

class EnemyBehaviourIfCondition : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourIfCondition, EnemyBehaviour)
public:
    enum class CompareType { EQUALS = 0, GREATER_THAN = 1, LESS_THAN = 2, GREATER_EQUAL_THAN = 3, LESS_EQUAL_THAN = 4 };
    enum class ConditionType { THEN = 0, ELSE = 1 };

    struct IfConditionContainer {
        std::string varName;
        std::string value;
        CompareType compareType = CompareType::EQUALS;
        static void Describe(TypeBuilder<IfConditionContainer>& t);
    };
    struct ConditionBehaviour {
        Ref<EnemyBehaviour> behaviour;
        // True: enable the node; false: disable it.
        bool enabled = false;
        ConditionType conditionType = ConditionType::THEN; // carried, not read
        static void Describe(TypeBuilder<ConditionBehaviour>& t);
    };

    IfConditionContainer ifConditionContainer;
    std::vector<ConditionBehaviour> thenList;
    std::vector<ConditionBehaviour> elseList;

    static void Describe(TypeBuilder<EnemyBehaviourIfCondition>& t);

    void BehaviourUpdate() override {}
    void EnableBehaviour() override;
    // Whether the condition holds for that value of the variable.
    bool Holds(const CustomVar& variable) const;

private:
    static void Run(const std::vector<ConditionBehaviour>& list);

    CustomVarSlot _variable;
    mutable ParsedText<float> _compareNumber;
};

class EnemyBehaviourCustomTrigger : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourCustomTrigger, EnemyBehaviour)
public:
    struct CustomTrigger {
        std::string triggerName;
        static void Describe(TypeBuilder<CustomTrigger>& t) { t.Field("triggerName", &CustomTrigger::triggerName); }
    };

    CustomTrigger customTrigger;
    CustomTrigger newCustomTrigger; // not read

    static void Describe(TypeBuilder<EnemyBehaviourCustomTrigger>& t);

    void BehaviourUpdate() override {}
    // Fires the named trigger for every triggerable node of every enemy; an empty name does nothing at all.
    void EnableBehaviour() override;
};

class EnemyBehaviourCustomValue : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourCustomValue, EnemyBehaviour)
public:
    enum class E_VARTYPE { STRING = 0, INT = 1, FLOAT = 2, BOOL = 3 };

    struct CustomValue {
        std::string varName;
        std::string value;
        E_VARTYPE varType = E_VARTYPE::STRING;
        static void Describe(TypeBuilder<CustomValue>& t);
    };

    CustomValue customValue;
    CustomValue newCustomValue; // not read

    static void Describe(TypeBuilder<EnemyBehaviourCustomValue>& t);

    void BehaviourUpdate() override {}
    void EnableBehaviour() override;

private:
    CustomVarSlot _variable;
    ParsedText<int> _int;
    ParsedText<float> _float;
    ParsedText<bool> _bool;
};

class EnemyBehaviourOperation : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourOperation, EnemyBehaviour)
public:
    enum class EOPERATION_TYPE { ADD = 0, SUB = 1, MUL = 2, DIV = 3 };

    struct OperationContainer {
        std::string varName;
        EOPERATION_TYPE operationType = EOPERATION_TYPE::ADD;
        // The operand; with useOtherVar, the other variable's number is stored here (and stays for later runs).
        float value = 0.0f;
        bool useOtherVar = false;
        std::string otherVarName;
        static void Describe(TypeBuilder<OperationContainer>& t);
    };

    OperationContainer operationContainer;

    static void Describe(TypeBuilder<EnemyBehaviourOperation>& t);

    void EnableBehaviour() override;

private:
    CustomVarSlot _variable;
    CustomVarSlot _otherVariable;
};
