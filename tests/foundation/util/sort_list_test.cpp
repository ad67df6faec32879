/*
 * Checks a list of record pointers, both as a plain appending list and as one kept in key order.
 * The records belong to a small subclass, which also logs the ids given to the delete event and
 * the codes given to the error hook. A test fills the list, calls an operation and compares the
 * keys, the logs or the returned index with literal values. Records outlive their stay in the
 * list, so a refused or dropped one can still be looked at.
 */
#include "foundation/util/sort_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

using foundation::util::Duplicates;
using foundation::util::SortListError;
using foundation::util::TSortList;

namespace {

struct Rec {
    int key = 0;
    int id = 0;
};

// Owns the records and remembers what the list handed back and which errors it reported.
class RecordList : public TSortList<Rec> {
public:
    // The lambda only keeps this, because the base is built before deleted exists; it may run only
    // once construction is over.
    explicit RecordList(CompareEvent compare = byKey)
        : TSortList<Rec>(std::move(compare), [this](Rec* item) { deleted.push_back(item->id); }) {}
    // The delete event uses members of this class, which are gone by the time the base clears.
    ~RecordList() override { Clear(); }

    Rec* make(int key) {
        // The size is read before the push, so ids count up from 0 in order of creation: the third
        // record made has id 2.
        store.push_back({key, static_cast<int>(store.size())});
        return &store.back();
    }
    // Dereferences each slot, so it must not be called while the list holds null slots.
    std::vector<int> keys() const {
        std::vector<int> result;
        for (int i = 0; i < Count(); ++i) {
            result.push_back(Get(i)->key);
        }
        return result;
    }

    // Compares rather than subtracts, so keys far apart cannot overflow the int result.
    static int byKey(const Rec* a, const Rec* b) { return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0); }

    // A deque, since push_back leaves pointers to its elements valid; the list holds such
    // pointers, and a growing vector would leave them dangling.
    std::deque<Rec> store;
    std::vector<int> deleted;
    mutable std::vector<SortListError> errors;

protected:
    // Records the code and returns, so a test can go on and look at the list after a bad call.
    void Error(SortListError what, std::int64_t) const override { errors.push_back(what); }
};

}  // namespace

TEST(SortList, SortedAddFollowsTheDuplicateMode) {
    struct Case {
        Duplicates mode;
        std::vector<int> results;  // of Add(5), Add(3), Add(5)
        std::vector<int> keys;
    };
    // 5 lands at 0 and 3 goes in front of it, also at 0. The second 5 then meets its equal at
    // index 1: if accepted it is put there, if refused Add answers -1.
    const Case cases[] = {
        {Duplicates::Ignore, {0, 0, -1}, {3, 5}},
        {Duplicates::Accept, {0, 0, 1}, {3, 5, 5}},
        {Duplicates::Error, {0, 0, -1}, {3, 5}},
    };
    for (const Case& c : cases) {
        RecordList list;
        list.SetSorted(true);
        list.SetDuplicates(c.mode);
        std::vector<int> results;
        Rec* second5 = nullptr;
        for (int key : {5, 3, 5}) {
            Rec* rec = list.make(key);
            results.push_back(list.Add(rec));
            second5 = rec;
        }
        EXPECT_EQ(results, c.results) << int(c.mode);
        EXPECT_EQ(list.keys(), c.keys) << int(c.mode);
        if (c.mode == Duplicates::Accept) {
            EXPECT_EQ(list.Get(1), second5);  // equal items go in front of the existing ones
        } else {
            EXPECT_EQ(list.IndexOf(second5), -1);
        }
        EXPECT_TRUE(list.deleted.empty()) << "a refused record stays with the caller";
    }
}

TEST(SortList, NewListIsUnsortedAcceptsDuplicatesAndAppends) {
    RecordList list;
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(list.DuplicateMode(), Duplicates::Accept);
    for (int key : {5, 3, 5, 1}) {
        list.Add(list.make(key));
    }
    EXPECT_EQ(list.keys(), (std::vector<int>{5, 3, 5, 1}));
}

TEST(SortList, FindGivesFoundFlagAndInsertionPoint) {
    struct Case {
        std::vector<int> keys;
        int key;
        bool found;
        int index;
    };
    // A found key gives the lowest index of its equal run, so 3 in 1,3,3,3,3,5 gives 1. A missing
    // key gives the number of smaller keys: 4 in 1,3,5 gives 2, and 6 gives 3, the end.
    const Case cases[] = {
        {{}, 4, false, 0},
        {{1, 3, 5}, 4, false, 2},
        {{1, 3, 5}, 0, false, 0},
        {{1, 3, 5}, 6, false, 3},
        {{1, 3, 5}, 3, true, 1},
        {{1, 3, 5}, 1, true, 0},
        {{1, 3, 5}, 5, true, 2},
        {{5, 5, 5}, 5, true, 0},
        {{1, 3, 3, 3, 3, 5}, 3, true, 1},
        {{1, 3, 3, 3, 3, 5}, 4, false, 5},
    };
    for (const Case& c : cases) {
        RecordList list;
        for (int key : c.keys) {
            // The list stays in unsorted mode here, so the keys of a case must already be listed
            // in ascending order.
            list.Add(list.make(key));
        }
        Rec key{c.key, -1};
        // No case expects -7, so an index that Find left unset would show.
        int index = -7;
        EXPECT_EQ(list.Find(&key, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
}

TEST(SortList, CapacityGrowsByFourThenSixteenThenAQuarter) {
    RecordList list;
    std::vector<int> capacities;
    for (int i = 0; i < 95; ++i) {
        list.Add(list.make(i));
        if (capacities.empty() || capacities.back() != list.Capacity()) {
            capacities.push_back(list.Capacity());
        }
    }
    // From 0 the steps are 4, 4, 4, then 16 up to 76, then 76 / 4 = 19, which gives 95. The 95
    // records fill that exactly, so the next Add must grow again, by 95 / 4 = 23 after rounding
    // down.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
    list.Add(list.make(95));
    EXPECT_EQ(list.Capacity(), 95 + 23);
}

TEST(SortList, ForAllStopsAtTheFirstResultOtherThanMinusOne) {
    RecordList list;
    // The callback would answer 5, so -1 shows that it never ran.
    EXPECT_EQ(list.ForAll([](int, Rec*) { return 5; }), -1) << "empty list";
    for (int key : {10, 20, 30, 40}) {
        list.Add(list.make(key));
    }
    list.Put(1, nullptr);  // empty slots are passed over
    std::vector<int> seen;
    const int result = list.ForAll([&](int index, Rec* rec) {
        seen.push_back(index);
        // Dereferenced without a null check, which relies on ForAll passing over slot 1. The 77 at
        // index 2 ends the walk, so index 3 is never seen.
        return rec->key == 30 ? 77 : -1;
    });
    EXPECT_EQ(result, 77);
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(list.ForAll([](int, Rec*) { return -1; }), -1);
}

TEST(SortList, SortNowOrdersRandomDataAndKeepsEveryRecord) {
    // The second compare event answers distances, not just -1/0/1.
    const RecordList::CompareEvent events[] = {
        RecordList::byKey,
        [](const Rec* a, const Rec* b) { return a->key - b->key; },
    };
    for (const auto& event : events) {
        for (int size : {2, 3, 17, 1000}) {
            for (int range : {3, 1000000}) {  // many equal keys, and mostly distinct ones
                RecordList list(event);
                std::mt19937 random(static_cast<unsigned>(size * 31 + range));
                for (int i = 0; i < size; ++i) {
                    list.Add(list.make(static_cast<int>(random() % range)));
                }
                std::vector<int> expected = list.keys();
                std::sort(expected.begin(), expected.end());
                list.SetSorted(true);
                EXPECT_EQ(list.keys(), expected) << size << " " << range;
                // Equal keys alone would not show one record stored twice in place of another with
                // the same key, so the pointers are checked for repeats too.
                std::vector<const Rec*> pointers;
                for (int i = 0; i < list.Count(); ++i) {
                    pointers.push_back(list.Get(i));
                }
                std::sort(pointers.begin(), pointers.end());
                EXPECT_EQ(std::unique(pointers.begin(), pointers.end()), pointers.end());
            }
        }
    }
}

TEST(SortList, SwitchingSortedOffKeepsTheOrderAndAppends) {
    RecordList list;
    for (int key : {4, 2, 9}) {
        list.Add(list.make(key));
    }
    list.SetSorted(true);
    // Switching off undoes nothing: 2, 4, 9 stays, and 1 then goes to the end although it is the
    // smallest key.
    list.SetSorted(false);
    list.Add(list.make(1));
    EXPECT_EQ(list.keys(), (std::vector<int>{2, 4, 9, 1}));
}

TEST(SortList, EveryRecordLeavingTheListGoesToTheDeleteEvent) {
    RecordList list;
    for (int key : {0, 1, 2, 3, 4, 5}) {
        list.Add(list.make(key));
    }
    list.Delete(1);
    EXPECT_EQ(list.deleted, (std::vector<int>{1}));
    EXPECT_EQ(list.keys(), (std::vector<int>{0, 2, 3, 4, 5}));
    // Five records are left, and cutting to three drops them from the end: id 5, then id 4.
    list.SetCount(3);
    EXPECT_EQ(list.deleted, (std::vector<int>{1, 5, 4}));
    list.Clear();
    EXPECT_EQ(list.deleted, (std::vector<int>{1, 5, 4, 3, 2, 0}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);

    std::vector<int> destroyed;
    {
        // This is the plain base class, so its own destructor must empty the list. No compare
        // event is needed, since Add only appends here.
        TSortList<Rec> owned(nullptr, [&](Rec* rec) { destroyed.push_back(rec->id); });
        static Rec a{1, 10}, b{2, 20};
        owned.Add(&a);
        owned.Add(&b);
    }
    EXPECT_EQ(destroyed, (std::vector<int>{20, 10}));
}

TEST(SortList, SetCountFillsNewSlotsWithNull) {
    RecordList list;
    list.Add(list.make(1));
    list.SetCount(6);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Get(0)->key, 1);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(list.Get(i), nullptr);
    }
    list.Clear();
    EXPECT_EQ(list.deleted, (std::vector<int>{0})) << "empty slots are not handed to the delete event";
}

TEST(SortList, BadIndexOrSizeReportsAnErrorAndChangesNothing) {
    using Action = std::function<void(RecordList&)>;
    struct Case {
        const char* name;
        Action action;
        SortListError error;
    };
    // With three records, 0 to 2 are valid for Get, Put and Delete, while Insert also takes 3,
    // which appends. 134217728 is 2 to the power 27 and is refused both as a capacity and as a
    // count.
    const Case cases[] = {
        {"Get(-1)", [](RecordList& l) { EXPECT_EQ(l.Get(-1), nullptr); }, SortListError::Index},
        {"Get(count)", [](RecordList& l) { EXPECT_EQ(l.Get(3), nullptr); }, SortListError::Index},
        {"Put(count)", [](RecordList& l) { l.Put(3, l.make(9)); }, SortListError::Index},
        {"Delete(-1)", [](RecordList& l) { l.Delete(-1); }, SortListError::Index},
        {"Delete(count)", [](RecordList& l) { l.Delete(3); }, SortListError::Index},
        {"Insert(count+1)", [](RecordList& l) { l.Insert(4, l.make(9)); }, SortListError::Index},
        {"Insert(-1)", [](RecordList& l) { l.Insert(-1, l.make(9)); }, SortListError::Index},
        {"SetCapacity below count", [](RecordList& l) { l.SetCapacity(2); }, SortListError::Capacity},
        {"SetCapacity above limit", [](RecordList& l) { l.SetCapacity(134217728); }, SortListError::Capacity},
        {"SetCount(-1)", [](RecordList& l) { l.SetCount(-1); }, SortListError::Count},
        {"SetCount above limit", [](RecordList& l) { l.SetCount(134217728); }, SortListError::Count},
    };
    for (const Case& c : cases) {
        RecordList list;
        for (int key : {7, 8, 9}) {
            list.Add(list.make(key));
        }
        const int capacity = list.Capacity();
        c.action(list);
        EXPECT_EQ(list.errors, std::vector<SortListError>{c.error}) << c.name;
        EXPECT_EQ(list.keys(), (std::vector<int>{7, 8, 9})) << c.name;
        EXPECT_EQ(list.Capacity(), capacity) << c.name;
        EXPECT_TRUE(list.deleted.empty()) << c.name;
    }
}

TEST(SortList, InsertAndIndexOfWorkOnPointers) {
    RecordList list;
    Rec* a = list.make(1);
    Rec* b = list.make(1);
    list.Add(a);
    list.Insert(0, b);
    list.Insert(2, list.make(3));
    EXPECT_EQ(list.IndexOf(b), 0);
    EXPECT_EQ(list.IndexOf(a), 1);
    Rec other{1, 99};
    EXPECT_EQ(list.IndexOf(&other), -1) << "an equal record is not the same pointer";
}

TEST(SortList, CompareWithoutEventAnswersOne) {
    TSortList<Rec> list(nullptr, nullptr);
    Rec a{1, 0}, b{1, 1};
    EXPECT_EQ(list.Compare(&a, &b), 1);
    // The size of the event's answer is dropped: 1 against 5 gives -4000, and Compare returns -1.
    RecordList withEvent([](const Rec* x, const Rec* y) { return (x->key - y->key) * 1000; });
    EXPECT_EQ(withEvent.Compare(&a, &b), 0);
    b.key = 5;
    EXPECT_EQ(withEvent.Compare(&a, &b), -1);
    EXPECT_EQ(withEvent.Compare(&b, &a), 1);
}
