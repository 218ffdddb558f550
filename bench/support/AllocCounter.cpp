#include "support/AllocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

// Every heap allocation of the process passes through the C allocator: operator new, Bullet's aligned
// allocator, SQLite, libcurl and the standard library all end in malloc, calloc, realloc or an aligned variant.
// Defining those here makes the program's own symbols win over the C library's for every shared library too;
// each counts, then forwards to glibc's implementation.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_syncs{0};
std::atomic<bool> g_trace{false};
thread_local bool t_tracing = false;

// With tracing on, each allocation's call stack goes to stderr (raw, for addr2line), to find where a frame
// allocates.
void Trace() {
    if (t_tracing) return;
    t_tracing = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    static const char kHeader[] = "--- allocation\n";
    (void)!write(2, kHeader, sizeof kHeader - 1);
    backtrace_symbols_fd(frames, n, 2);
    t_tracing = false;
}

inline void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace.load(std::memory_order_relaxed)) [[unlikely]]
        Trace();
}
} // namespace

extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
// A realloc may move the block, so it counts as an allocation unless it only frees.
void* realloc(void* p, std::size_t size) {
    if (!p || size != 0) Count();
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

// Syncs to storage are counted the same way; each goes straight to the system call.
extern "C" {
int fsync(int fd) {
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return static_cast<int>(syscall(SYS_fsync, fd));
}
int fdatasync(int fd) {
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}
}

namespace nauro::bench {
uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
uint64_t SyncCount() { return g_syncs.load(std::memory_order_relaxed); }
void TraceAllocations(bool on) { g_trace.store(on, std::memory_order_relaxed); }
} // namespace nauro::bench
