#include "bench/support/Allocations.h"

#include <cstdlib>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
// g++ pairs the malloc inside the replaced operator new with the free inside the replaced delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
size_t allocations = 0;
}  // namespace

namespace bench_support {

size_t Allocations() {
    return allocations;
}

}  // namespace bench_support

// The replacements live beside the counter, so a program that reads the count links them.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
