#pragma once
// `tMonsterList`: a list that owns its items and can keep them sorted by a compare event, refuse
// duplicates, refuse items through an accept event, and report every item that leaves it by deletion
// through a delete event, just before it frees it. Destroying or clearing the list deletes every item.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace measuring::stats {

template <typename T>
class tMonsterList {
public:
    // Negative: item sorts before key; 0: equal; positive: after.
    using CompareEvent = std::function<std::int16_t(const T* item, const T* key)>;
    using DeleteEvent = std::function<void(T* item)>;
    using AcceptEvent = std::function<bool(const T* item)>;

    // The most items a list holds.
    static constexpr int kMaxItems = 0x7FFFFFF;

    tMonsterList() = default;
    virtual ~tMonsterList() { Clear(); }
    tMonsterList(const tMonsterList&) = delete;
    tMonsterList& operator=(const tMonsterList&) = delete;

    bool Duplicates = true;
    bool Sorted = false;
    CompareEvent OnCompare;
    DeleteEvent OnDelete;
    AcceptEvent OnAccept;

    // The index the item went to, or -1 when it was refused (it is freed then).
    int Add(std::unique_ptr<T> item) {
        if (OnAccept && !OnAccept(item.get())) {
            return -1;
        }
        if (Count() >= kMaxItems) {
            throw std::length_error("list index out of bounds");
        }
        int index = Count();
        if (Sorted && OnCompare) {
            int at = 0;
            if (Search(item.get(), at) && !Duplicates) {
                return -1;
            }
            index = at;
        }
        items_.insert(items_.begin() + index, std::move(item));
        return index;
    }

    // Binary search: whether an equal item exists, and where the key goes. With duplicates allowed
    // the position is the first item not before the key, so a new item goes in front of its equals.
    virtual bool Search(const T* key, int& index) const {
        int lo = 0;
        int hi = Count() - 1;
        bool found = false;
        while (hi >= lo) {
            const int mid = (lo + hi) / 2;
            const int c = Compare(items_[static_cast<std::size_t>(mid)].get(), key);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) {
                    found = true;
                    if (!Duplicates) {
                        lo = mid;
                    }
                }
            }
        }
        index = lo;
        return found;
    }

    virtual int Compare(const T* item, const T* key) const { return OnCompare ? OnCompare(item, key) : 0; }

    // Takes the item at index out of the list, reports it to the delete event and frees it.
    void Delete(int index) {
        if (index < 0 || index >= Count()) {
            throw std::out_of_range("list index out of bounds");
        }
        std::unique_ptr<T> item = std::move(items_[static_cast<std::size_t>(index)]);
        items_.erase(items_.begin() + index);
        Notify(item.get());
    }

    void Clear() {
        while (!items_.empty()) {
            Delete(Count() - 1);
        }
    }

    int Count() const { return static_cast<int>(items_.size()); }
    T* Items(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
    T* operator[](int index) const { return Items(index); }

protected:
    virtual void Notify(T* item) {
        if (OnDelete) {
            OnDelete(item);
        }
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace measuring::stats
