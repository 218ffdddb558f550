#pragma once
// The game's diagnostic log. Texts are kept verbatim (colour tags included); tests capture them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

struct LogEntry {
    LogType type;
    std::string message;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // Rewrites every line before anyone sees it (the program masks secrets here); empty for none.
    using Filter = std::function<std::string(std::string_view)>;
    static void SetMessageFilter(Filter filter);

    // Lowest level printed to stderr; captures see everything regardless.
    static void SetPrintLevel(LogType level);
    static void SetPrintEnabled(bool enabled);

    using Sink = std::function<void(const LogEntry&)>;
    // Adds an extra receiver of every line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records every log line while alive; tests assert on what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    int Count(LogType type) const;
    void Clear() { _entries.clear(); }

private:
    int _id;
    std::vector<LogEntry> _entries;
};

} // namespace engine
