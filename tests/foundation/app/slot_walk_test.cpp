// The walk over the slots a library lists: an empty required slot is named with the path the code
// reaches it by, and a member that was declared without being listed is found.

#include "foundation/app/slot_walk.h"

#include <gtest/gtest.h>

#include <functional>

namespace foundation::app {
namespace {

// A library's hook struct as it stands once a new slot was declared and listed, but not wired.
struct PrintHooks {
    std::function<void()> start;
    std::function<bool()> busy;  // the new slot
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("start", start);
        walk.need("busy", busy);
    }
};

struct LibraryServices {
    int* table = nullptr;
    std::function<void(int)> optionalTrace;
    bool variant = false;
    PrintHooks print;
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("table", table);
        walk.optional("optionalTrace", optionalTrace);
        walk.plain(variant);
        walk.part("print", print);
    }
};

TEST(SlotWalk, AListedSlotThatNobodyWiredIsNamedByItsPath) {
    int table = 0;
    LibraryServices services;
    services.print.start = [] {};
    SlotWalk walk;
    walk.walk(QStringLiteral("library::services()"), services);
    walk.single(QStringLiteral("library::opener()"), true);
    EXPECT_EQ(walk.emptyRequired(), (QStringList{QStringLiteral("library::services().table"),
                                                 QStringLiteral("library::services().print.busy")}));
    EXPECT_EQ(walk.unlisted(), QStringList{});
    EXPECT_EQ(walk.walked().size(), 5u);  // the optional one is walked, not required

    services.table = &table;
    services.print.busy = [] { return false; };
    SlotWalk wired;
    wired.walk(QStringLiteral("library::services()"), services);
    EXPECT_EQ(wired.emptyRequired(), QStringList{});
}

// A slot declared in the struct and left out of its list: wherever it stands, the walk finds the gap.
struct FirstUnlisted {
    std::function<void()> forgotten;
    std::function<void()> listed;
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("listed", listed);
    }
};
struct MiddleUnlisted {
    bool flag = false;
    void* forgotten = nullptr;
    std::function<void()> listed;
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.plain(flag);
        walk.need("listed", listed);
    }
};
struct LastUnlisted {
    bool flag = false;
    std::function<void()> listed;
    bool other = false;
    int* forgotten = nullptr;
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.plain(flag);
        walk.need("listed", listed);
        walk.plain(other);
    }
};

TEST(SlotWalk, AMemberLeftOutOfTheListIsFound) {
    SlotWalk walk;
    walk.walk(QStringLiteral("first()"), FirstUnlisted{});
    walk.walk(QStringLiteral("middle()"), MiddleUnlisted{});
    walk.walk(QStringLiteral("last()"), LastUnlisted{});
    const QStringList unlisted = walk.unlisted();
    ASSERT_EQ(unlisted.size(), 3);
    EXPECT_TRUE(unlisted[0].startsWith(QStringLiteral("first(): "))) << unlisted[0].toStdString();
    EXPECT_TRUE(unlisted[1].startsWith(QStringLiteral("middle(): 15 bytes at offset 1")))
        << unlisted[1].toStdString();
    EXPECT_TRUE(unlisted[2].startsWith(QStringLiteral("last(): "))) << unlisted[2].toStdString();
    // Padding alone is no gap.
    SlotWalk padded;
    padded.walk(QStringLiteral("services()"), LibraryServices{});
    EXPECT_EQ(padded.unlisted(), QStringList{});
}

}  // namespace
}  // namespace foundation::app
