#pragma once
// Stand-ins for the mobile analytics and crash-reporting SDK and for the engine's own analytics service.
// Everything they are given goes to the AnalyticsSink.
#include "device/analytics/SdkTask.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace device {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

// The mobile SDK: dependency check, then events with at most one parameter.
class Analytics {
public:
    // Both complete on the SDK's thread, never within the call.
    static SdkTask<DependencyStatus> CheckDependenciesAsync();
    static SdkTask<DependencyStatus> CheckAndFixDependenciesAsync();
    // Runner setting: what the check reports, and what a fix turns it into.
    static void SetDependencyStatus(DependencyStatus status, DependencyStatus afterFix = DependencyStatus::Available);

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter, int value);
    static void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value);
    static void LogEvent(const std::string& name, const std::string& parameter, double value);
    static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameter, const char* value);
    // The frame loop calls this once per frame: main-thread continuations run here.
    static int Update();
    static void Reset();
};

class CrashReports {
public:
    // A line attached to the next crash report.
    static void Log(const std::string& message);
    static void RecordException(const std::string& type, const std::string& message, const std::string& stackTrace);
};

enum class AnalyticsResult { Ok, InvalidData };

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;

// The engine's own analytics service.
class EngineAnalytics {
public:
    static AnalyticsResult CustomEvent(const std::string& name,
                                       const std::map<std::string, AnalyticsValue>& parameters = {});
};

} // namespace device
