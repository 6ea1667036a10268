#pragma once

#include "brenvals_core_export.h"

namespace bsql {

// The engine counts the memory it uses under one lock for the whole process, so that its bound
// (limits::kMemoryBytes) holds; threads that each run statements on a connection of their own
// then wait on each other at nearly every allocation. This gives the engine an allocator that
// keeps the same bound for the process with an atomic count instead of the lock. It must be
// called before the first database is opened: false when that is too late, and the engine then
// keeps its own allocator and bound.
BRENVALS_CORE_EXPORT bool useLockFreeEngineMemory();

}  // namespace bsql
