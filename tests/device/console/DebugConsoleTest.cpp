/*
 * Checks that debug options registered in a container can be listed and changed by text
 * assignments. The fixture's options read and write its own fields through callbacks, so a test
 * applies a string and then looks at the field. Apply answers with an empty string on success and
 * an error message otherwise. The console is static and does not keep containers alive, so the
 * fixture owns its container and clears the console before and after each test.
 */
#include "device/console/DebugConsole.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

namespace {

using device::DebugConsole;
using device::OptionsContainer;

class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugConsole::Clear();
        _options = std::make_shared<OptionsContainer>();
        // The trailing arguments are minimum, maximum, step and whole numbers only. Speed leaves
        // out the last two, so it prints no step and accepts 2.5, while Health refuses 1.5.
        _options->AddNumber(
            "Player", "Health", [this] { return _health; }, [this](double v) { _health = v; }, 0, 100, 5.0, true);
        _options->AddNumber(
            "Player", "Speed", [this] { return _speed; }, [this](double v) { _speed = v; }, 0.5, 3.0);
        _options->AddToggle(
            "Cheats", "God Mode", [this] { return _god; }, [this](bool on) { _god = on; });
        _options->AddAction("Cheats", "Skip Part", [this] { ++_skips; });
        DebugConsole::AddOptionContainer(_options);
    }
    // The callbacks capture this fixture, so the console must forget them before the fields they
    // use are destroyed.
    void TearDown() override { DebugConsole::Clear(); }

    // Holds the container for the whole test; as a local of SetUp it would be gone before the test
    // body ran.
    std::shared_ptr<OptionsContainer> _options;
    double _health = 50;
    double _speed = 1.25;
    bool _god = false;
    int _skips = 0;
};

TEST_F(DebugConsoleTest, PrintsCategoriesWithCurrentValues) {
    EXPECT_EQ(DebugConsole::Print(), "[Player]\n"
                                     "  Health = 50 (0..100, step 5)\n"
                                     "  Speed = 1.25 (0.5..3)\n"
                                     "[Cheats]\n"
                                     "  God Mode = off\n"
                                     "  Skip Part (action)\n");
}

TEST_F(DebugConsoleTest, AppliesAssignmentsFromTheCommandLine) {
    // The rows run in order on the same fields, and the checks after the loop depend on that.
    // Health stays 80 because the later bad assignments change nothing, and the action counts 2
    // because it ran with and without its category while "Skip Part=3" was refused.
    const std::tuple<const char*, const char*> cases[] = {
        {"Health=80", ""},
        {"Player/Speed=2.5", ""},
        {"God Mode=on", ""},
        {"Skip Part", ""},
        {"Cheats/Skip Part", ""},
        {"Nothing=1", "no debug option \"Nothing\""},
        {"Cheats/Health=1", "no debug option \"Cheats/Health\""},
        {"Health=abc", "\"abc\" is not a number"},
        {"Health=1.5", "debug option \"Health\" needs a whole number"},
        {"God Mode=maybe", "debug option \"God Mode\" needs on or off"},
        {"Skip Part=3", "debug action \"Skip Part\" takes no value"},
    };
    for (const auto& [assignment, error] : cases)
        EXPECT_EQ(DebugConsole::Apply(assignment), error) << assignment;
    EXPECT_EQ(_health, 80);
    EXPECT_EQ(_speed, 2.5);
    EXPECT_TRUE(_god);
    EXPECT_EQ(_skips, 2);
}

TEST_F(DebugConsoleTest, NumbersOutOfRangeAreClampedWithAWarning) {
    engine::LogCapture log;
    // Clamping counts as success, so the result is empty and the warning is the one sign that 500
    // became 100.
    EXPECT_EQ(DebugConsole::Apply("Health=500"), "");
    EXPECT_EQ(_health, 100);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Health = 500 is outside 0..100; using 100."));
}

TEST_F(DebugConsoleTest, AmbiguousNamesNeedTheirCategory) {
    auto other = std::make_shared<OptionsContainer>();
    bool audio = false;
    other->AddToggle(
        "Audio", "God Mode", [&] { return audio; }, [&](bool on) { audio = on; });
    DebugConsole::AddOptionContainer(other);
    // With the name in both Cheats and Audio, the short form must fail without choosing one; _god
    // still being false at the end shows that.
    EXPECT_NE(DebugConsole::Apply("God Mode=on").find("several categories"), std::string::npos);
    EXPECT_EQ(DebugConsole::Apply("Audio/God Mode=on"), "");
    EXPECT_TRUE(audio);
    EXPECT_FALSE(_god);
}

TEST_F(DebugConsoleTest, ContainersGoneOrRemovedDropOut) {
    {
        auto temporary = std::make_shared<OptionsContainer>();
        temporary->AddAction("Temp", "Boom", [] {});
        DebugConsole::AddOptionContainer(temporary);
        EXPECT_NE(DebugConsole::Print().find("[Temp]"), std::string::npos);
    }
    // The block held the last shared pointer, so the container dropped out without a call to
    // RemoveOptionContainer. The next step removes one that is still alive.
    EXPECT_EQ(DebugConsole::Print().find("[Temp]"), std::string::npos);
    DebugConsole::RemoveOptionContainer(_options);
    EXPECT_EQ(DebugConsole::Print(), "");
}

} // namespace
