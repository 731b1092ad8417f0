#pragma once
// Every allocation of the program that includes this (in one of its files) is counted: CountedLive
// bytes held now, CountedPeak the most held since it was last set. Atomic, for the threads of the
// outline's simplifier.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

inline std::atomic<std::size_t> CountedLive = 0, CountedPeak = 0;

namespace counting_heap {

// Each block carries its size in front, so that the unsized delete can count it.
constexpr std::size_t Header = alignof(std::max_align_t);

inline void* Allocate(std::size_t n) {
    void* block = std::malloc(n + Header);
    if (!block) return nullptr;
    *static_cast<std::size_t*>(block) = n;
    const std::size_t live = CountedLive += n;
    std::size_t peak = CountedPeak;
    while (live > peak && !CountedPeak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + Header;
}

inline void Release(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - Header;
    CountedLive -= *static_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace counting_heap

void* operator new(std::size_t n) {
    if (void* p = counting_heap::Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counting_heap::Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counting_heap::Allocate(n); }
void operator delete(void* p) noexcept { counting_heap::Release(p); }
void operator delete[](void* p) noexcept { counting_heap::Release(p); }
void operator delete(void* p, std::size_t) noexcept { counting_heap::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { counting_heap::Release(p); }
