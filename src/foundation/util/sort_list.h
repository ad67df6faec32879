#pragma once
// A list of pointers to records that can keep itself sorted with the owner's compare event.
//
// The list never frees a record: every record that leaves it (Delete, Clear, a shrinking SetCount,
// destruction) is handed to the delete event, where the owner frees it. The event store and the system
// tables rely on the exact insertion point: a sorted Add puts a new record in front of its equals, and
// the duplicate mode decides whether an equal record is taken at all.
//
// A bad index, count or capacity calls the overridable Error and then leaves the list as it was; the
// list never reads or writes outside its own slots. The list belongs to one owner and one thread.
// A class that derives from the list and whose delete event uses its own members calls Clear() in its
// destructor: by the time the base destructor clears, those members are gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace foundation::util {

enum class SortListError { Index, Count, Capacity };

// What a sorted Add does with a record equal to one already in the list.
enum class Duplicates : std::uint8_t { Ignore = 0, Accept = 1, Error = 2 };

template <typename T>
class TSortList {
public:
    // Below 0 when a sorts before b, 0 when equal, above 0 when after.
    using CompareEvent = std::function<int(const T* a, const T* b)>;
    using DeleteEvent = std::function<void(T* item)>;

    static constexpr int kMaxListSize = 134217727;

    TSortList(CompareEvent compare, DeleteEvent onDelete)
        : compare_(std::move(compare)), delete_(std::move(onDelete)) {}
    TSortList(const TSortList&) = delete;
    TSortList& operator=(const TSortList&) = delete;
    virtual ~TSortList() { Clear(); }

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    bool Sorted() const { return sorted_; }
    Duplicates DuplicateMode() const { return duplicates_; }
    void SetDuplicates(Duplicates mode) { duplicates_ = mode; }

    // Index of the new item, or -1 when a sorted list refuses an equal item (modes Ignore and Error;
    // the item then stays with the caller) or the list cannot grow.
    int Add(T* item) {
        int index = count_;
        if (sorted_) {
            if (Find(item, index) && duplicates_ != Duplicates::Accept) {
                return -1;
            }
        }
        return insertAt(index, item) ? index : -1;
    }

    // For a list whose delete event frees its items: the list takes the item when it is added; a
    // refused one is freed on return.
    int Add(std::unique_ptr<T> item) {
        const int index = Add(item.get());
        if (index >= 0) {
            static_cast<void>(item.release());
        }
        return index;
    }

    void Insert(int index, T* item) {
        if (index < 0 || index > count_) {
            Error(SortListError::Index, index);
            return;
        }
        insertAt(index, item);
    }

    // Hands the item to the delete event, then closes the gap.
    void Delete(int index) {
        if (!validIndex(index)) {
            Error(SortListError::Index, index);
            return;
        }
        if (T* item = items_[index]; item != nullptr && delete_) {
            delete_(item);
        }
        for (int i = index; i < count_ - 1; ++i) {
            items_[i] = items_[i + 1];
        }
        --count_;
    }

    // Deletes from the last item to the first, then frees the slots.
    void Clear() {
        while (count_ > 0) {
            Delete(count_ - 1);
        }
        items_.reset();
        capacity_ = 0;
    }

    T* Get(int index) const {
        if (!validIndex(index)) {
            Error(SortListError::Index, index);
            return nullptr;
        }
        return items_[index];
    }

    void Put(int index, T* item) {
        if (!validIndex(index)) {
            Error(SortListError::Index, index);
            return;
        }
        items_[index] = item;
    }

    // Index of this very pointer, or -1.
    int IndexOf(const T* item) const {
        for (int i = 0; i < count_; ++i) {
            if (items_[i] == item) {
                return i;
            }
        }
        return -1;
    }

    // Binary search. index receives the first position whose item does not sort before key, which is
    // where Add inserts; the result says whether an equal item exists.
    bool Find(const T* key, int& index) const {
        bool found = false;
        int low = 0;
        int high = count_ - 1;
        while (low <= high) {
            const int middle = (low + high) / 2;
            const int result = Compare(items_[middle], key);
            if (result < 0) {
                low = middle + 1;
            } else {
                high = middle - 1;
                if (result == 0) {
                    found = true;
                }
            }
        }
        index = low;
        return found;
    }

    // Switching on sorts the present items at once; switching off keeps their order.
    void SetSorted(bool sorted) {
        if (sorted && !sorted_) {
            SortNow();
        }
        sorted_ = sorted;
    }

    // Quick sort (not stable); needs a compare event and more than one item.
    void SortNow() {
        if (compare_ && count_ > 1) {
            recursiveSort(0, count_ - 1);
        }
    }

    void SetCapacity(int capacity) {
        if (capacity < count_ || capacity > kMaxListSize) {
            Error(SortListError::Capacity, capacity);
            return;
        }
        if (capacity == capacity_) {
            return;
        }
        std::unique_ptr<T*[]> grown = capacity > 0 ? std::make_unique<T*[]>(capacity) : nullptr;
        for (int i = 0; i < count_; ++i) {
            grown[i] = items_[i];
        }
        items_ = std::move(grown);
        capacity_ = capacity;
    }

    // Growing fills the new slots with nullptr; shrinking deletes the items beyond the new count.
    void SetCount(int count) {
        if (count < 0 || count > kMaxListSize) {
            Error(SortListError::Count, count);
            return;
        }
        if (count > capacity_) {
            SetCapacity(count);
            if (count > capacity_) {
                return;
            }
        }
        while (count_ > count) {
            Delete(count_ - 1);
        }
        for (int i = count_; i < count; ++i) {
            items_[i] = nullptr;
        }
        count_ = count;
    }

    // Calls callback(index, item) for every non-null item in index order while it returns -1; returns
    // the first other result, or -1.
    template <typename Callback>
    int ForAll(Callback&& callback) {
        for (int i = 0; i < count_; ++i) {
            if (items_[i] == nullptr) {
                continue;
            }
            const int result = callback(i, items_[i]);
            if (result != -1) {
                return result;
            }
        }
        return -1;
    }

    // The compare event's sign as -1, 0 or 1 (an event may answer any negative or positive number);
    // without a compare event every item counts as sorting after the other.
    signed char Compare(const T* a, const T* b) const {
        if (!compare_) {
            return 1;
        }
        const int result = compare_(a, b);
        return static_cast<signed char>((result > 0) - (result < 0));
    }

protected:
    // Called on a bad index, count or capacity; the operation is then left undone.
    virtual void Error(SortListError /*what*/, std::int64_t /*value*/) const {}

    // Capacities above 64 grow by a quarter, above 8 by 16, smaller ones by 4.
    virtual void Grow() {
        int delta = 4;
        if (capacity_ > 64) {
            delta = capacity_ / 4;
        } else if (capacity_ > 8) {
            delta = 16;
        }
        SetCapacity(capacity_ + delta);
    }

private:
    bool validIndex(int index) const { return index >= 0 && index < count_; }

    bool insertAt(int index, T* item) {
        if (count_ == capacity_) {
            Grow();
            if (count_ >= capacity_) {
                return false;
            }
        }
        for (int i = count_; i > index; --i) {
            items_[i] = items_[i - 1];
        }
        items_[index] = item;
        ++count_;
        return true;
    }

    // Hoare partitioning around the record in the middle position; the smaller part is sorted by
    // recursion and the larger one by the loop, so the depth stays logarithmic. The bounds on the two
    // scans keep an inconsistent compare event from running past the range.
    void recursiveSort(int low, int high) {
        while (low < high) {
            const T* pivot = items_[low + (high - low) / 2];
            int i = low;
            int j = high;
            while (i <= j) {
                while (i < high && Compare(pivot, items_[i]) == 1) {
                    ++i;
                }
                while (j > low && Compare(items_[j], pivot) == 1) {
                    --j;
                }
                if (i <= j) {
                    std::swap(items_[i], items_[j]);
                    ++i;
                    --j;
                }
            }
            if (j - low < high - i) {
                if (low < j) {
                    recursiveSort(low, j);
                }
                low = i;
            } else {
                if (i < high) {
                    recursiveSort(i, high);
                }
                high = j;
            }
        }
    }

    std::unique_ptr<T*[]> items_;
    int count_ = 0;
    int capacity_ = 0;
    bool sorted_ = false;
    Duplicates duplicates_ = Duplicates::Accept;
    CompareEvent compare_;
    DeleteEvent delete_;
};

}  // namespace foundation::util
