#pragma once
// The backend's records: a map from text to JSON value, in insertion order (requests are signed over the
// JSON text, so the order is part of what is sent), with typed getters that store a default under a
// missing key.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "device/clock/Clock.h"

class BDictionary {
public:
    using Value = nlohmann::ordered_json;

    BDictionary() : _map(Value::object()) {}
    // A copy of every entry of a JSON object; anything else gives an empty record.
    explicit BDictionary(const Value& map);
    virtual ~BDictionary() = default;

    const Value& Map() const { return _map; }
    bool Has(const std::string& key) const { return _map.contains(key); }
    // Replaces the entry in place when the key exists, else adds it at the end.
    void SetProperty(const std::string& key, Value value);
    void Remove(const std::string& key) { _map.erase(key); }
    // The "name" entry's text, else "No name field for type: " + the record's type name.
    std::string ToString() const;
    virtual const char* TypeName() const { return "BDictionary"; }

    // A stored value's ordinary text: texts as they are, numbers in decimal, Booleans "True"/"False".
    static std::string ValueText(const Value& value);

protected:
    std::int64_t GetLong(const std::string& key);
    float GetFloat(const std::string& key);
    bool GetBool(const std::string& key);
    int GetInt(const std::string& key);
    // Seconds since 1970-01-01 00:00:00, read without time-zone conversion. A missing key stores the current
    // local time as such a count, so that the next read gives the same moment.
    device::CivilTime GetDateTime(const std::string& key);
    std::string GetString(const std::string& key);
    BDictionary GetDictionary(const std::string& key);
    // The stored list's elements that are of type T (std::string, double, bool or BDictionary), in order.
    template <class T>
    std::vector<T> GetList(const std::string& key);

private:
    Value _map;
};

// One game variable: its "name" and "value" entries, beside the variable's own entry.
class GameVar : public BDictionary {
public:
    using BDictionary::BDictionary;
    const char* TypeName() const override { return "GameVar"; }
    std::string name() { return GetString("name"); }
    void name(const std::string& value) { SetProperty("name", value); }
    std::string value() { return GetString("value"); }
    void value(const std::string& v) { SetProperty("value", v); }
};

// What a documents request names: the collection and the filter the server applies.
class BDocumentOptions : public BDictionary {
public:
    using BDictionary::BDictionary;
    const char* TypeName() const override { return "BDocumentOptions"; }
    std::string collectionname() { return GetString("collectionname"); }
    void collectionname(const std::string& value) { SetProperty("collectionname", value); }
    BDictionary filter() { return GetDictionary("filter"); }
    void filter(const BDictionary& value) { SetProperty("filter", value.Map()); }
};

template <class T>
std::vector<T> BDictionary::GetList(const std::string& key) {
    std::vector<T> out;
    if (!_map.contains(key)) {
        _map[key] = Value::array();
        return out;
    }
    const Value& list = _map[key];
    if (!list.is_array()) return out;
    for (const Value& element : list) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (element.is_string()) out.push_back(element.get<std::string>());
        } else if constexpr (std::is_same_v<T, bool>) {
            if (element.is_boolean()) out.push_back(element.get<bool>());
        } else if constexpr (std::is_same_v<T, double>) {
            if (element.is_number()) out.push_back(element.get<double>());
        } else {
            static_assert(std::is_base_of_v<BDictionary, T>, "GetList reads texts, numbers, Booleans or maps");
            if (element.is_object()) out.push_back(T(element));
        }
    }
    return out;
}
