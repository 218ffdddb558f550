#pragma once
// A callback list bound in content: entries of (target object, registered method name, optional argument),
// dispatched through the type registry, plus listeners added by code.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Serialization.h"

namespace engine {

class CallbackList {
public:
    struct Entry {
        Ref<Object> target;
        std::string method;
        Value argument;
    };

    std::vector<Entry> entries;

    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t Count() const { return entries.size() + _listeners.size(); }

    // Calls every content entry (an error names each one whose target has gone or whose method is unknown),
    // then every code listener.
    void Invoke() const;

private:
    std::vector<std::function<void()>> _listeners;
};

// Content form: [{"target": "#Path:Type", "method": "Name", "argument": 3}, ...]
template <>
struct Serializer<CallbackList> {
    static Applier<CallbackList> Compile(const Json& j, LoadContext& ctx, std::string_view field);
};

} // namespace engine
