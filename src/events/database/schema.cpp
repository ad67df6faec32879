/*
 * Creates the event table and brings older databases up to date through lists of SQL statements,
 * and keeps the reached version in a table of its own. Scripts commit statement by statement,
 * while the fill of the channel column is a single transaction over a second connection. Database
 * errors are caught in the step, version and fill functions and become false or -1; only the
 * creation script lets them through to its caller. Running a step does not store its version: the
 * caller does that afterwards.
 */
#include "events/database/schema.h"

#include "events/database/channel_text.h"
#include "events/store/event_record.h"

#include <cstring>
#include <optional>
#include <utility>

namespace events::database::schema {
namespace {

// The order matters: domains come before the table that uses them, and generators before the
// triggers that draw from them. The generators are set to the last number used, so the first index
// drawn is 26689 and the first handle 5102. There is no version table and no channel column yet; a
// new database gets them from the upgrade steps.
const char* const kCreation[] = {
    "CREATE DOMAIN TEVDATA AS CHAR(1536) CHARACTER SET OCTETS",
    "CREATE DOMAIN TEVENTHANDLE AS INTEGER NOT NULL",
    "CREATE DOMAIN TEVENTIDX AS INTEGER NOT NULL",
    "CREATE DOMAIN TTIME AS INTEGER NOT NULL",
    "CREATE DOMAIN TUNQUIT AS SMALLINT",
    "CREATE GENERATOR GEN_EVENTTABLE_ID",
    "SET GENERATOR GEN_EVENTTABLE_ID TO 5101",
    "CREATE GENERATOR GEN_EVENTTABLE_IDX",
    "SET GENERATOR GEN_EVENTTABLE_IDX TO 26688",
    "CREATE TABLE EVENTTABLE (\n"
    "  EVENTIDX TEVENTIDX NOT NULL,\n"
    "  EVENTTIME TTIME NOT NULL,\n"
    "  EVENTHANDLE TEVENTHANDLE NOT NULL,\n"
    "  EVENTUNQUIT TUNQUIT,\n"
    "  EVDATA TEVDATA)",
    "CREATE PROCEDURE EVENTTABLE_D\nAS\nBEGIN\n  EXIT;\nEND",
    "ALTER TABLE EVENTTABLE ADD PRIMARY KEY (EVENTIDX)",
    "CREATE INDEX EVENTTABLE_IDX1 ON EVENTTABLE (EVENTTIME)",
    "CREATE INDEX EVENTTABLE_IDX2 ON EVENTTABLE (EVENTHANDLE)",
    "CREATE INDEX EVENTTABLE_IDX3 ON EVENTTABLE (EVENTIDX)",
    "CREATE TRIGGER EVENTTABLE_BI0 FOR EVENTTABLE\nACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n"
    "  if (NEW.eventidx is null) then\n  NEW.eventidx = GEN_ID(GEN_EVENTTABLE_IDX,1);\nEND",
    "CREATE TRIGGER EVENTTABLE_BI_BI FOR EVENTTABLE\nACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n"
    "  IF (NEW.EVENTHANDLE IS NULL) THEN\n  NEW.EVENTHANDLE = GEN_ID(GEN_EVENTTABLE_ID,1);\nEND",
};

// From here on every inserted or updated row posts the event that tells listening clients to look
// again.
const char* const kStep11[] = {
    "CREATE TABLE \"VERSION\" (\n  VERSIONSNUMMER INTEGER,\n  ID INTEGER NOT NULL)",
    "ALTER TABLE \"VERSION\" ADD PRIMARY KEY (ID)",
    "CREATE TRIGGER EVENTTABLE_AI0 FOR EVENTTABLE\nACTIVE AFTER INSERT POSITION 0\nAS\nBEGIN\n"
    "  post_event 'NEWORCHANGEDROW';\nEND",
    "CREATE TRIGGER EVENTTABLE_AU0 FOR EVENTTABLE\nACTIVE AFTER UPDATE POSITION 0\nAS\nBEGIN\n"
    "  post_event 'NEWORCHANGEDROW';\nEND",
};

// Posting moves from the row triggers to the procedure, so a writer has to run EVENTTABLE_D for
// the others to hear of its change. The next generated handle is 200001.
const char* const kStep12[] = {
    "DROP TRIGGER EVENTTABLE_AI0",
    "DROP TRIGGER EVENTTABLE_AU0",
    "SET GENERATOR GEN_EVENTTABLE_ID TO 200000",
    "ALTER PROCEDURE EVENTTABLE_D\nAS\nBEGIN\n  post_event 'NEWORCHANGEDROW';\nEND",
};

// The 40 characters match the width to which the load query cuts its channel texts; change both
// together. Existing rows hold NULL in the new column until the fill has run.
const char* const kStep13[] = {
    "CREATE DOMAIN TEVGXXMXX AS CHAR(40) CHARACTER SET ASCII",
    "ALTER TABLE EVENTTABLE ADD EVGXXMXX TEVGXXMXX",
};

// Schema statements take effect for later ones once committed: each runs in its own transaction.
template <std::size_t N>
void runEach(fb::Attachment& db, const char* const (&statements)[N]) {
    // When a statement throws, its transaction is rolled back by the destructor and the rest of
    // the list is not run.
    for (const char* sql : statements) {
        fb::Transaction tr(db);
        tr.start();
        fb::executeImmediate(tr, QByteArray(sql));
        tr.commit();
    }
}

}  // namespace

void runCreationScript(fb::Attachment& db) {
    runEach(db, kCreation);
}

bool runStepScript(fb::Attachment& db, int version) noexcept {
    try {
        switch (version) {
            case 11:
                runEach(db, kStep11);
                return true;
            case 12:
                runEach(db, kStep12);
                return true;
            case 13:
                runEach(db, kStep13);
                return true;
            // Version 14 ends here too, as it has no statements of its own.
            default:
                return false;
        }
    } catch (const fb::Error&) {
        return false;
    }
}

// A missing version table shows up as an error from prepare and so becomes -1. That is below every
// step number, which makes the upgrade begin with the first step.
int readVersion(fb::Attachment& db) noexcept {
    try {
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(db);
        st.prepare(tr, "SELECT VERSIONSNUMMER FROM \"VERSION\"\nWHERE ID = 1");
        st.execute(tr);
        int version = -1;
        if (st.fetch() && !st.isNull(0) && st.getInt(0) != 0)
            version = static_cast<int>(st.getInt(0));
        st.closeCursor();
        tr.commit();
        return version;
    } catch (const fb::Error&) {
        return -1;
    }
}

bool writeVersion(fb::Attachment& db, int version) noexcept {
    try {
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(db);
        // Both texts take the version first and the row ID second, so the same two set calls below
        // serve either one.
        st.prepare(tr, version <= 11
                           ? QByteArray("INSERT INTO VERSION ( VERSIONSNUMMER, ID )\nVALUES ( ?, ? )")
                           : QByteArray("UPDATE VERSION \nSET\n  VERSIONSNUMMER = ?\n  WHERE ID = ?"));
        st.setInt(0, version);
        st.setInt(1, 1);
        st.execute(tr);
        tr.commit();
        return true;
    } catch (const fb::Error&) {
        return false;
    }
}

// Since all updates share one transaction, a failure leaves the column as it was and the fill can
// simply be run again. The column must already be there and committed, because this connection
// sees only committed schema changes.
bool fillChannelColumn(const fb::ConnectParams& params, const FillProgress& progress) noexcept {
    try {
        fb::Attachment db;
        db.attach(params);
        fb::Transaction tr(db);
        tr.start();
        // The rows are read first and then written by their row number.
        std::vector<std::pair<std::int64_t, std::optional<QByteArray>>> rows;
        {
            fb::Statement select(db);
            select.prepare(tr, "  SELECT EVENTIDX\n       , EVDATA\nFROM EVENTTABLE");
            select.execute(tr);
            while (select.fetch()) {
                EventRecord record;
                const QByteArray data = select.getBytes(1);
                // EVDATA is 1536 bytes wide and a record takes 893 of them, so the last 643 are
                // padding and must not run past the record.
                std::memcpy(record.bytes().data(), data.constData(),
                            std::min<std::size_t>(kEventRecordSize, static_cast<std::size_t>(data.size())));
                const std::uint8_t kind = record.kind();
                // The NULL test keeps a row without data from being taken for an alarm by whatever
                // its bytes hold.
                const bool alarm = !select.isNull(1) && (kind == kSensorBreak || kind == kLimitViolation);
                rows.emplace_back(select.getInt(0),
                                  alarm ? std::optional(columnChannel(record)) : std::nullopt);
            }
        }
        if (progress.begin)
            progress.begin(static_cast<int>(rows.size()));
        fb::Statement update(db);
        update.prepare(tr, "UPDATE EVENTTABLE SET EVGXXMXX = ? WHERE EVENTIDX = ?");
        int done = 0;
        for (const auto& [idx, channel] : rows) {
            // The statement is reused for every row, so NULL has to be set explicitly; otherwise
            // the channel of the row before would be written again.
            if (channel)
                update.setBytes(0, *channel);
            else
                update.setNull(0);
            update.setInt(1, idx);
            update.execute(tr);
            // With 250 rows this reports 100 and 200; the end is not reported, only returned.
            if (++done % 100 == 0 && progress.advance)
                progress.advance(done);
        }
        tr.commit();
        return true;
    } catch (const fb::Error&) {
        return false;
    }
}

}  // namespace events::database::schema
