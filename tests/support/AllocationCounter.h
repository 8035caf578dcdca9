#pragma once
// Counts heap allocations made through operator new, in every thread and in
// the calling thread, so a test or a benchmark can check or report what a
// piece of code allocates. The program that includes AllocationCounter.cpp
// replaces the global operator new (only one such file per program).
#include <cstdint>

namespace AllocationCounter {

// Allocations in every thread made while a Scope counted them (the count
// across threads costs a locked add per allocation, so it runs only then:
// code measured outside a Scope pays nothing for it).
std::uint64_t total();
// Allocations the calling thread has made since it started.
std::uint64_t thisThread();

// Allocations made while one of these lives, in every thread or, with
// Scope(true), in the thread that made it.
class Scope {
public:
    explicit Scope(bool thisThreadOnly = false);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    std::uint64_t count() const { return now() - start_; }

private:
    std::uint64_t now() const { return threadOnly_ ? thisThread() : total(); }

    bool threadOnly_;
    std::uint64_t start_;
};

}  // namespace AllocationCounter
