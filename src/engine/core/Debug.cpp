#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    LogType printLevel = LogType::Log;
    bool printEnabled = true;
    int nextId = 1;
    std::vector<std::pair<int, Debug::Sink>> sinks;
    Debug::Filter filter;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Warning:
            return "[warning] ";
        case LogType::Error:
            return "[error] ";
        default:
            return "";
    }
}
} // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::Write(LogType type, std::string_view message) {
    auto& s = State();
    // Sinks are copied out so that a sink may log or remove itself without deadlocking.
    std::vector<std::pair<int, Sink>> sinks;
    Filter filter;
    bool print;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
        filter = s.filter;
        print = s.printEnabled && static_cast<int>(type) >= static_cast<int>(s.printLevel);
    }
    std::string filtered;
    if (filter) {
        filtered = filter(message);
        message = filtered;
    }
    if (print) {
        std::string line(Prefix(type));
        line.append(message);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), type == LogType::Log ? stdout : stderr);
    }
    const LogEntry entry{type, std::string(message)};
    for (auto& [id, sink] : sinks)
        sink(entry);
}

void Debug::SetMessageFilter(Filter filter) {
    std::lock_guard lock(State().mutex);
    State().filter = std::move(filter);
}

void Debug::SetPrintLevel(LogType level) {
    std::lock_guard lock(State().mutex);
    State().printLevel = level;
}

void Debug::SetPrintEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().printEnabled = enabled;
}

int Debug::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

LogCapture::LogCapture() {
    _id = Debug::AddSink([this](const LogEntry& e) { _entries.push_back(e); });
}

LogCapture::~LogCapture() { Debug::RemoveSink(_id); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : _entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    for (const auto& e : _entries)
        if (e.type == type && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    for (const auto& e : _entries)
        n += e.type == type ? 1 : 0;
    return n;
}

} // namespace engine
