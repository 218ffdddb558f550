/*
 * Masks, stamps and numbers each record, then appends it to the open file, if there is one, and to
 * a list in memory. All state sits behind one mutex, because both the main thread and the SDK
 * worker write here. Without an open file, records still collect in memory. Numbering runs on
 * across opening and closing files and restarts only with Reset.
 */
#include "device/analytics/AnalyticsSink.h"

#include "device/analytics/SdkTask.h"
#include "device/clock/Clock.h"
#include "device/settings/Settings.h"
#include "engine/core/Debug.h"

#include <fstream>
#include <mutex>

namespace device {
namespace {

struct SinkState {
    std::mutex mutex;
    std::vector<AnalyticsRecord> records;
    std::ofstream file;
    std::filesystem::path path;
    std::int64_t nextSeq = 1;
};

SinkState& State() {
    static SinkState state;
    return state;
}

// Texts that leave the process carry no secret: names, keys and values, however deep.
void MaskSecrets(nlohmann::ordered_json& j) {
    if (j.is_string()) {
        j = Settings::Mask(j.get_ref<const std::string&>());
    } else if (j.is_array()) {
        for (auto& item : j)
            MaskSecrets(item);
    } else if (j.is_object()) {
        // A key cannot be renamed in place, so the object is rebuilt with masked keys, in the same
        // order.
        nlohmann::ordered_json masked = nlohmann::ordered_json::object();
        for (auto& [key, value] : j.items()) {
            MaskSecrets(value);
            masked[Settings::Mask(key)] = std::move(value);
        }
        j = std::move(masked);
    }
}

} // namespace

// The indent of -1 keeps the dump on one line and line breaks inside texts are escaped, so one
// record is one line.
std::string AnalyticsSink::ToJsonLine(const AnalyticsRecord& r) {
    const nlohmann::ordered_json line = {{"seq", r.seq},   {"time", r.time}, {"thread", r.onSdkThread ? "sdk" : "main"},
                                         {"kind", r.kind}, {"name", r.name}, {"data", r.data}};
    // Invalid UTF-8 in a name or parameter is replaced rather than failing the whole line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool AnalyticsSink::OpenFile(const std::filesystem::path& file) {
    SinkState& s = State();
    std::lock_guard lock(s.mutex);
    // Closing a stream that has no file sets its fail bit; a successful open clears it, so the
    // test below reflects this open alone.
    s.file.close();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Appending keeps the lines of earlier runs.
    s.file.open(file, std::ios::app | std::ios::binary);
    if (!s.file) {
        engine::Debug::LogError("Analytics: could not open " + file.string() + "; events are kept in memory only.");
        return false;
    }
    s.path = file;
    return true;
}

void AnalyticsSink::CloseFile() {
    SinkState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.path.clear();
}

void AnalyticsSink::Write(std::string kind, std::string name, nlohmann::ordered_json data) {
    MaskSecrets(data);
    AnalyticsRecord record{0,
                           std::move(kind),
                           Settings::Mask(name),
                           std::move(data),
                           SdkThread::IsSdkThread(),
                           Clock::FormatIso8601(Clock::UtcNow())};
    SinkState& s = State();
    std::lock_guard lock(s.mutex);
    // Numbered under the same lock as both writes, so file and list follow the order of seq.
    record.seq = s.nextSeq++;
    if (s.file.is_open()) {
        // Flushed per line: a crash report is only worth something if it reaches the disk.
        s.file << ToJsonLine(record) << '\n' << std::flush;
    }
    // Moved only now, because the line above still reads the record.
    s.records.push_back(std::move(record));
}

std::vector<AnalyticsRecord> AnalyticsSink::Records() {
    SinkState& s = State();
    std::lock_guard lock(s.mutex);
    return s.records;
}

// Does not wait for the worker; Analytics::Reset drains it first.
void AnalyticsSink::Reset() {
    SinkState& s = State();
    std::lock_guard lock(s.mutex);
    s.records.clear();
    s.file.close();
    s.path.clear();
    s.nextSeq = 1;
}

} // namespace device
