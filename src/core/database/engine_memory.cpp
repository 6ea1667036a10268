#include "database/engine_memory.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "database/working_database.h"

namespace bsql {

namespace {

// Each block carries its size in front of it, which keeps the engine's blocks aligned for any
// type.
constexpr std::size_t kHeader = 16;

std::atomic<sqlite3_int64> inUse{0};

sqlite3_int64 rounded(int bytes) {
    return (sqlite3_int64(bytes) + 7) & ~sqlite3_int64(7);
}

// Takes size bytes from the bound; false, taking nothing, when they would go over it.
bool reserve(sqlite3_int64 size) {
    if (inUse.fetch_add(size, std::memory_order_relaxed) + size <= limits::kMemoryBytes)
        return true;
    inUse.fetch_sub(size, std::memory_order_relaxed);
    return false;
}

sqlite3_int64& sizeOf(void* block) {
    return *reinterpret_cast<sqlite3_int64*>(static_cast<char*>(block) - kHeader);
}

void* allocate(int bytes) {
    const sqlite3_int64 size = rounded(bytes);
    if (!reserve(size)) return nullptr;
    auto* base = static_cast<char*>(std::malloc(std::size_t(size) + kHeader));
    if (!base) {
        inUse.fetch_sub(size, std::memory_order_relaxed);
        return nullptr;
    }
    void* block = base + kHeader;
    sizeOf(block) = size;
    return block;
}

void release(void* block) {
    if (!block) return;
    inUse.fetch_sub(sizeOf(block), std::memory_order_relaxed);
    std::free(static_cast<char*>(block) - kHeader);
}

void* resize(void* block, int bytes) {
    if (!block) return allocate(bytes);
    const sqlite3_int64 old = sizeOf(block), size = rounded(bytes);
    if (size > old && !reserve(size - old)) return nullptr;
    auto* base = static_cast<char*>(
        std::realloc(static_cast<char*>(block) - kHeader, std::size_t(size) + kHeader));
    if (!base) {
        if (size > old) inUse.fetch_sub(size - old, std::memory_order_relaxed);
        return nullptr;
    }
    if (size < old) inUse.fetch_sub(old - size, std::memory_order_relaxed);
    void* moved = base + kHeader;
    sizeOf(moved) = size;
    return moved;
}

int blockSize(void* block) {
    return block ? int(sizeOf(block)) : 0;
}

int roundUp(int bytes) {
    return int(rounded(bytes));
}

int start(void*) {
    return SQLITE_OK;
}

void stop(void*) {}

}  // namespace

bool useLockFreeEngineMemory() {
    static const sqlite3_mem_methods kMethods = {allocate, release, resize, blockSize,
                                                 roundUp,  start,   stop,   nullptr};
    // Both or neither: the engine's own bound needs its count, which needs the lock.
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &kMethods) != SQLITE_OK) return false;
    if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK) return false;
    return true;
}

}  // namespace bsql
