/*
 * Carries arguments for calls by name in a variant and converts them to and from C++ types at
 * compile-time chosen branches. ValueTo reports a mismatch by returning false and leaves the
 * output untouched in that case, so callers can refuse a call before making it. ToValue goes the
 * other way for plain values, and IsValueType tells which types qualify for that.
 */
#pragma once
// A loosely typed argument for calls by name (delayed calls, messages, content callbacks, remote calls).
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {

using Value =
    std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Vector4, Quaternion, Object*>;

template <class T>
class Ref;

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
} // namespace detail

// Converts a value to a parameter type; numbers convert between int, float and bool.
template <class P>
bool ValueTo(const Value& v, P& out) {
    using D = std::remove_cvref_t<P>;
    // A nonzero int such as 2 becomes true; a float is refused.
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
        if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
        return false;
    } else if constexpr (std::is_enum_v<D>) {
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<D>(*i), true;
        return false;
    } else if constexpr (std::is_integral_v<D>) {
        // A float loses its fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<D>(*i), true;
        if (auto* f = std::get_if<float>(&v)) return out = static_cast<D>(*f), true;
        if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
        return false;
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&v)) return out = static_cast<D>(*f), true;
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<D>(*i), true;
        return false;
    } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
        // Both an empty value and a null Object* count as a valid null argument. An object of the
        // wrong class is a mismatch and not a null, so the call is refused instead of running
        // without its object.
        if (std::holds_alternative<std::monostate>(v)) return out = nullptr, true;
        if (auto* o = std::get_if<Object*>(&v)) {
            if (!*o) return out = nullptr, true;
            auto* cast = dynamic_cast<D>(*o);
            return cast ? (out = cast, true) : false;
        }
        return false;
    } else if constexpr (detail::IsRef<D>::value) {
        using T = typename detail::IsRef<D>::Target;
        // Going through the raw pointer gives a Ref the same null and class rules as a pointer
        // parameter.
        T* p = nullptr;
        if (!ValueTo<T*>(v, p)) return false;
        return out = D(p), true;
    } else {
        if (auto* x = std::get_if<D>(&v)) return out = *x, true;
        return false;
    }
}

template <class P>
constexpr bool IsValueType =
    std::is_arithmetic_v<P> || std::is_enum_v<P> || std::is_same_v<P, std::string> || std::is_same_v<P, Vector2> ||
    std::is_same_v<P, Vector3> || std::is_same_v<P, Vector4> || std::is_same_v<P, Quaternion>;

template <class P>
Value ToValue(const P& v) {
    // bool is tested first because it is also an integral type and would otherwise be stored as an
    // int. Enums travel as int, which ValueTo casts back.
    if constexpr (std::is_same_v<P, bool>)
        return Value(v);
    else if constexpr (std::is_enum_v<P> || std::is_integral_v<P>)
        return Value(static_cast<int>(v));
    else if constexpr (std::is_floating_point_v<P>)
        return Value(static_cast<float>(v));
    else
        return Value(v);
}

} // namespace engine
