// Views of the database store: which events a load brings, in which order, and how user filters,
// cancelling, acknowledging and adding during a view behave.

#include "db_fixture.h"

using namespace events;
using namespace events::database;
using namespace events::database::test;

namespace {

using Handles = std::vector<std::int32_t>;

EventRecord acknowledged(std::int32_t time, const QString& channel) {
    EventRecord r = alarm(kLimitViolation, time, channel);
    r.set(field::AlarmAckTime, time + 5);
    return r;
}

class Views : public DbTest {
protected:
    // Writes the events of the table below straight into the database (not into a view), by name.
    void fill(TdbBasedEventFileAdapter& store) {
        const std::pair<const char*, EventRecord> events[] = {
            {"alpha", alarm(kLimitViolation, 100, QStringLiteral("Alpha"))},
            {"alpha2", acknowledged(200, QStringLiteral("alpha2"))},
            {"beta", alarm(kSensorBreak, 300, QStringLiteral("Beta"))},
            {"action", action(250)},
            {"gamma", alarm(kLimitViolation, 50, QStringLiteral("Gamma"))},
            {"failure", alarm(kSystemFailure, 40, QStringLiteral("n.A."))},
            {"quote", acknowledged(260, QStringLiteral("O'Brien;--%"))},
            {"underscore", acknowledged(270, QStringLiteral("O_Brien;--x"))},
            {"a", acknowledged(280, QStringLiteral("A"))},
            {"b", acknowledged(290, QStringLiteral("B"))},
            {"ab", acknowledged(295, QStringLiteral("AB"))},
            {"late", alarm(kLimitViolation, 5000, QStringLiteral("Alpha"))},
        };
        for (auto [name, record] : events) {
            record.set(field::Handle, store.module().GetNextEventHandle());
            store.module().StoreInDataBase(record);
            handle[name] = record.handle();
        }
    }
    Handles named(std::initializer_list<const char*> names) {
        Handles h;
        for (const char* n : names)
            h.push_back(handle.at(n));
        return h;
    }
    std::map<std::string, std::int32_t> handle;
};

}  // namespace

TEST_F(Views, EachViewHoldsItsEventsInTimeOrder) {
    struct Case {
        const char* name;
        bool exactChannels;
        std::int32_t from, to;
        QString channel;
        bool withUnacknowledged;
        std::initializer_list<const char*> expected;
    };
    const Case cases[] = {
        {"no time, no time: the unacknowledged alarms",
         false,
         kNoTime,
         kNoTime,
         "",
         false,
         {"failure", "gamma", "alpha", "beta", "late"}},
        {"a range with the older unacknowledged alarms",
         false,
         100,
         300,
         "",
         true,
         {"failure", "gamma", "alpha", "alpha2", "action", "quote", "underscore", "a", "b", "ab", "beta",
          "late"}},
        {"bounds given the wrong way round",
         false,
         300,
         250,
         "",
         false,
         {"action", "quote", "underscore", "a", "b", "ab", "beta"}},
        {"a lower-case prefix matches any case", false, 0, 1000, "al", false, {"alpha", "alpha2"}},
        {"a prefix with a quote, ;-- and % matches literally",
         false,
         0,
         1000,
         "o'brien;--%",
         false,
         {"quote"}},
        {"exact channels: A;B gives exactly A and B", true, 0, 1000, "A;B", false, {"a", "b"}},
        {"exact channels, quoted item with ; and a quote",
         true,
         0,
         1000,
         "\"O'Brien;--%\" B",
         false,
         {"quote", "b"}},
        {"exact channels with the unacknowledged alarms",
         true,
         250,
         1000,
         "AB",
         true,
         {"failure", "gamma", "alpha", "ab", "beta", "late"}},
    };
    // The writer tells other instances of its writes only after the cases: told during a case, the
    // second store (another instance to the database) would reload its last view in place of the
    // case's, at a moment that depends on how fast the machine runs the cases.
    DatabaseStoreOptions quietWriter = storeOptions();
    quietWriter.module.signalDelayMs = 3'600'000;
    TdbBasedEventFileAdapter store(quietWriter);
    TdbBasedEventFileAdapter exact(storeOptions(true));
    ASSERT_TRUE(store.getConnected());
    fill(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdbBasedEventFileAdapter& s = c.exactChannels ? exact : store;
        s.LoadAlternate(c.from, c.to, c.channel, c.withUnacknowledged);
        ASSERT_TRUE(waitForLoad(s));
        EXPECT_EQ(viewHandles(s), named(c.expected));
    }
    // A user filter with no time at all and without the unacknowledged alarms loads nothing.
    store.Filter(kNoTime, kNoTime, QString(), false);
    ASSERT_TRUE(waitForLoad(store));
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(Views, FilterFilterResetReturnsToTheViewBeforeTheFirstAndCancelKeepsTheView) {
    TdbBasedEventFileAdapter store(storeOptions());
    ASSERT_TRUE(store.getConnected());
    fill(store);
    store.LoadUnquited();
    ASSERT_TRUE(waitForLoad(store));
    const Handles unquited = viewHandles(store);
    EXPECT_EQ(unquited, named({"failure", "gamma", "alpha", "beta", "late"}));

    store.Filter(0, 1000, QStringLiteral("A"), false);
    ASSERT_TRUE(waitForLoad(store));
    EXPECT_TRUE(store.filterActive());
    store.Filter(0, 1000, QStringLiteral("B"), false);
    ASSERT_TRUE(waitForLoad(store));
    EXPECT_EQ(viewHandles(store), named({"b", "beta"}));
    EXPECT_EQ(store.getFilterChannel(), QStringLiteral("B"));

    // A cancelled load leaves view and settings as they were.
    store.Filter(0, 10000, QString(), false);
    store.CancelLoading();
    EXPECT_FALSE(store.Filtering());
    EXPECT_EQ(viewHandles(store), named({"b", "beta"}));
    EXPECT_EQ(store.GetFilterL2(), 1000);

    store.resetFilter();
    ASSERT_TRUE(waitForLoad(store));
    EXPECT_FALSE(store.filterActive());
    EXPECT_EQ(viewHandles(store), unquited);
    EXPECT_EQ(store.GetFilterL1(), kNoTime);

    store.resetFilter();  // no filter shown: nothing happens
    EXPECT_FALSE(store.Filtering());
}

TEST_F(Views, AcknowledgingDuringALoadAndAddingAfterTheRangeShowInTheView) {
    TdbBasedEventFileAdapter store(storeOptions());
    ASSERT_TRUE(store.getConnected());
    fill(store);
    // Enough rows that the load is still reading when the acknowledgment is written.
    store.module().StartMassenInsert();
    for (int i = 0; i < 3000; ++i) {
        EventRecord r = action(150 + i % 100);
        r.set(field::Handle, store.module().GetNextEventHandle());
        store.module().StoreInDataBase(r);
    }
    store.module().BeendeMassenInsert();
    store.LoadUnquited();
    ASSERT_TRUE(waitForLoad(store));

    store.LoadAlternate(100, 300, QString(), true);
    ASSERT_TRUE(store.Filtering());
    ASSERT_TRUE(store.QuittiereEvent(handle.at("alpha"), QStringLiteral("seen"), 777, QString()));
    ASSERT_TRUE(waitForLoad(store));
    const EventRecord* alpha = store.getItemByHandle(handle.at("alpha"));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->ackTime(), 777);
    EXPECT_EQ(alpha->text(field::UserText), QStringLiteral("seen"));
    EXPECT_EQ(store.GetCount(), 3000 + 12);

    // An event after the range widens it, so the next reload still shows it.
    const std::int32_t added = store.Add(action(400));
    EXPECT_EQ(store.GetFilterL2(), 400);
    store.ReFilter();
    ASSERT_TRUE(waitForLoad(store));
    const Handles view = viewHandles(store);
    EXPECT_NE(std::find(view.begin(), view.end(), added), view.end());
}
