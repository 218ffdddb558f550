#pragma once
// The type registry: one description per component, asset and content struct type. It drives loading
// from content, template instantiation, delayed calls, messages, content callbacks and remote calls.
// Content reaches only what a type registers.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Value.h"

namespace engine {

class LoadContext;
class BindContext;
class Component;
template <class T>
class TypeBuilder;

// Applies one compiled field value to an object (an Object* for object types, else the struct itself).
using FieldApplier = std::function<void(void* target, BindContext&)>;

struct FieldInfo {
    std::string name;
    // Reads the content value once; the applier can then be applied to many copies.
    std::function<FieldApplier(const nlohmann::json&, LoadContext&)> compile;
    // Plain-value access by name (debug console, tools); empty for references and containers.
    std::function<bool(void* target, Value& out)> get;
    std::function<bool(void* target, const Value& in)> set;
};

struct MethodInfo {
    std::string name;
    int arity = 0;
    // False when the arguments do not fit the method's parameters.
    std::function<bool(Object& target, std::span<const Value> args)> invoke;
};

enum PhaseFlags : uint32_t { kPhaseUpdate = 1u, kPhaseFixedUpdate = 2u, kPhaseLateUpdate = 4u };

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    bool isAsset = false;
    // Which per-frame methods the type overrides; only those lists visit it.
    uint32_t phases = 0;
    std::function<std::unique_ptr<Object>()> create; // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // Own fields first, then the bases'.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    template <class T>
    static const TypeInfo& Register(const char* name);
    static const TypeInfo& RegisterRoot(const char* name);
    // A second content name for a type ("Scene" for the scene asset).
    static void AddAlias(const char* alias, const TypeInfo& type);
    // Descriptions of plain content structs (those with a static Describe), made on first use.
    template <class T>
    static const TypeInfo& Struct();

private:
    static TypeInfo& Add(const char* name);
};

// Calls a registered method by name with arguments; logs an error naming the type and method when it
// is unknown or the arguments do not fit. Returns whether the call was made.
bool CallMethod(Object& target, std::string_view method, std::span<const Value> args = {});

} // namespace engine

// Declares a registered type. Place first in the class body; `Base` is the direct base that is registered.
// Lifecycle overrides (Update, FixedUpdate, LateUpdate, ...) must be protected or public.
#define NAURO_TYPE(Self, Base)                                                                                         \
public:                                                                                                                \
    using NauroBase = Base;                                                                                            \
    static const ::engine::TypeInfo& StaticType() {                                                                    \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Register<Self>(#Self);                         \
        return info;                                                                                                   \
    }                                                                                                                  \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                                        \
    template <class NauroS = Self>                                                                                     \
    static uint32_t NauroPhaseMask() {                                                                                 \
        uint32_t mask = 0;                                                                                             \
        if constexpr (std::is_base_of_v<::engine::Component, NauroS>) {                                                \
            using NauroC = ::engine::Component;                                                                        \
            if constexpr (!std::is_same_v<decltype(&NauroS::Update), void (NauroC::*)()>)                              \
                mask |= ::engine::kPhaseUpdate;                                                                        \
            if constexpr (!std::is_same_v<decltype(&NauroS::FixedUpdate), void (NauroC::*)()>)                         \
                mask |= ::engine::kPhaseFixedUpdate;                                                                   \
            if constexpr (!std::is_same_v<decltype(&NauroS::LateUpdate), void (NauroC::*)()>)                          \
                mask |= ::engine::kPhaseLateUpdate;                                                                    \
        }                                                                                                              \
        return mask;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    static inline const ::engine::TypeInfo* const _nauroRegistered = &StaticType();
