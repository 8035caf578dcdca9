#pragma once
// Counts heap allocations made through operator new in the benchmark binary,
// so a benchmark can report allocations per iteration beside its time.
#include <cstdint>

namespace AllocationCounter {

// Allocations since the program started (every thread).
std::uint64_t total();

// Allocations made while one of these lives.
class Scope {
public:
    Scope() : start_(total()) {}
    std::uint64_t count() const { return total() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace AllocationCounter
