#pragma once
// Reading content values into fields. A field's content value is compiled once (parsed, checked, assets
// loaded) into an applier; templates apply the same appliers to every copy they make.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Type.h"

namespace engine {

class GameObject;
class Scene;
class Asset;

using Json = nlohmann::json;

// Where content is being read from, for error messages that name the file and the field.
class LoadContext {
public:
    std::string file;
    std::string where; // object path and component, when inside a template or scene

    // Logs "ERROR: <file>: <where>: field '<field>': <message>".
    void Error(std::string_view field, std::string_view message) const;
    void Warning(std::string_view field, std::string_view message) const;
};

// Resolves in-content object references ("#path", "#path:Type") once the objects they name exist.
class BindContext {
public:
    struct Scope {
        GameObject* root = nullptr;                      // a template copy: paths start below it
        const std::vector<GameObject*>* roots = nullptr; // a scene: paths start with a root's name
    };
    std::string file;

    Scope CurrentScope() const { return _scope; }
    void SetScope(Scope scope) { _scope = scope; }
    void Defer(std::function<void()> fixup) { _deferred.push_back({std::move(fixup), nullptr}); }
    // A fix-up that writes into `target` once the objects exist; Invalidate cancels it.
    void DeferWrite(const void* target, std::function<void()> fixup) {
        _deferred.push_back({std::move(fixup), target});
    }
    void RunDeferred();

    // While an instance's own values are applied over its template's, those values win: a field rewritten
    // (a reference set to null, a list replaced) cancels the template's pending fix-ups into its old memory.
    bool Overriding() const { return _overriding; }
    void SetOverriding(bool on) { _overriding = on; }
    void Invalidate(const void* begin, size_t size);

    GameObject* FindObject(const Scope& scope, std::string_view path) const;
    // The object at `path`, or its first component of `type` (when given) that `accept` takes; `index` skips that
    // many such components first.
    Object* Resolve(const Scope& scope, std::string_view path, const TypeInfo* type, bool (*accept)(Object*),
                    int index = 0) const;

private:
    struct Deferred {
        std::function<void()> fixup;
        const void* target;
    };
    Scope _scope;
    std::vector<Deferred> _deferred;
    bool _overriding = false;
};

template <class V>
using Applier = std::function<void(V&, BindContext&)>;

namespace detail {
Asset* LoadAssetForField(const std::string& path, const TypeInfo& type, LoadContext& ctx, std::string_view field);
std::string JsonKind(const Json& j);
// A short quote of a content value for a message: at most a few dozen characters, however large or deeply
// nested the value is.
std::string Quote(const Json& j);
// Whether the number fits the integer type `V`.
template <class V>
bool FitsInteger(const Json& j) {
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<V>::max());
    if (!j.is_number_integer()) return false;
    const int64_t v = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<V>)
        return v >= 0 && static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<V>::max());
    else
        return v >= static_cast<int64_t>(std::numeric_limits<V>::min()) &&
               v <= static_cast<int64_t>(std::numeric_limits<V>::max());
}
bool ParseColor(const Json& j, Vector4& out);
bool ParseFloats(const Json& j, float* out, int count);
} // namespace detail

template <class V, class Enable = void>
struct Serializer {
    static_assert(sizeof(V) == 0, "This field type cannot be read from content; add a Serializer for it.");
};

// Plain values: parsed once, copied into each target.
template <class V>
struct ValueSerializer {
    static Applier<V> Compile(const Json& j, LoadContext& ctx, std::string_view field) {
        V value{};
        if (!Serializer<V>::Parse(j, value, ctx, field)) return nullptr;
        return [value](V& dst, BindContext&) { dst = value; };
    }
};

template <>
struct Serializer<bool> : ValueSerializer<bool> {
    static bool Parse(const Json& j, bool& out, LoadContext& ctx, std::string_view field) {
        if (j.is_boolean()) return out = j.get<bool>(), true;
        if (j.is_number_integer()) return out = !(j == 0), true;
        ctx.Error(field, "expected true or false, found " + detail::JsonKind(j));
        return false;
    }
};

template <class V>
struct Serializer<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> : ValueSerializer<V> {
    static bool Parse(const Json& j, V& out, LoadContext& ctx, std::string_view field) {
        if (j.is_number()) {
            if constexpr (std::is_integral_v<V>) {
                if (!j.is_number_integer()) {
                    ctx.Error(field, "expected a whole number, found " + detail::Quote(j));
                    return false;
                }
                if (!detail::FitsInteger<V>(j)) {
                    ctx.Error(field, "the number " + detail::Quote(j) + " is out of range (" +
                                         std::to_string(std::numeric_limits<V>::min()) + " to " +
                                         std::to_string(std::numeric_limits<V>::max()) + ")");
                    return false;
                }
            } else {
                const double v = j.get<double>();
                if (v > std::numeric_limits<V>::max() || v < std::numeric_limits<V>::lowest()) {
                    ctx.Error(field, "the number " + detail::Quote(j) + " is out of range");
                    return false;
                }
            }
            return out = j.get<V>(), true;
        }
        ctx.Error(field, "expected a number, found " + detail::JsonKind(j));
        return false;
    }
};

template <class V>
struct Serializer<V, std::enable_if_t<std::is_enum_v<V>>> : ValueSerializer<V> {
    static bool Parse(const Json& j, V& out, LoadContext& ctx, std::string_view field) {
        if (j.is_number_integer() && detail::FitsInteger<int>(j)) return out = static_cast<V>(j.get<int>()), true;
        ctx.Error(field, "expected the number of an enumeration value, found " + detail::JsonKind(j));
        return false;
    }
};

template <>
struct Serializer<std::string> : ValueSerializer<std::string> {
    static bool Parse(const Json& j, std::string& out, LoadContext& ctx, std::string_view field) {
        if (j.is_string()) return out = j.get<std::string>(), true;
        if (j.is_null()) return out.clear(), true;
        ctx.Error(field, "expected a text, found " + detail::JsonKind(j));
        return false;
    }
};

template <class V>
struct Serializer<V, std::enable_if_t<std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3>>> : ValueSerializer<V> {
    static bool Parse(const Json& j, V& out, LoadContext& ctx, std::string_view field) {
        if (detail::ParseFloats(j, &out.x, V::length())) return true;
        ctx.Error(field, "expected an array of " + std::to_string(V::length()) + " numbers, found " + detail::Quote(j));
        return false;
    }
};

// Vector4 doubles as Color: [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Serializer<Vector4> : ValueSerializer<Vector4> {
    static bool Parse(const Json& j, Vector4& out, LoadContext& ctx, std::string_view field) {
        if (detail::ParseColor(j, out)) return true;
        ctx.Error(field, "expected [r, g, b(, a)] or \"#RRGGBB(AA)\", found " + detail::Quote(j));
        return false;
    }
};

// Quaternions are authored as Euler degrees [x, y, z] or as [x, y, z, w].
template <>
struct Serializer<Quaternion> : ValueSerializer<Quaternion> {
    static bool Parse(const Json& j, Quaternion& out, LoadContext& ctx, std::string_view field);
};

template <class T>
struct Serializer<Ref<T>> {
    static Applier<Ref<T>> Compile(const Json& j, LoadContext& ctx, std::string_view field) {
        if (j.is_null())
            return [](Ref<T>& dst, BindContext& b) {
                if (b.Overriding()) b.Invalidate(&dst, sizeof dst);
                dst.Reset();
            };
        if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '#') {
            ctx.Error(field, "expected an object reference \"#path\" or \"#path:Type\", found " + detail::Quote(j));
            return nullptr;
        }
        std::string text = j.get<std::string>().substr(1);
        const TypeInfo* type = nullptr;
        int index = 0;
        if (const auto colon = text.rfind(':'); colon != std::string::npos) {
            std::string typeName = text.substr(colon + 1);
            // "Type[N]": the N-th component of that type on the object (from 0), for objects that carry several.
            if (const auto open = typeName.find('['); open != std::string::npos && typeName.back() == ']') {
                const std::string number = typeName.substr(open + 1, typeName.size() - open - 2);
                if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
                    ctx.Error(field, "expected a component index \"Type[N]\" in reference " + detail::Quote(j));
                    return nullptr;
                }
                index = std::stoi(number);
                typeName.resize(open);
            }
            type = TypeRegistry::Find(typeName);
            if (!type) {
                ctx.Error(field, "unknown type '" + typeName + "' in reference " + detail::Quote(j));
                return nullptr;
            }
            text.resize(colon);
        }
        std::string where = ctx.file + ": " + ctx.where + ": field '" + std::string(field) + "'";
        return [path = std::move(text), type, index, where = std::move(where)](Ref<T>& dst, BindContext& b) {
            const BindContext::Scope scope = b.CurrentScope();
            if (b.Overriding()) b.Invalidate(&dst, sizeof dst);
            b.DeferWrite(&dst, [&dst, &b, scope, path, type, index, where] {
                Object* found = b.Resolve(
                    scope, path, type, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }, index);
                if (!found) {
                    LoadContext{where, ""}.Error("",
                                                 "nothing of the right type at \"#" + path + "\"" +
                                                     (index > 0 ? " (component " + std::to_string(index) + ")" : ""));
                    return;
                }
                dst = Ref<T>(dynamic_cast<T*>(found));
            });
        };
    }
};

// Asset references "@Path/Name": loaded when the content is read.
template <class T>
struct Serializer<T*> {
    static Applier<T*> Compile(const Json& j, LoadContext& ctx, std::string_view field) {
        static_assert(std::is_base_of_v<Asset, T>, "Pointer fields hold assets; use Ref<T> for scene objects.");
        if (j.is_null()) return [](T*& dst, BindContext&) { dst = nullptr; };
        if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@') {
            ctx.Error(field, "expected an asset reference \"@Path/Name\", found " + detail::Quote(j));
            return nullptr;
        }
        T* asset =
            static_cast<T*>(detail::LoadAssetForField(j.get<std::string>().substr(1), T::StaticType(), ctx, field));
        if (!asset) return nullptr;
        return [asset](T*& dst, BindContext&) { dst = asset; };
    }
};

template <class V>
struct Serializer<std::vector<V>> {
    static Applier<std::vector<V>> Compile(const Json& j, LoadContext& ctx, std::string_view field) {
        if (j.is_null())
            return [](std::vector<V>& dst, BindContext& b) {
                Forget(dst, b);
                dst.clear();
            };
        if (!j.is_array()) {
            ctx.Error(field, "expected an array, found " + detail::JsonKind(j));
            return nullptr;
        }
        std::vector<Applier<V>> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
            auto a = Serializer<V>::Compile(j[i], ctx, name);
            items.push_back(a ? std::move(a) : Applier<V>([](V&, BindContext&) {}));
        }
        return [items = std::move(items)](std::vector<V>& dst, BindContext& b) {
            Forget(dst, b);
            dst.clear();
            dst.resize(items.size());
            for (size_t i = 0; i < items.size(); ++i)
                items[i](dst[i], b);
        };
    }
    // The list's memory is about to be freed: fix-ups still due into it must not run.
    static void Forget(std::vector<V>& dst, BindContext& b) {
        if constexpr (!std::is_same_v<V, bool>)
            if (b.Overriding() && !dst.empty()) b.Invalidate(dst.data(), dst.size() * sizeof(V));
    }
};

template <class V>
struct Serializer<std::map<std::string, V>> {
    static Applier<std::map<std::string, V>> Compile(const Json& j, LoadContext& ctx, std::string_view field) {
        if (!j.is_object()) {
            ctx.Error(field, "expected an object of keys, found " + detail::JsonKind(j));
            return nullptr;
        }
        std::vector<std::pair<std::string, Applier<V>>> items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto a = Serializer<V>::Compile(it.value(), ctx, std::string(field) + "." + it.key());
            if (a) items.emplace_back(it.key(), std::move(a));
        }
        return [items = std::move(items)](std::map<std::string, V>& dst, BindContext& b) {
            if (b.Overriding())
                for (auto& [key, value] : dst)
                    b.Invalidate(&value, sizeof value);
            dst.clear();
            for (const auto& [key, apply] : items)
                apply(dst[key], b);
        };
    }
};

// Compiles the members of a JSON object against a type's registered fields; unknown keys are errors.
// Keys starting with '$' are reserved for the loader.
std::vector<FieldApplier> CompileFields(const TypeInfo& type, const Json& j, LoadContext& ctx,
                                        std::initializer_list<std::string_view> skip = {});

template <class S>
concept DescribedStruct = !std::is_base_of_v<Object, S> && requires(TypeBuilder<S> & b) {
    S::Describe(b);
};

template <DescribedStruct S>
struct Serializer<S> {
    static Applier<S> Compile(const Json& j, LoadContext& ctx, std::string_view field) {
        if (!j.is_object()) {
            ctx.Error(field, "expected an object, found " + detail::JsonKind(j));
            return nullptr;
        }
        LoadContext inner = ctx;
        inner.where = ctx.where.empty() ? std::string(field) : ctx.where + "." + std::string(field);
        auto fields = CompileFields(TypeRegistry::Struct<S>(), j, inner);
        return [fields = std::move(fields)](S& dst, BindContext& b) {
            for (const auto& f : fields)
                f(&dst, b);
        };
    }
};

} // namespace engine
