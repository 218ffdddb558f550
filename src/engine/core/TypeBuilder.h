/*
 * Turns member pointers into closures stored in a TypeInfo, so that content and calls by name can
 * reach a C++ object without knowing its type. Register gets an entry from the registry, links it
 * to its base and runs the type's Describe with a builder over that entry; each Field or Method
 * call there appends one item. The closures capture the member pointer and not the builder, which
 * is a local that is gone by the time they run.
 */
#pragma once
// Registration of fields and methods by name: `static void Describe(engine::TypeBuilder<T>& t)`.
#include <tuple>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/core/Serialization.h"

namespace engine {

namespace detail {
// Starts a routine returned by a method called by name, on the component it was called on.
void StartRoutineFromCall(Object& target, Routine routine);

// The fold stops at the first argument that does not fit and leaves the later tuple elements as
// they were. An empty pack yields true. The index is unchecked, so the caller must have compared
// the argument count first.
template <class Tuple, size_t... I>
bool ConvertArgs([[maybe_unused]] std::span<const Value> args, [[maybe_unused]] Tuple& out, std::index_sequence<I...>) {
    return (ValueTo(args[I], std::get<I>(out)) && ...);
}
} // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // A field content can set. `name` is the key in content files.
    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "The member must belong to the type or a base of it.");
        FieldInfo f;
        f.name = name;
        f.compile = [member, name](const Json& j, LoadContext& ctx) -> FieldApplier {
            // The JSON is read here, outside the returned closure, so applying the field to many
            // copies does not parse it again. A failed compile has to be passed on as null before
            // wrapping, because a lambda around an empty applier would itself test as valid.
            Applier<V> a = Serializer<V>::Compile(j, ctx, name);
            if (!a) return nullptr;
            return [member, a = std::move(a)](void* target, BindContext& b) { a(Self(target).*member, b); };
        };
        if constexpr (IsValueType<V>) {
            f.get = [member](void* target, Value& out) {
                out = ToValue(Self(target).*member);
                return true;
            };
            f.set = [member](void* target, const Value& in) { return ValueTo(in, Self(target).*member); };
        }
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // A method callable by name (delayed calls, messages, content callbacks, animation events, remote calls).
    template <class R, class C, class... P>
    TypeBuilder& Method(std::string name, R (C::*method)(P...)) {
        return AddMethod<R, P...>(std::move(name), [method](T& self, auto&&... a) { return (self.*method)(a...); });
    }
    template <class R, class C, class... P>
    TypeBuilder& Method(std::string name, R (C::*method)(P...) const) {
        return AddMethod<R, P...>(std::move(name), [method](T& self, auto&&... a) { return (self.*method)(a...); });
    }

private:
    // A void pointer must be cast back to the pointer type it was made from. Object types arrive
    // as Object*, whose address can differ from that of T when there are several bases, hence the
    // cast in two steps.
    static T& Self(void* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return *static_cast<T*>(static_cast<Object*>(target));
        else
            return *static_cast<T*>(target);
    }

    template <class R, class... P, class F>
    TypeBuilder& AddMethod(std::string name, F call) {
        static_assert(std::is_base_of_v<Object, T>, "Only objects have methods callable by name.");
        MethodInfo m;
        m.name = std::move(name);
        m.arity = static_cast<int>(sizeof...(P));
        m.invoke = [call](Object& target, std::span<const Value> args) -> bool {
            // Extra arguments are ignored, as a message to a method without parameters is.
            if (args.size() < sizeof...(P)) return false;
            // Reference and const are stripped from the parameter types, so a `const std::string&`
            // parameter gets a string stored here, which lives until the call returns. Each
            // stripped type must be default constructible.
            std::tuple<std::remove_cvref_t<P>...> values;
            if (!detail::ConvertArgs(args, values, std::index_sequence_for<P...>{})) return false;
            T& self = static_cast<T&>(target);
            if constexpr (std::is_same_v<R, Routine>) {
                detail::StartRoutineFromCall(target, std::apply([&](auto&... a) { return call(self, a...); }, values));
            } else {
                std::apply([&](auto&... a) { call(self, a...); }, values);
            }
            return true;
        };
        _info.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& _info;
};

template <class T>
const TypeInfo& TypeRegistry::Register(const char* name) {
    // This reference is held while the base's StaticType may register further types, so Add must
    // return references that stay valid as the registry grows.
    TypeInfo& info = Add(name);
    using Base = typename T::NauroBase;
    info.base = &Base::StaticType();
    info.isComponent = std::is_base_of_v<Component, T>;
    info.isAsset = std::is_base_of_v<Asset, T>;
    info.phases = T::template NauroPhaseMask<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
    // The test names TypeBuilder<T>, so an inherited Describe that takes the base's builder does
    // not match, and the base's fields are not listed a second time here.
    if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
    return info;
}

template <class T>
const TypeInfo& TypeRegistry::Struct() {
    // Function-local statics make Describe run once for each T, on first use. The description
    // never goes through Add.
    static const TypeInfo& info = []() -> const TypeInfo& {
        static TypeInfo described;
        described.name = "struct";
        TypeBuilder<T> builder(described);
        T::Describe(builder);
        return described;
    }();
    return info;
}

} // namespace engine
