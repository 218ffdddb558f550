/*
 * Reads loosely typed JSON values as C++ types by way of text: most getters turn the stored value
 * into its ordinary text with ValueText and parse that, so the number 5 and the text "5" read
 * alike. A getter called for a missing key writes a default into the map, and so changes what
 * Map() gives afterwards. A value that is present but unreadable gives the default too, yet stays
 * stored as it was.
 */
#include "game/services/BDictionary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Succeeds only when the number fills the whole trimmed text: for an integer " 12 " passes, while
// "12a", "1.5" and out-of-range values fail. A leading "+" is dropped first because from_chars
// does not accept one.
template <class N>
bool ParseWhole(const std::string& raw, N& out) {
    std::string text = Trimmed(raw);
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

// The map starts as an object, so input of another kind leaves an empty record, not a null one.
BDictionary::BDictionary(const Value& map) : _map(Value::object()) {
    if (!map.is_object()) return;
    for (auto it = map.begin(); it != map.end(); ++it)
        _map[it.key()] = it.value();
}

void BDictionary::SetProperty(const std::string& key, Value value) { _map[key] = std::move(value); }

std::string BDictionary::ToString() const {
    // The map is const here, and reading a missing key of a const JSON object is undefined, so
    // contains must come first.
    if (_map.contains("name")) return ValueText(_map["name"]);
    return std::string("No name field for type: ") + TypeName();
}

std::string BDictionary::ValueText(const Value& value) {
    switch (value.type()) {
        case Value::value_t::string:
            return value.get<std::string>();
        case Value::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case Value::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case Value::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case Value::value_t::number_float: {
            const double d = value.get<double>();
            // Whole doubles lose their fraction, so 3.0 becomes "3" and GetInt can read it. The
            // limit lies just under 2^53, up to which a double holds every integer exactly.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
                return std::to_string(static_cast<std::int64_t>(d));
            char buffer[32];
            // Gives the shortest text that reads back as the same double, such as "0.1".
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
            return ec == std::errc() ? std::string(buffer, end) : "";
        }
        case Value::value_t::null:
            return "";
        default:
            return value.dump();
    }
}

std::int64_t BDictionary::GetLong(const std::string& key) {
    if (!_map.contains(key)) {
        _map[key] = std::int64_t{0};
        return 0;
    }
    std::int64_t out = 0;
    return ParseWhole(ValueText(_map[key]), out) ? out : 0;
}

int BDictionary::GetInt(const std::string& key) {
    if (!_map.contains(key)) {
        _map[key] = 0;
        return 0;
    }
    // A number too large for int fails to parse and does not wrap: a stored 5000000000 gives 0
    // here but is read in full by GetLong.
    int out = 0;
    return ParseWhole(ValueText(_map[key]), out) ? out : 0;
}

float BDictionary::GetFloat(const std::string& key) {
    if (!_map.contains(key)) {
        _map[key] = 0.0f;
        return 0.0f;
    }
    const std::string text = Trimmed(ValueText(_map[key]));
    float out = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? out : 0.0f;
}

bool BDictionary::GetBool(const std::string& key) {
    if (!_map.contains(key)) {
        _map[key] = false;
        return false;
    }
    std::string text = Trimmed(ValueText(_map[key]));
    // Folding the case lets a stored Boolean, whose text is "True", and texts such as "TRUE" match
    // alike. The number 1 reads as false.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

device::CivilTime BDictionary::GetDateTime(const std::string& key) {
    if (!_map.contains(key)) {
        device::CivilTime now = device::Clock::LocalNow();
        // The stored count has whole seconds, so the fraction is dropped to make this first result
        // equal later reads.
        now.millisecond = 0;
        // Kept as the count the present-key reading expects, not as a date text it could not read back.
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(device::Clock::FromUtcCivil(now).time_since_epoch());
        _map[key] = static_cast<std::int64_t>(seconds.count());
        return now;
    }
    // A stored 86400 gives 1970-01-02 00:00:00; unreadable text counts as 0, the start of 1970.
    std::int64_t seconds = 0;
    if (!ParseWhole(ValueText(_map[key]), seconds)) seconds = 0;
    return device::Clock::ToUtcCivil(device::TimePoint(std::chrono::seconds(seconds)));
}

std::string BDictionary::GetString(const std::string& key) {
    if (!_map.contains(key)) {
        _map[key] = "";
        return "";
    }
    return ValueText(_map[key]);
}

BDictionary BDictionary::GetDictionary(const std::string& key) {
    if (!_map.contains(key)) {
        _map[key] = Value::object();
        return BDictionary();
    }
    const Value& stored = _map[key];
    // The result is a copy, so changes made to it do not reach this record; they must be put back
    // with SetProperty.
    return stored.is_object() ? BDictionary(stored) : BDictionary();
}
