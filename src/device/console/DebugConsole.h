#pragma once
// The debug console's options: containers of number options (range, optional step), toggles, texts and actions
// grouped in categories. An option without a setter is read only. The program prints them and sets them from
// the command line.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace device {

enum class OptionKind { Number, Toggle, Action, Text };

struct DebugOption {
    OptionKind kind = OptionKind::Action;
    std::string category;
    std::string name;
    // Number
    std::function<double()> getNumber;
    std::function<void(double)> setNumber;
    double min = 0.0;
    double max = 0.0;
    std::optional<double> step;
    bool integer = false;
    // Toggle
    std::function<bool()> getToggle;
    std::function<void(bool)> setToggle;
    // Action
    std::function<void()> run;
    // Text
    std::function<std::string()> getText;
    std::function<void(const std::string&)> setText;
};

class OptionsContainer {
public:
    void AddNumber(const std::string& category, const std::string& name, std::function<double()> get,
                   std::function<void(double)> set, double min, double max, std::optional<double> step = {},
                   bool integer = false);
    void AddToggle(const std::string& category, const std::string& name, std::function<bool()> get,
                   std::function<void(bool)> set);
    void AddAction(const std::string& category, const std::string& name, std::function<void()> run);
    void AddText(const std::string& category, const std::string& name, std::function<std::string()> get,
                 std::function<void(const std::string&)> set);
    const std::vector<DebugOption>& Options() const { return _options; }

private:
    // A new option of the kind, at the end of the list, for the caller to fill in.
    DebugOption& Push(OptionKind kind, const std::string& category, const std::string& name);

    std::vector<DebugOption> _options;
};

class DebugConsole {
public:
    // The console does not keep a container alive: one whose owner let go of it drops out by itself.
    static void AddOptionContainer(const std::shared_ptr<OptionsContainer>& container);
    static void RemoveOptionContainer(const std::shared_ptr<OptionsContainer>& container);
    static void Clear();

    // Every option with its current value, by category in the order first added.
    static std::string Print();
    // "Category/Name=value" or "Name=value" (when the name is unique); an action is "Name" alone.
    // Numbers outside their range are clamped, with a warning. Returns an error text, or "" when applied.
    static std::string Apply(const std::string& assignment);
};

} // namespace device
