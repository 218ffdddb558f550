/*
 * Turns a callback list written in content into entries and later calls them. Compile checks the
 * JSON once and reports bad items through the load context; the function it returns copies the
 * good ones into a CallbackList, replacing its content entries but not its code listeners. Invoke
 * then finds each target and calls its method by name, entries first and listeners after.
 */
#include "engine/core/CallbackList.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

void CallbackList::Invoke() const {
    // Copy: a callback may change the list it was called from.
    const std::vector<Entry> snapshot = entries;
    for (const Entry& e : snapshot) {
        Object* target = e.target.Get();
        if (!target) {
            Debug::LogError("ERROR: a callback to '" + e.method + "' has no target (it was destroyed or never set).");
            continue;
        }
        // An empty argument becomes an empty span, so the method is called with no arguments
        // rather than with one empty value.
        const bool hasArg = !std::holds_alternative<std::monostate>(e.argument);
        CallMethod(*target, e.method, hasArg ? std::span<const Value>(&e.argument, 1) : std::span<const Value>());
    }
    // Copied only after the entries ran: a listener added by an entry is called in this same pass,
    // one added by another listener waits for the next Invoke.
    const auto listeners = _listeners;
    for (const auto& l : listeners)
        l();
}

namespace {
// Integers are tested before numbers in general, because is_number is true for both: 3 becomes an
// int, 3.5 a float. An integer that does not fit an int, such as 3000000000, is refused rather
// than turned into a float.
bool ParseArgument(const Json& j, Value& out) {
    if (j.is_boolean()) return out = j.get<bool>(), true;
    if (j.is_number_integer()) return detail::FitsInteger<int>(j) && (out = j.get<int>(), true);
    if (j.is_number()) return out = j.get<float>(), true;
    if (j.is_string()) return out = j.get<std::string>(), true;
    if (j.is_null()) return out = std::monostate{}, true;
    Vector3 v3;
    if (detail::ParseFloats(j, &v3.x, 3)) return out = v3, true;
    Vector2 v2;
    if (detail::ParseFloats(j, &v2.x, 2)) return out = v2, true;
    Vector4 v4;
    if (detail::ParseFloats(j, &v4.x, 4)) return out = v4, true;
    return false;
}

// The type a callback's target names ("#Path:Type"), or null when it names an object.
const TypeInfo* TargetType(const Json& e) {
    if (!e.contains("target") || !e["target"].is_string()) return nullptr;
    const std::string& text = e["target"].get_ref<const std::string&>();
    const auto colon = text.rfind(':');
    return colon == std::string::npos ? nullptr : TypeRegistry::Find(text.substr(colon + 1));
}
} // namespace

Applier<CallbackList> Serializer<CallbackList>::Compile(const Json& j, LoadContext& ctx, std::string_view field) {
    if (!j.is_array()) {
        ctx.Error(field, "expected an array of {\"target\", \"method\", \"argument\"}, found " + detail::JsonKind(j));
        return nullptr;
    }
    struct Compiled {
        Applier<Ref<Object>> target;
        std::string method;
        Value argument;
    };
    std::vector<Compiled> items;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) {
            ctx.Error(name, "a callback needs a \"method\" name");
            continue;
        }
        Compiled c;
        c.method = e["method"].get<std::string>();
        // Checked at load only when the target text names a known type; otherwise a wrong method
        // name first shows when the list is invoked.
        if (const TypeInfo* type = TargetType(e); type && !type->FindMethod(c.method)) {
            ctx.Error(name + ".method",
                      type->name + " has no method '" + c.method + "' that can be called by name (skipped)");
            continue;
        }
        if (e.contains("target")) c.target = Serializer<Ref<Object>>::Compile(e["target"], ctx, name + ".target");
        // A bad argument is reported but the entry stays, unlike a bad method name, which drops
        // it.
        if (e.contains("argument") && !ParseArgument(e["argument"], c.argument))
            ctx.Error(name + ".argument", "an argument is a number, text, true/false or a vector");
        items.push_back(std::move(c));
    }
    return [items = std::move(items)](CallbackList& dst, BindContext& b) {
        // Must come before the clear, while data() and size() still describe the old entries.
        if (b.Overriding() && !dst.entries.empty())
            b.Invalidate(dst.entries.data(), dst.entries.size() * sizeof(CallbackList::Entry));
        dst.entries.clear();
        // Brought to full length first, so that no entry moves after its target reference has been
        // handed to the binder.
        dst.entries.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            dst.entries[i].method = items[i].method;
            dst.entries[i].argument = items[i].argument;
            if (items[i].target) items[i].target(dst.entries[i].target, b);
        }
    };
}

} // namespace engine
