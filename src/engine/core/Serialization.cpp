/*
 * Turns JSON content into field appliers and settles object references after the objects exist.
 * CompileFields matches the keys of a JSON object to a type's fields and collects one applier per
 * usable value. Appliers that meet a reference queue a fix-up in BindContext, and RunDeferred
 * later runs the queue, where Resolve and FindObject look up the target by path. Bad values are
 * reported through LoadContext with a shortened quote of the value, and loading goes on without
 * them.
 */
#include "engine/core/Serialization.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {
// Empty parts are left out together with their separator. Reference fix-ups rely on this: they
// pass a ready-made prefix as the file, with no place or field.
std::string Describe(const LoadContext& ctx, std::string_view field, std::string_view message) {
    std::string s = ctx.file;
    if (!ctx.where.empty()) s += ": " + ctx.where;
    if (!field.empty()) s += ": field '" + std::string(field) + "'";
    s += ": ";
    s += message;
    return s;
}
} // namespace

void LoadContext::Error(std::string_view field, std::string_view message) const {
    Debug::LogError("ERROR: " + Describe(*this, field, message));
}

void LoadContext::Warning(std::string_view field, std::string_view message) const {
    Debug::LogWarning(Describe(*this, field, message));
}

void BindContext::RunDeferred() {
    // Fix-ups can be added while running (nested templates); run until none are left.
    for (size_t i = 0; i < _deferred.size(); ++i) {
        // The fix-up is moved out before it is called because it may queue another one, and the
        // vector can then reallocate under a function still running. The index loop picks up such
        // additions for the same reason.
        auto fixup = std::move(_deferred[i].fixup);
        _deferred[i].target = nullptr;
        if (fixup) fixup();
    }
    _deferred.clear();
}

// Cancels the writes whose target lies in [begin, begin + size). Entries are blanked rather than
// erased, so positions in the queue hold while RunDeferred walks it. Fix-ups queued through Defer
// have no target and are left alone.
void BindContext::Invalidate(const void* begin, size_t size) {
    const auto* from = static_cast<const char*>(begin);
    for (Deferred& d : _deferred) {
        const auto* at = static_cast<const char*>(d.target);
        if (at && at >= from && at < from + size) {
            d.fixup = nullptr;
            d.target = nullptr;
        }
    }
}

// With a root in the scope the whole path is looked up below it, and an empty path names the root
// itself. With a list of roots the first segment picks the root: for "A/B/C" that is "A", start
// becomes 2 and "B/C" goes to Find. Among roots of the same name the first in the list wins.
GameObject* BindContext::FindObject(const Scope& scope, std::string_view path) const {
    size_t start = 0;
    GameObject* current = nullptr;
    if (scope.root) {
        current = scope.root;
    } else if (scope.roots) {
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (GameObject* r : *scope.roots)
            if (r->name == first) {
                current = r;
                break;
            }
        if (!current) return nullptr;
        start = slash == std::string_view::npos ? path.size() : slash + 1;
    }
    if (!current) return nullptr;
    if (start >= path.size()) return current;
    Transform* t = current->GetTransform().Find(path.substr(start));
    return t ? &t->GetGameObject() : nullptr;
}

Object* BindContext::Resolve(const Scope& scope, std::string_view path, const TypeInfo* type, bool (*accept)(Object*),
                             int index) const {
    GameObject* go = FindObject(scope, path);
    if (!go) return nullptr;
    // Without a type the object itself is preferred over its components, and index plays no part
    // in that case.
    if (!type && accept(go)) return go;
    for (const auto& c : go->Components())
        if ((!type || c->IsA(*type)) && accept(c.get()) && index-- == 0) return c.get();
    return nullptr;
}

std::vector<FieldApplier> CompileFields(const TypeInfo& type, const Json& j, LoadContext& ctx,
                                        std::initializer_list<std::string_view> skip) {
    std::vector<FieldApplier> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '$') continue;
        bool skipped = false;
        for (auto s : skip)
            skipped |= s == key;
        if (skipped) continue;
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Error(key, "unknown field of " + type.name + " (ignored)");
            continue;
        }
        // A value that fails to compile gives an empty applier and is dropped here, so the target
        // keeps what it had in that field while the other fields still apply.
        if (auto a = f->compile(it.value(), ctx)) out.push_back(std::move(a));
    }
    return out;
}

bool Serializer<Quaternion>::Parse(const Json& j, Quaternion& out, LoadContext& ctx, std::string_view field) {
    float v[4];
    if (j.is_array() && j.size() == 3 && detail::ParseFloats(j, v, 3)) return out = Euler(v[0], v[1], v[2]), true;
    // Content lists w last, whereas the constructor takes it first, hence v[3] in front.
    if (j.is_array() && j.size() == 4 && detail::ParseFloats(j, v, 4))
        return out = glm::normalize(Quaternion(v[3], v[0], v[1], v[2])), true;
    ctx.Error(field, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], found " + detail::Quote(j));
    return false;
}

namespace detail {
std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "nothing";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "the text " + Quote(j);
        case Json::value_t::boolean:
            return j.dump();
        default:
            return "the number " + Quote(j);
    }
}

// The result is at most 40 bytes plus the dots. The loop ends as soon as the text passes that
// length, so the rest of a large value is never visited.
std::string Quote(const Json& j) {
    constexpr size_t kMax = 40;
    std::string out;
    // Depth-first with an explicit stack of (container, next index): no recursion, and it stops once long enough.
    struct Open {
        const Json* value;
        size_t next;
        Json::const_iterator it;
    };
    std::vector<Open> stack;
    const auto emit = [&](const Json& v) {
        if (v.is_array() || v.is_object()) {
            out += v.is_array() ? '[' : '{';
            stack.push_back({&v, 0, v.begin()});
        } else if (v.is_string() && v.get_ref<const std::string&>().size() > kMax) {
            out += Json(v.get_ref<const std::string&>().substr(0, kMax)).dump();
        } else {
            out += v.dump();
        }
    };
    emit(j);
    while (!stack.empty() && out.size() <= kMax) {
        Open& top = stack.back();
        if (top.it == top.value->end()) {
            out += top.value->is_array() ? ']' : '}';
            stack.pop_back();
            continue;
        }
        // The same spelling as dump(), so a short value reads exactly as it does in the file's compact form.
        if (top.next++ > 0) out += ',';
        if (top.value->is_object()) out += Json(top.it.key()).dump() + ':';
        const Json& item = *top.it;
        // Step on before emit: a nested container pushes onto the stack, which may reallocate and
        // leave top dangling. The item reference stays good because it points into the JSON value,
        // not the stack.
        ++top.it;
        emit(item);
    }
    if (out.size() > kMax || !stack.empty()) {
        // Cut at a character boundary of UTF-8.
        size_t cut = std::min(out.size(), kMax);
        // A byte of the form 10xxxxxx continues a character. If a two-byte character sits at 39
        // and 40, the cut moves back to 39 and drops it whole.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
        out += "...";
    }
    return out;
}

// Elements before a bad one have already been written when this returns false, so out must be
// discarded then.
bool ParseFloats(const Json& j, float* out, int count) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ParseColor(const Json& j, Vector4& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {0, 0, 0, 1};
        if (!ParseFloats(j, v, static_cast<int>(j.size()))) return false;
        out = Vector4(v[0], v[1], v[2], v[3]);
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Alpha stays 255 when the text has only six digits. "#FF8000" gives a count of 3 and
        // parts 255, 128, 0, 255, which become about (1, 0.502, 0, 1).
        unsigned parts[4] = {0, 0, 0, 255};
        const size_t count = (s.size() - 1) / 2;
        for (size_t i = 0; i < count; ++i) {
            const std::string hex = s.substr(1 + 2 * i, 2);
            char* end = nullptr;
            parts[i] = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
            if (end != hex.c_str() + 2) return false;
        }
        out = Vector4(parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f);
        return true;
    }
    return false;
}
} // namespace detail

} // namespace engine
