/*
 * Writes log lines to the console and hands them to registered sinks. Write takes the sinks, the
 * filter and the print decision under the lock, then releases it before it filters, prints and
 * calls the sinks, so those may call back into the log. Print settings affect the console only;
 * sinks receive lines of every level. LogCapture is such a sink, collecting entries for as long as
 * it lives.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {
namespace {
using SinkList = std::vector<std::pair<int, Debug::Sink>>;
struct LogState {
    std::mutex mutex;
    LogType printLevel = LogType::Log;
    bool printEnabled = true;
    int nextId = 1;
    // Replaced, never changed, when a sink comes or goes: a line holds the list it started with without copying
    // it, so a sink may log or remove itself.
    std::shared_ptr<const SinkList> sinks;
    std::shared_ptr<const Debug::Filter> filter;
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

// Storage each thread reuses for the lines it writes, one set per nesting level (a sink may log), so that a line
// costs no allocation once the storage has grown.
struct WriteScratch {
    std::string line;
    LogEntry entry;
};
// Levels are held by pointer because a nested line may grow the vector while an outer line still
// uses its own scratch.
struct WriteScratchStack {
    std::vector<std::unique_ptr<WriteScratch>> levels;
    size_t depth = 0;
};
thread_local WriteScratchStack t_scratch;
} // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::Write(LogType type, std::string_view message) {
    auto& s = State();
    std::shared_ptr<const SinkList> sinks;
    std::shared_ptr<const Filter> filter;
    bool print;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
        filter = s.filter;
        print = s.printEnabled && static_cast<int>(type) >= static_cast<int>(s.printLevel);
    }
    // With nobody to receive the line, the filter is not run either.
    if (!print && !sinks) return;
    WriteScratchStack& stack = t_scratch;
    if (stack.depth == stack.levels.size()) stack.levels.push_back(std::make_unique<WriteScratch>());
    WriteScratch& w = *stack.levels[stack.depth];
    ++stack.depth;
    // Gives the level back on every way out, including the early return below and an exception
    // from a filter or sink.
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{stack.depth};
    // Declared outside the block because message becomes a view of it and is read until the end of
    // the function.
    std::string filtered;
    if (filter && *filter) {
        filtered = (*filter)(message);
        message = filtered;
    }
    if (print) {
        w.line.assign(Prefix(type));
        w.line.append(message);
        w.line.push_back('\n');
        // The whole line goes out in one call, prefix and newline included; warnings and errors go
        // to stderr.
        std::fwrite(w.line.data(), 1, w.line.size(), type == LogType::Log ? stdout : stderr);
    }
    if (!sinks) return;
    w.entry.type = type;
    w.entry.message.assign(message);
    for (auto& [id, sink] : *sinks)
        sink(w.entry);
}

// An empty filter removes the current one. A line already being written keeps the filter it took.
void Debug::SetMessageFilter(Filter filter) {
    auto next = filter ? std::make_shared<const Filter>(std::move(filter)) : nullptr;
    std::lock_guard lock(State().mutex);
    State().filter = std::move(next);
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
    // Ids start at 1 and count up without reusing those of removed sinks, so an old id cannot
    // remove a newer sink.
    const int id = s.nextId++;
    auto next = s.sinks ? std::make_shared<SinkList>(*s.sinks) : std::make_shared<SinkList>();
    next->emplace_back(id, std::move(sink));
    s.sinks = std::move(next);
    return id;
}

void Debug::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.sinks) return;
    auto next = std::make_shared<SinkList>(*s.sinks);
    std::erase_if(*next, [id](const auto& p) { return p.first == id; });
    // An empty list is stored as null, which is what Write tests to skip a line that nobody wants.
    s.sinks = next->empty() ? nullptr : std::shared_ptr<const SinkList>(std::move(next));
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so it must stay registered no longer than the object
    // lives; the destructor removes it.
    _id = Debug::AddSink([this](const LogEntry& e) { _entries.push_back(e); });
}

LogCapture::~LogCapture() { Debug::RemoveSink(_id); }

// Matches any part of a message as the filter left it, without the printed prefix; case matters.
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
