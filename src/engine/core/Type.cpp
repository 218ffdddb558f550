/*
 * Keeps the table of runtime types, found by name or alias, and calls methods on objects by name.
 * Lookups of fields and methods go through a type's chain of bases, and CallMethod builds on them
 * to turn a name and argument list into a call.
 */
#include "engine/core/Type.h"

#include <map>

#include "engine/core/Debug.h"

namespace engine {
namespace {
// Built on first use, so types can register during static initialization in any order. The
// transparent comparison lets a string_view be looked up without making a string.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> registry;
    return registry;
}
std::map<std::string, const TypeInfo*, std::less<>>& Aliases() {
    static std::map<std::string, const TypeInfo*, std::less<>> aliases;
    return aliases;
}
} // namespace

// Stores only a pointer to the type, so the registry entry must outlive the alias. Reusing an
// alias redirects it.
void TypeRegistry::AddAlias(const char* alias, const TypeInfo& type) { Aliases()[alias] = &type; }

// Searches the most derived type first, so a field there hides one of the same name in a base.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = Registry();
    // Registered names win over aliases; a name in neither table gives null.
    if (auto it = r.find(name); it != r.end()) return it->second.get();
    auto& a = Aliases();
    auto it = a.find(name);
    return it == a.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(const char* name) {
    auto& slot = Registry()[name];
    // A type registers once; a second registration under one name is a build fault worth hearing about.
    if (slot) Debug::LogError(std::string("Type registered twice: ") + name);
    slot = std::make_unique<TypeInfo>();
    slot->name = name;
    return *slot;
}

const TypeInfo& TypeRegistry::RegisterRoot(const char* name) { return Add(name); }

// Returns false after logging when the name is unknown or invoke rejects the arguments. Inherited
// methods are found too, though the messages name the target's own type.
bool CallMethod(Object& target, std::string_view method, std::span<const Value> args) {
    const TypeInfo& type = target.GetType();
    const MethodInfo* m = type.FindMethod(method);
    if (!m) {
        Debug::LogError("ERROR: " + type.name + " has no method '" + std::string(method) +
                        "' that can be called by name (register it in " + type.name + "::Describe).");
        return false;
    }
    if (!m->invoke(target, args)) {
        Debug::LogError("ERROR: " + type.name + "." + std::string(method) +
                        " was called with arguments that do not fit.");
        return false;
    }
    return true;
}

} // namespace engine
