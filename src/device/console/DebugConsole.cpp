/*
 * Keeps a process-wide list of option containers and offers two ways in: Print writes every option
 * as text, and Apply finds one option by name, checks the value and calls its setter. Values are
 * not stored here; they are read and written through the callbacks each option carries. The list
 * holds weak pointers, and both entry points first turn it into a snapshot of owning pointers.
 * Callbacks then run without the list's lock, on containers that cannot vanish midway.
 */
#include "device/console/DebugConsole.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace device {
namespace {

struct ConsoleState {
    // Guards the list of containers only, not the options inside them.
    std::mutex mutex;
    std::vector<std::weak_ptr<OptionsContainer>> containers;
};

ConsoleState& State() {
    static ConsoleState state;
    return state;
}

// Drops expired entries, then returns owning pointers to the rest. The lock is released on return,
// so a callback run by Print or Apply may itself add or remove containers without a deadlock.
std::vector<std::shared_ptr<OptionsContainer>> Live() {
    ConsoleState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.containers, [](const auto& weak) { return weak.expired(); });
    std::vector<std::shared_ptr<OptionsContainer>> live;
    // The last owner may let go on another thread after the cleanup above, so each lock is still
    // checked.
    for (const auto& weak : s.containers)
        if (auto c = weak.lock()) live.push_back(std::move(c));
    return live;
}

// Integers are rounded to the nearest whole number. Others use the stream's default of six
// significant digits, so 0.1234567 prints as 0.123457.
std::string Number(double value, bool integer) {
    if (integer) return std::to_string(static_cast<long long>(std::llround(value)));
    std::ostringstream out;
    out << value;
    return out.str();
}

// Ignores case but does not trim: "ON" is true, while " on" gives no value.
std::optional<bool> ParseToggle(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true" || text == "1" || text == "on" || text == "yes") return true;
    if (text == "false" || text == "0" || text == "off" || text == "no") return false;
    return std::nullopt;
}

} // namespace

// The returned reference is good only until the next Push, since growing the vector can move its
// elements. Callers fill it in at once.
DebugOption& OptionsContainer::Push(OptionKind kind, const std::string& category, const std::string& name) {
    DebugOption& o = _options.emplace_back();
    o.kind = kind;
    o.category = category;
    o.name = name;
    return o;
}

void OptionsContainer::AddNumber(const std::string& category, const std::string& name, std::function<double()> get,
                                 std::function<void(double)> set, double min, double max, std::optional<double> step,
                                 bool integer) {
    DebugOption& o = Push(OptionKind::Number, category, name);
    o.getNumber = std::move(get);
    o.setNumber = std::move(set);
    // Bounds given in the wrong order are swapped, so 10 and 0 become 0..10. Apply relies on this,
    // because std::clamp requires the lower bound not to exceed the upper.
    o.min = std::min(min, max);
    o.max = std::max(min, max);
    // Print shows the step; Apply does not round to it.
    o.step = step;
    o.integer = integer;
}

void OptionsContainer::AddToggle(const std::string& category, const std::string& name, std::function<bool()> get,
                                 std::function<void(bool)> set) {
    DebugOption& o = Push(OptionKind::Toggle, category, name);
    o.getToggle = std::move(get);
    o.setToggle = std::move(set);
}

void OptionsContainer::AddAction(const std::string& category, const std::string& name, std::function<void()> run) {
    Push(OptionKind::Action, category, name).run = std::move(run);
}

void OptionsContainer::AddText(const std::string& category, const std::string& name, std::function<std::string()> get,
                               std::function<void(const std::string&)> set) {
    DebugOption& o = Push(OptionKind::Text, category, name);
    o.getText = std::move(get);
    o.setText = std::move(set);
}

void DebugConsole::AddOptionContainer(const std::shared_ptr<OptionsContainer>& container) {
    ConsoleState& s = State();
    std::lock_guard lock(s.mutex);
    // Duplicates are not filtered. A container added twice is printed twice, and a name in it then
    // matches twice in Apply, which refuses ambiguous names.
    s.containers.push_back(container);
}

void DebugConsole::RemoveOptionContainer(const std::shared_ptr<OptionsContainer>& container) {
    ConsoleState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.containers, [&](const auto& weak) { return weak.expired() || weak.lock() == container; });
}

void DebugConsole::Clear() {
    ConsoleState& s = State();
    std::lock_guard lock(s.mutex);
    s.containers.clear();
}

// Collects the category names first, then walks all containers once per category, so options of
// the same category from different containers come under one heading. Number, toggle and text
// options need a getter here, as calling an empty std::function throws. An integer option might
// read "  Speed = 5 (0..10, step 1)".
std::string DebugConsole::Print() {
    const auto containers = Live();
    std::vector<std::string> categories;
    for (const auto& c : containers)
        for (const auto& o : c->Options())
            if (std::find(categories.begin(), categories.end(), o.category) == categories.end())
                categories.push_back(o.category);
    std::string out;
    for (const auto& category : categories) {
        out += "[" + category + "]\n";
        for (const auto& c : containers) {
            for (const auto& o : c->Options()) {
                if (o.category != category) continue;
                out += "  " + o.name;
                switch (o.kind) {
                    case OptionKind::Number:
                        out += " = " + Number(o.getNumber(), o.integer) + " (" + Number(o.min, o.integer) + ".." +
                               Number(o.max, o.integer) + (o.step ? ", step " + Number(*o.step, o.integer) : "") + ")";
                        break;
                    case OptionKind::Toggle:
                        out += std::string(" = ") + (o.getToggle() ? "on" : "off");
                        break;
                    case OptionKind::Action:
                        out += " (action)";
                        break;
                    case OptionKind::Text:
                        out += " = \"" + o.getText() + "\"";
                        break;
                }
                const bool readOnly = (o.kind == OptionKind::Number && !o.setNumber) ||
                                      (o.kind == OptionKind::Toggle && !o.setToggle) ||
                                      (o.kind == OptionKind::Text && !o.setText);
                if (readOnly) out += " (read only)";
                out += "\n";
            }
        }
    }
    return out;
}

// Splits the text into target and value, finds exactly one matching option, then handles the value
// by the option's kind. Each refusal returns before a setter or action is called.
std::string DebugConsole::Apply(const std::string& assignment) {
    // The first "=" splits, so a text value may itself contain more of them. Without one, the
    // whole string is the target and the value stays unset, which differs from an empty value.
    const auto equals = assignment.find('=');
    const std::string target = assignment.substr(0, equals);
    const std::optional<std::string> value =
        equals == std::string::npos ? std::nullopt : std::optional(assignment.substr(equals + 1));
    // The first slash ends the category: "A/B/C=1" means category A, name "B/C", value "1".
    const auto slash = target.find('/');
    const std::string category = slash == std::string::npos ? "" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    // This snapshot must outlive the matches, which point into the containers' own option lists.
    const auto containers = Live();
    std::vector<const DebugOption*> matches;
    for (const auto& c : containers)
        for (const auto& o : c->Options())
            if (o.name == name && (slash == std::string::npos || o.category == category)) matches.push_back(&o);
    if (matches.empty()) return "no debug option \"" + target + "\"";
    if (matches.size() > 1) return "debug option \"" + name + "\" is in several categories; write Category/" + name;
    const DebugOption& o = *matches.front();

    switch (o.kind) {
        case OptionKind::Action:
            // "Name=" is accepted like "Name" alone, since an empty value carries nothing.
            if (value && !value->empty()) return "debug action \"" + name + "\" takes no value";
            o.run();
            return {};
        case OptionKind::Text:
            if (!o.setText) return "debug option \"" + name + "\" is read only";
            // Only a missing "=" is refused; "Name=" sets the text to empty.
            if (!value) return "debug option \"" + name + "\" needs a text";
            o.setText(*value);
            return {};
        case OptionKind::Toggle: {
            if (!o.setToggle) return "debug option \"" + name + "\" is read only";
            const auto on = value ? ParseToggle(*value) : std::nullopt;
            if (!on) return "debug option \"" + name + "\" needs on or off";
            o.setToggle(*on);
            return {};
        }
        case OptionKind::Number: {
            if (!o.setNumber) return "debug option \"" + name + "\" is read only";
            if (!value || value->empty()) return "debug option \"" + name + "\" needs a number";
            char* end = nullptr;
            const double parsed = std::strtod(value->c_str(), &end);
            // The parse must use up the whole string, so "12abc" fails at the "a". strtod also
            // accepts "inf" and "nan" and overflows to infinity on "1e999"; the finite check
            // rejects these.
            if (*end != '\0' || !std::isfinite(parsed)) return "\"" + *value + "\" is not a number";
            // Tested before clamping, so 3.5 is refused even when it lies outside the range, while
            // "3.0" passes.
            if (o.integer && parsed != std::floor(parsed)) return "debug option \"" + name + "\" needs a whole number";
            // With a range of 0..100, 150 becomes 100 and is still applied, after the warning.
            const double clamped = std::clamp(parsed, o.min, o.max);
            if (clamped != parsed)
                engine::Debug::LogWarning("Debug console: " + name + " = " + *value + " is outside " +
                                          Number(o.min, o.integer) + ".." + Number(o.max, o.integer) + "; using " +
                                          Number(clamped, o.integer) + ".");
            o.setNumber(clamped);
            return {};
        }
    }
    return {};
}

} // namespace device
