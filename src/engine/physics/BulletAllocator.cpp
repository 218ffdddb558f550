// Bullet's memory goes through a recycling pool: its broadphase tree frees and makes nodes whenever an object
// moves between its static and moving sets (a ghost that floats now and then), and its arrays grow and shrink
// with the contacts, so with the system allocator a steady game frame would still allocate. Blocks of up to
// 1 KiB are kept on free lists by size and handed out again; larger or more aligned ones go to the system.
// Installed by a static initialiser, before any Bullet object exists, so every block Bullet frees came from here.
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64; // blocks up to 1 KiB are pooled

// Sits just before every block handed out.
struct alignas(16) Header {
    uint32_t sizeClass; // 0: not pooled
    uint32_t unused;
    void* raw; // what the system allocator returned
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* lists[kClasses + 1] = {};
};

Pool& ThePool() {
    static Pool* pool = new Pool; // never destroyed: Bullet objects may outlive static destructors
    return *pool;
}

void* PoolAllocate(std::size_t size, int alignment) {
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule;
    if (alignment <= static_cast<int>(kGranule) && sizeClass >= 1 && sizeClass <= kClasses) {
        Pool& pool = ThePool();
        {
            std::lock_guard lock(pool.mutex);
            if (FreeBlock* block = pool.lists[sizeClass]) {
                pool.lists[sizeClass] = block->next;
                return block;
            }
        }
        void* raw = std::malloc(sizeof(Header) + sizeClass * kGranule);
        if (!raw) return nullptr;
        auto* header = static_cast<Header*>(raw);
        header->sizeClass = static_cast<uint32_t>(sizeClass);
        header->raw = raw;
        return header + 1;
    }
    const std::size_t align = std::max<std::size_t>(static_cast<std::size_t>(alignment), kGranule);
    void* raw = std::malloc(size + align + sizeof(Header));
    if (!raw) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw) + sizeof(Header);
    auto* block = reinterpret_cast<void*>((start + align - 1) / align * align);
    Header* header = static_cast<Header*>(block) - 1;
    header->sizeClass = 0;
    header->raw = raw;
    return block;
}

void PoolFree(void* block) {
    if (!block) return;
    Header* header = static_cast<Header*>(block) - 1;
    if (header->sizeClass == 0) {
        std::free(header->raw);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.lists[header->sizeClass];
    pool.lists[header->sizeClass] = freed;
}

[[maybe_unused]] const bool g_installed = [] {
    btAlignedAllocSetCustomAligned(&PoolAllocate, &PoolFree);
    return true;
}();

} // namespace
} // namespace engine::detail
