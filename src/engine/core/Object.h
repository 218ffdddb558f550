#pragma once
// Base of everything with an identity: scene objects, components and assets.
// Liveness is tracked in a slot table so that `Ref<T>` can tell when its target has gone.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class TypeInfo;
class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};
// Main-thread table; index 0 is never handed out.
extern std::vector<ObjectSlot> g_objectSlots;
inline bool SlotAlive(uint32_t slot, uint32_t generation) {
    return slot != 0 && slot < g_objectSlots.size() && g_objectSlots[slot].generation == generation;
}
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    // Unique for the run, never reused.
    int GetInstanceID() const { return _instanceId; }
    uint32_t ObjectSlotIndex() const { return _slot; }
    uint32_t ObjectGeneration() const { return _generation; }
    // True once Destroy was called; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Whether this object's type is `type` or derives from it.
    bool IsA(const TypeInfo& type) const;

protected:
    bool _destroyRequested = false;
    friend class Engine;

private:
    int _instanceId;
    uint32_t _slot;
    uint32_t _generation;
};

// A non-owning reference that reads as empty once its target is destroyed.
// Works for any class derived from Object, and for interfaces implemented by one.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) {
        U* p = other.Get();
        Assign(p);
    }

    T* Get() const { return _ptr && detail::SlotAlive(_slot, _generation) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    void Assign(T* target) {
        _ptr = target;
        if (!target) return;
        const Object* obj;
        if constexpr (std::is_base_of_v<Object, T>)
            obj = target;
        else
            obj = dynamic_cast<const Object*>(target);
        if (!obj) {
            _ptr = nullptr;
            return;
        }
        _slot = obj->ObjectSlotIndex();
        _generation = obj->ObjectGeneration();
    }

    T* _ptr = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// Whether an object pointer still names a live object (for pointers held only briefly).
inline bool IsAlive(const Object* obj) {
    return obj && detail::SlotAlive(obj->ObjectSlotIndex(), obj->ObjectGeneration());
}

} // namespace engine
