// The event database at the start: created when missing, upgraded step by step, and an upgrade whose
// fill fails is not recorded.

#include "db_fixture.h"

#include "events/database/schema.h"

#include <QFile>

using namespace events;
using namespace events::database;
using namespace events::database::test;

namespace {

using Steps = std::vector<int>;

class Schema : public DbTest {
protected:
    // A database as version 12 left it: the creation script and steps 11 and 12, no EVGXXMXX yet, and
    // rows written then.
    void makeVersion12(const std::vector<EventRecord>& records) {
        fb::Attachment db;
        db.create(ownParams());
        schema::runCreationScript(db);
        ASSERT_TRUE(schema::runStepScript(db, 11));
        // The version is recorded after each step as a start would do it; the module later reads
        // 12 and begins with step 13.
        ASSERT_TRUE(schema::writeVersion(db, 11));
        ASSERT_TRUE(schema::runStepScript(db, 12));
        ASSERT_TRUE(schema::writeVersion(db, 12));
        fb::Transaction tr(db);
        tr.start();
        fb::Statement insert(db);
        // Three parameters serve four columns, since EVENTUNQUIT is a literal 0; the indexes below
        // therefore run from 0 to 2 in the order time, handle, data.
        insert.prepare(
            tr, "INSERT INTO EVENTTABLE (EVENTTIME, EVENTHANDLE, EVENTUNQUIT, EVDATA) VALUES (?, ?, 0, ?)");
        for (const EventRecord& r : records) {
            insert.setInt(0, r.time());
            insert.setInt(1, r.handle());
            insert.setBytes(2, QByteArray(reinterpret_cast<const char*>(r.bytes().data()), 893));
            insert.execute(tr);
        }
        tr.commit();
    }
    int version() const {
        return static_cast<int>(scalar("SELECT VERSIONSNUMMER FROM \"VERSION\" WHERE ID = 1"));
    }
};

EventRecord withHandle(EventRecord r, std::int32_t handle) {
    r.set(field::Handle, handle);
    return r;
}

}  // namespace

TEST_F(Schema, AFreshFolderGetsTheDatabaseAtVersion14) {
    TdmEventsModul module(moduleOptions());
    ASSERT_TRUE(module.connected());
    // The creation script alone leaves a database that still needs all four steps, so a fresh
    // folder takes the same path as an old database.
    EXPECT_EQ(module.upgradeSteps(), (Steps{11, 12, 13, 14}));
    EXPECT_TRUE(QFile::exists(settings().databasePath()));
    EXPECT_EQ(version(), 14);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'EVENTTABLE' "
                     "AND RDB$FIELD_NAME = 'EVGXXMXX'"),
              1);
    // GEN_ID with a step of 0 reads the generator without advancing it, so the first handle taken
    // below is 200001.
    EXPECT_EQ(scalar("SELECT GEN_ID(GEN_EVENTTABLE_ID, 0) FROM RDB$DATABASE"), 200000);
    // Normal adds take the generator's next value.
    EXPECT_EQ(module.GetNextEventHandle(), 200001);
}

TEST_F(Schema, UpgradesRunOnlyTheMissingStepsAndFillTheChannelColumn) {
    makeVersion12({withHandle(alarm(kLimitViolation, 10, QStringLiteral("Kühlraum")), 7),
                   withHandle(alarm(kSensorBreak, 11, QStringLiteral("ix01m01")), 8),
                   withHandle(action(12), 9)});
    {
        // The block ends this module before the database is looked at and a second start is made.
        TdmEventsModul module(moduleOptions());
        ASSERT_TRUE(module.connected());
        EXPECT_EQ(module.upgradeSteps(), (Steps{13, 14}));
    }
    EXPECT_EQ(version(), 14);
    const auto stored = rows();
    EXPECT_EQ(stored.at(7).channel, "Kuehlraum");
    EXPECT_EQ(stored.at(8).channel, "ix01m01");
    // The fill leaves a user action's column NULL, whereas a newly stored one gets an empty
    // string.
    EXPECT_EQ(stored.at(9).channel, "<null>");
    TdmEventsModul again(moduleOptions());
    // With version 14 recorded, another start finds no step to run.
    EXPECT_EQ(again.upgradeSteps(), Steps{});
}

TEST_F(Schema, AFillStoppedByAnErrorLeavesTheVersionBelow13AndRunsAgain) {
    makeVersion12({withHandle(alarm(kLimitViolation, 10, QStringLiteral("A")), 7)});
    execute("CREATE EXCEPTION NO_FILL 'the fill is refused'");
    // The fill updates existing rows, so a trigger that raises an exception before each update
    // stops it, while reading and connecting still work.
    execute(
        "CREATE TRIGGER REFUSE_FILL FOR EVENTTABLE ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN EXCEPTION "
        "NO_FILL; END");
    {
        TdmEventsModul module(moduleOptions());
        ASSERT_TRUE(module.connected());
        // The module connects all the same, but step 13 does not count as done and step 14 is not
        // tried after it, so the version stays at 12.
        EXPECT_EQ(module.upgradeSteps(), Steps{});
    }
    EXPECT_EQ(version(), 12);
    execute("DROP TRIGGER REFUSE_FILL");
    TdmEventsModul module(moduleOptions());
    // Once the trigger is gone, the next start repeats step 13 from the beginning, and the row
    // written at version 12 gets its channel.
    EXPECT_EQ(module.upgradeSteps(), (Steps{13, 14}));
    EXPECT_EQ(version(), 14);
    EXPECT_EQ(rows().at(7).channel, "A");
}
