#pragma once
// Counts heap allocations made through operator new on the calling thread,
// so a test can check that a piece of code allocates nothing.
#include <cstdint>

namespace ThreadAllocations {
// Allocations this thread has made since it started.
std::uint64_t count();
}  // namespace ThreadAllocations
