// The window tests' program replaces the global operator new with one that counts, per thread, while
// an AllocationCount lives; everything else goes to malloc as usual.

#include "foundation/controls/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long long allocations = 0;
thread_local int counters = 0;

void* allocate(std::size_t size) {
    if (counters > 0) {
        ++allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace controls_test {

AllocationCount::AllocationCount() : start_(allocations) {
    ++counters;
}

AllocationCount::~AllocationCount() {
    --counters;
}

long long AllocationCount::count() const {
    return allocations - start_;
}

}  // namespace controls_test

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
