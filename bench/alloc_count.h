// alloc_count.h -- counts a benchmark's heap allocations: while `g_counting` is on, every
// operator new adds one to `g_allocations`. It replaces the global operator new, so include it in
// one file of a program only.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};
inline bool g_counting = false;

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
