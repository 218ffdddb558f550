/*
 * Switches crash reporting on once the SDK's dependency check reports Available, then hands log
 * lines and exceptions to it. Start sets the shared crashReportingInitialized flag, which gates
 * both forwarding calls. Each of those copies what it needs and masks the message at once, then
 * records it when a further dependency check completes.
 */
#include "game/services/CrashReportingInit.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "device/analytics/Analytics.h"
#include "device/settings/Settings.h"

namespace {

// The exception's class as a reader knows it ("std::runtime_error"), not the compiler's mangled name.
std::string TypeName(const std::exception& e) {
    int status = 0;
    // typeid on a reference to a polymorphic type yields the object's real class, so a derived
    // exception keeps its own name. The demangled text is allocated with malloc, hence std::free
    // as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    // A non-zero status means demangling failed, and the raw name is returned instead.
    return status == 0 && name ? name.get() : typeid(e).name();
}

} // namespace

void CrashReportingInit::Start() {
    Debug::Log("CrashReportingInit: checking the crash reporter's dependencies");
    device::Analytics::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [](const device::SdkTask<device::DependencyStatus>& task) {
            Debug::Log("CrashReportingInit: the dependency check has passed");
            const device::DependencyStatus status = task.Result();
            if (status == device::DependencyStatus::Available) {
                crashReportingInitialized = true;
                Debug::Log("CrashReportingInit: crash reporting has started");
            } else {
                Debug::LogError(std::string("CrashReportingInit: could not resolve all crash reporter dependencies: ") +
                                device::DependencyStatusName(status));
            }
        });
}

void CrashReportingInit::Log(const std::string& message) {
    if (!crashReportingInitialized) return;
    try {
        const std::string masked = device::Settings::Mask(message);
        device::Analytics::CheckDependenciesAsync().ContinueWith(
            [masked](const device::SdkTask<device::DependencyStatus>&) { device::CrashReports::Log(masked); });
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Error in CrashReportingInit::Log().\n") + e.what() + "\n");
    }
}

void CrashReportingInit::LogException(const std::exception& e) {
    if (!crashReportingInitialized) return;
    try {
        // Both strings are built now because the continuation runs later, when e may no longer
        // exist.
        const std::string type = TypeName(e);
        const std::string message = device::Settings::Mask(e.what());
        device::Analytics::CheckDependenciesAsync().ContinueWith(
            [type, message](const device::SdkTask<device::DependencyStatus>&) {
                device::CrashReports::RecordException(type, message, "");
            });
    } catch (const std::exception& error) {
        Debug::LogError(std::string("Error in CrashReportingInit::LogException().\n") + error.what() + "\n");
    }
}
