/*
 * Provides graph nodes that act on an enemy's custom variables and triggers: one branches on a
 * comparison, one fires a named trigger, one writes a value and one does arithmetic. A variable
 * holds a string, bool, int or float, and the CustomVarText functions convert between these and
 * the text entered in the nodes. Nodes that touch variables reach them through a CustomVarSlot,
 * which remembers the last variable found. The work happens inside EnableBehaviour, which then
 * disables the node unless it returned early.
 */
#include "game/behaviours/EnemyBehaviourIfCondition.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace CustomVarText {

namespace {
// The result is a view into the caller's text and must not outlive it. The casts matter because
// std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Accepts the text only if all of it is one number that fits N: " +12 " gives 12, while "12x", an
// empty string, or "1.5" read as int give nothing.
template <class N>
std::optional<N> Parse(const std::string& text) {
    std::string_view s = Trim(text);
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
    // It also ignores the locale, so the decimal separator is always a point.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    N value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}
} // namespace

std::string ToText(const CustomVar& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    // Holds compares against these same two spellings, so they have to change together.
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    char buffer[32];
    // Without a precision, std::to_chars writes the shortest text that reads back as the same
    // float, such as "0.5".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::optional<float> ParseNumber(const std::string& text) { return Parse<float>(text); }

std::optional<int> ParseInt(const std::string& text) { return Parse<int>(text); }

// Ignores case and surrounding spaces, so " TRUE " is true; other words and digits such as "1"
// give no value.
std::optional<bool> ParseBool(const std::string& text) {
    std::string lower(Trim(text));
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// A string counts as a number when its whole text parses, so "3.5" gives 3.5; a bool never does.
// Ints beyond 16777216 may be rounded by the conversion to float.
std::optional<float> AsNumber(const CustomVar& value) {
    if (const auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    if (const auto* f = std::get_if<float>(&value)) return *f;
    if (const auto* s = std::get_if<std::string>(&value)) return ParseNumber(*s);
    return std::nullopt;
}

} // namespace CustomVarText

CustomVar* CustomVarSlot::Find(Enemy& enemy, const std::string& name, bool warnIfMissing) {
    // The remembered pointer is reused only while the enemy's variable layout and the name are
    // unchanged; otherwise it may no longer point at the right variable.
    if (_var && _layout == enemy.CustomVarsLayout() && name == _name) return _var;
    _var = enemy.FindCustomVar(name, warnIfMissing);
    // A missing name is looked up (and warned about) again on every run, as it may be set meanwhile.
    if (_var) {
        _name = name;
        _layout = enemy.CustomVarsLayout();
    }
    return _var;
}

// ---- if-condition ----

void EnemyBehaviourIfCondition::IfConditionContainer::Describe(TypeBuilder<IfConditionContainer>& t) {
    t.Field("varName", &IfConditionContainer::varName)
        .Field("value", &IfConditionContainer::value)
        .Field("compareType", &IfConditionContainer::compareType);
}

void EnemyBehaviourIfCondition::ConditionBehaviour::Describe(TypeBuilder<ConditionBehaviour>& t) {
    t.Field("behaviour", &ConditionBehaviour::behaviour)
        .Field("enabled", &ConditionBehaviour::enabled)
        .Field("conditionType", &ConditionBehaviour::conditionType);
}

void EnemyBehaviourIfCondition::Describe(TypeBuilder<EnemyBehaviourIfCondition>& t) {
    t.Field("ifConditionContainer", &EnemyBehaviourIfCondition::ifConditionContainer)
        .Field("thenList", &EnemyBehaviourIfCondition::thenList)
        .Field("elseList", &EnemyBehaviourIfCondition::elseList);
}

// The compare type counts only for numbers. Strings and bools are tested for equality with the
// exact text, so a true flag matches "True" but not "true".
bool EnemyBehaviourIfCondition::Holds(const CustomVar& variable) const {
    const IfConditionContainer& c = ifConditionContainer;
    if (const auto* text = std::get_if<std::string>(&variable)) return *text == c.value;
    if (const auto* flag = std::get_if<bool>(&variable)) return c.value == (*flag ? "True" : "False");
    // Numbers are compared as floats, so an int variable of 5 equals a compare value of "5.0".
    const float left = CustomVarText::AsNumber(variable).value_or(0.0f);
    const std::optional<float>& right = _compareNumber.Get(c.value, CustomVarText::ParseNumber);
    if (!right) {
        LogGraphError("the compare value '" + c.value + "' is not a number; the condition does not hold.");
        return false;
    }
    switch (c.compareType) {
        case CompareType::EQUALS:
            return left == *right;
        case CompareType::GREATER_THAN:
            return left > *right;
        case CompareType::LESS_THAN:
            return left < *right;
        case CompareType::GREATER_EQUAL_THAN:
            return left >= *right;
        case CompareType::LESS_EQUAL_THAN:
            return left <= *right;
    }
    // Reached only if compareType holds a value outside the listed ones; the condition then fails.
    return false;
}

// Goes through the list in order and skips empty references. An entry with enabled off actively
// disables its behaviour instead of leaving it alone.
void EnemyBehaviourIfCondition::Run(const std::vector<ConditionBehaviour>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        EnemyBehaviour* b = list[i].behaviour.Get();
        if (!b) continue;
        if (list[i].enabled)
            b->EnableBehaviour();
        else
            b->DisableBehaviour();
    }
}

void EnemyBehaviourIfCondition::EnableBehaviour() {
    Enemy* enemy = _enemy.Get();
    const CustomVar* variable = enemy ? _variable.Find(*enemy, ifConditionContainer.varName, true) : nullptr;
    // A missing enemy or variable counts as a failed condition, so the else list runs.
    Run(variable && Holds(*variable) ? thenList : elseList);
    DisableBehaviour();
}

// ---- custom trigger ----

void EnemyBehaviourCustomTrigger::Describe(TypeBuilder<EnemyBehaviourCustomTrigger>& t) {
    t.Field("customTrigger", &EnemyBehaviourCustomTrigger::customTrigger)
        .Field("newCustomTrigger", &EnemyBehaviourCustomTrigger::newCustomTrigger);
}

void EnemyBehaviourCustomTrigger::EnableBehaviour() {
    if (customTrigger.triggerName.empty()) return;
    // Without an enemy nothing is fired, but the node still ends.
    if (Enemy* enemy = _enemy.Get()) enemy->FireCustomTrigger(customTrigger.triggerName);
    DisableBehaviour();
}

// ---- custom value ----

void EnemyBehaviourCustomValue::CustomValue::Describe(TypeBuilder<CustomValue>& t) {
    t.Field("varName", &CustomValue::varName)
        .Field("value", &CustomValue::value)
        .Field("varType", &CustomValue::varType);
}

void EnemyBehaviourCustomValue::Describe(TypeBuilder<EnemyBehaviourCustomValue>& t) {
    t.Field("customValue", &EnemyBehaviourCustomValue::customValue)
        .Field("newCustomValue", &EnemyBehaviourCustomValue::newCustomValue);
}

// Converts the text according to varType and stores the result. Text that does not parse is logged
// and leaves the variable untouched, and the node ends either way.
void EnemyBehaviourCustomValue::EnableBehaviour() {
    const CustomValue& v = customValue;
    const auto formatError = [&] {
        Debug::LogError(v.varName + " on behaviour " + Name + " is not correctly formatted for the value " + v.value);
    };
    if (Enemy* enemy = _enemy.Get()) {
        // The name is added when missing; an existing variable is written in place.
        const auto set = [&](CustomVar value) {
            // No warning is asked for, because a missing name is a normal case here: it leads to
            // SetCustomVar below.
            if (CustomVar* var = _variable.Find(*enemy, v.varName, false))
                enemy->AssignCustomVar(*var, std::move(value));
            else
                enemy->SetCustomVar(v.varName, std::move(value));
        };
        switch (v.varType) {
            case E_VARTYPE::STRING:
                set(v.value);
                break;
            case E_VARTYPE::INT:
                // Parsing comes before the lookup, so bad text never creates a variable. "7.5" is
                // an error here but valid for FLOAT.
                if (const auto& n = _int.Get(v.value, CustomVarText::ParseInt))
                    set(*n);
                else
                    formatError();
                break;
            case E_VARTYPE::FLOAT:
                if (const auto& n = _float.Get(v.value, CustomVarText::ParseNumber))
                    set(*n);
                else
                    formatError();
                break;
            case E_VARTYPE::BOOL:
                if (const auto& b = _bool.Get(v.value, CustomVarText::ParseBool))
                    set(*b);
                else
                    formatError();
                break;
        }
    }
    DisableBehaviour();
}

// ---- operation ----

void EnemyBehaviourOperation::OperationContainer::Describe(TypeBuilder<OperationContainer>& t) {
    t.Field("varName", &OperationContainer::varName)
        .Field("operationType", &OperationContainer::operationType)
        .Field("value", &OperationContainer::value)
        .Field("useOtherVar", &OperationContainer::useOtherVar)
        .Field("otherVarName", &OperationContainer::otherVarName);
}

void EnemyBehaviourOperation::Describe(TypeBuilder<EnemyBehaviourOperation>& t) {
    t.Field("operationContainer", &EnemyBehaviourOperation::operationContainer);
}

// Reads the variable as a float, combines it with the operand and assigns the float result: an int
// 10 divided by 4 passes 2.5 to AssignCustomVar. A missing enemy or variable skips the arithmetic,
// yet the node still ends.
void EnemyBehaviourOperation::EnableBehaviour() {
    OperationContainer& op = operationContainer;
    Enemy* enemy = _enemy.Get();
    CustomVar* variable = enemy ? _variable.Find(*enemy, op.varName, true) : nullptr;
    if (variable) {
        const std::optional<float> number = CustomVarText::AsNumber(*variable);
        // A variable that is not a number leaves everything as it was, the node included.
        if (!number) return;
        // The other variable's number is copied into op.value, replacing the constant stored
        // there. If it cannot be read as a number, a warning is logged and the operation uses what
        // op.value already holds.
        if (op.useOtherVar) {
            const CustomVar* other = _otherVariable.Find(*enemy, op.otherVarName, true);
            const std::optional<float> operand = other ? CustomVarText::AsNumber(*other) : std::nullopt;
            if (operand)
                op.value = *operand;
            else
                Debug::LogWarning(op.otherVarName + " is not float or int on EnemyBehaviourOperation " + Name);
        }
        // Stays empty for an operation type outside the four cases, and the variable is then not
        // written.
        std::optional<float> result;
        switch (op.operationType) {
            case EOPERATION_TYPE::ADD:
                result = *number + op.value;
                break;
            case EOPERATION_TYPE::SUB:
                result = *number - op.value;
                break;
            case EOPERATION_TYPE::MUL:
                result = *number * op.value;
                break;
            case EOPERATION_TYPE::DIV:
                result = *number / op.value;
                break;
        }
        if (result) enemy->AssignCustomVar(*variable, *result);
    }
    DisableBehaviour();
}
