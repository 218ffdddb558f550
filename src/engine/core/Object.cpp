/*
 * Gives each Object an instance id and a slot in a shared table, and recycles the slots through a
 * free list kept inside the table.
 */
#include "engine/core/Object.h"

#include "engine/core/Type.h"

namespace engine {
namespace detail {
std::vector<ObjectSlot> g_objectSlots(1);
namespace {
uint32_t g_freeHead = 0;
int g_nextInstanceId = 1;
} // namespace
} // namespace detail

Object::Object() {
    using namespace detail;
    _instanceId = g_nextInstanceId++;
    if (g_freeHead != 0) {
        _slot = g_freeHead;
        g_freeHead = g_objectSlots[_slot].nextFree;
    } else {
        _slot = static_cast<uint32_t>(g_objectSlots.size());
        g_objectSlots.emplace_back();
    }
    g_objectSlots[_slot].object = this;
    _generation = g_objectSlots[_slot].generation;
}

Object::~Object() {
    using namespace detail;
    auto& s = g_objectSlots[_slot];
    s.object = nullptr;
    // A Ref that stored generation 1 stops matching once this makes it 2, even after a new object
    // takes the slot.
    ++s.generation;
    s.nextFree = g_freeHead;
    g_freeHead = _slot;
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo& info = TypeRegistry::RegisterRoot("Object");
    return info;
}

bool Object::IsA(const TypeInfo& type) const { return GetType().IsA(type); }

} // namespace engine
