#pragma once
// Shared pieces of the services tests: a fresh device state per test, a registry built from plug-in objects
// (inactive until wired, as content stores on-demand plug-ins), and frames stepped until a loopback server
// has answered.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/analytics/Analytics.h"
#include "device/analytics/AnalyticsSink.h"
#include "device/android/Android.h"
#include "device/android/JavaBridge.h"
#include "device/clock/Clock.h"
#include "device/notifications/LocalNotifications.h"
#include "device/notifications/TavloNotifications.h"
#include "device/reachability/Reachability.h"
#include "device/settings/Settings.h"
#include "game/services/PluginsController.h"
#include "support/EngineTest.h"

namespace services_test {

class ServicesTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Analytics::Reset();
        device::Settings::Reset();
        device::Reachability::SetOverride(device::NetworkReachability::ReachableViaLocalAreaNetwork);
        device::LocalNotifications::UseInMemory();
        device::TavloNotifications::Reset();
        device::Android::Reset();
        device::JavaVm::Reset();
    }
    void TearDown() override {
        for (const std::string& name : _env)
            unsetenv(name.c_str());
        device::Settings::Reset();
        device::Reachability::SetOverride(std::nullopt);
        device::Analytics::Reset();
        device::Clock::UseSystemClock();
        EngineTest::TearDown();
    }

    // A setting for this test only, through the environment as the phone build's settings would be.
    void SetSetting(const std::string& name, const std::string& value) {
        const std::string env = device::Settings::EnvironmentName(name);
        setenv(env.c_str(), value.c_str(), 1);
        _env.push_back(env);
    }

    // An inactive object holding one plug-in of type T.
    template <class T>
    T& MakePlugin(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return *go->AddComponent<T>();
    }

    PluginsController& MakeRegistry(std::vector<BasePlugin*> essential, std::vector<BasePlugin*> onDemand) {
        GameObject* go = GameObject::Create("PluginsController");
        go->SetActive(false);
        auto* registry = go->AddComponent<PluginsController>();
        for (BasePlugin* p : essential)
            registry->essentialPlugins.emplace_back(p);
        for (BasePlugin* p : onDemand)
            registry->onDemandPlugins.emplace_back(p);
        go->SetActive(true);
        return *registry;
    }

    // Steps frames, waiting a millisecond between them for a loopback server, until done() or the frame cap.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 5000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Log lines holding text.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const auto& e : log.Entries())
            if (e.message.find(text) != std::string::npos) ++n;
        return n;
    }
    // Whether any log line holds text (for secrets that must never show).
    bool LogHolds(const std::string& text) const { return LogCount(text) > 0; }

    static std::vector<device::AnalyticsRecord> RecordsOf(const std::string& kind) {
        std::vector<device::AnalyticsRecord> out;
        for (auto& r : device::AnalyticsSink::Records())
            if (r.kind == kind) out.push_back(r);
        return out;
    }

private:
    std::vector<std::string> _env;
};

} // namespace services_test
