#pragma once
// Where the analytics and crash-report stand-ins send everything: a JSON Lines file (path from the
// program's options) and an in-memory list for tests, in one order of arrival across threads.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace device {

struct AnalyticsRecord {
    std::int64_t seq = 0;        // order of arrival, from 1
    std::string kind;            // "event", "custom_event", "crash_log", "exception", "dependency_check"
    std::string name;            // the event's name, the exception's type, the check's status
    nlohmann::ordered_json data; // parameters or details
    bool onSdkThread = false;    // sent from the SDK's worker thread rather than the main thread
    std::string time;            // the device clock, "yyyy-MM-ddTHH:mm:ssZ"
};

class AnalyticsSink {
public:
    // Appends to file (created with its folders); false, with a logged error, when it cannot be opened.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile();
    static void Write(std::string kind, std::string name, nlohmann::ordered_json data);
    static std::vector<AnalyticsRecord> Records();
    // Forgets the in-memory records and closes the file (tests).
    static void Reset();
    static std::string ToJsonLine(const AnalyticsRecord& record);
};

} // namespace device
