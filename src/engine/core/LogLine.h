#pragma once
// A log line assembled in storage its thread keeps, so that a line the game logs every hit or every frame costs
// no allocation once that storage has grown:
//     Debug::Log(LogLine() << "Enemy '" << name << "' Damaged!: " << damage);
// Integers print as std::to_string prints them; format anything else to text first. The line is valid until
// the end of the statement that made it.
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class LogLine {
public:
    LogLine();
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    LogLine& operator<<(std::string_view text) {
        _text->append(text);
        return *this;
    }
    LogLine& operator<<(const std::string& text) { return *this << std::string_view(text); }
    LogLine& operator<<(const char* text) { return *this << std::string_view(text); }
    LogLine& operator<<(char c) {
        _text->push_back(c);
        return *this;
    }
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>) LogLine&
    operator<<(I value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        _text->append(digits, end);
        return *this;
    }

    operator std::string_view() const { return *_text; }

private:
    std::string* _text;
};

} // namespace engine
