/*
 * Turns analytics, crash-report and dependency-check calls into records for AnalyticsSink. Events
 * and crash lines are written on the calling thread before the call returns, while a dependency
 * check is posted to the SDK worker and answers through an SdkTask. The status it reports sits in
 * one mutex-guarded state that SetDependencyStatus fills. Main-thread continuations of a check
 * wait until Update or Reset runs them.
 */
#include "device/analytics/Analytics.h"

#include "device/analytics/AnalyticsSink.h"

#include <mutex>

namespace device {
namespace {

using Json = nlohmann::ordered_json;

struct SdkState {
    std::mutex mutex;
    DependencyStatus status = DependencyStatus::Available;
    DependencyStatus afterFix = DependencyStatus::Available;
};

SdkState& State() {
    static SdkState state;
    return state;
}

// The job holds a copy of the task that shares its state with the one returned, so completing the
// copy on the worker reaches the caller.
SdkTask<DependencyStatus> Check(bool fix) {
    SdkTask<DependencyStatus> task;
    SdkThread::Post([task, fix] {
        DependencyStatus result;
        {
            SdkState& s = State();
            std::lock_guard lock(s.mutex);
            // A fix lasts: with status UnavailableUpdating and afterFix Available, a fixing check
            // stores and reports Available, and later plain checks report it too.
            if (fix && s.status != DependencyStatus::Available) s.status = s.afterFix;
            result = s.status;
        }
        // Written before the task completes, so the check's record precedes whatever its
        // continuations log.
        AnalyticsSink::Write("dependency_check", DependencyStatusName(result), Json{{"fix", fix}});
        task.Complete(result);
    });
    return task;
}

void Event(const std::string& name, Json params) { AnalyticsSink::Write("event", name, std::move(params)); }

} // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators.
    return "UnavailableOther";
}

SdkTask<DependencyStatus> Analytics::CheckDependenciesAsync() { return Check(false); }
SdkTask<DependencyStatus> Analytics::CheckAndFixDependenciesAsync() { return Check(true); }

void Analytics::SetDependencyStatus(DependencyStatus status, DependencyStatus afterFix) {
    SdkState& s = State();
    std::lock_guard lock(s.mutex);
    s.status = status;
    s.afterFix = afterFix;
}

// The explicit empty object puts {} in the record's data, where a default Json would put null.
void Analytics::LogEvent(const std::string& name) { Event(name, Json::object()); }
void Analytics::LogEvent(const std::string& name, const std::string& parameter, int value) {
    Event(name, Json{{parameter, value}});
}
void Analytics::LogEvent(const std::string& name, const std::string& parameter, std::int64_t value) {
    Event(name, Json{{parameter, value}});
}
void Analytics::LogEvent(const std::string& name, const std::string& parameter, double value) {
    Event(name, Json{{parameter, value}});
}
void Analytics::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    Event(name, Json{{parameter, value}});
}
// The value must not be null, since a std::string is built from it.
void Analytics::LogEvent(const std::string& name, const std::string& parameter, const char* value) {
    Event(name, Json{{parameter, std::string(value)}});
}

int Analytics::Update() { return SdkThread::RunMainThreadCallbacks(); }

void Analytics::Reset() {
    // Draining first lets posted checks write their records and queue their callbacks. The
    // callbacks then run before the sink is emptied, so what they log directly is cleared too.
    SdkThread::Drain();
    SdkThread::RunMainThreadCallbacks();
    SetDependencyStatus(DependencyStatus::Available);
    AnalyticsSink::Reset();
}

void CrashReports::Log(const std::string& message) {
    AnalyticsSink::Write("crash_log", "", Json{{"message", message}});
}

void CrashReports::RecordException(const std::string& type, const std::string& message, const std::string& stackTrace) {
    AnalyticsSink::Write("exception", type, Json{{"message", message}, {"stackTrace", stackTrace}});
}

AnalyticsResult EngineAnalytics::CustomEvent(const std::string& name,
                                             const std::map<std::string, AnalyticsValue>& parameters) {
    if (name.empty()) return AnalyticsResult::InvalidData;
    Json data = Json::object();
    // Each value keeps its own type, so a bool stays a JSON bool, and the map hands over the keys
    // in sorted order.
    for (const auto& [key, value] : parameters)
        std::visit([&, &key = key](const auto& v) { data[key] = v; }, value);
    AnalyticsSink::Write("custom_event", name, std::move(data));
    return AnalyticsResult::Ok;
}

} // namespace device
