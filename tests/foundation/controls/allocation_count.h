#pragma once
// Counts the heap allocations (operator new) the current thread makes while a counter lives, so a
// test can tell whether painting costs an allocation per row.

namespace controls_test {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    long long count() const;

private:
    long long start_;
};

}  // namespace controls_test
