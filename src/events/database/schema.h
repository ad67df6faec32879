#pragma once
// The schema of the event database: the creation script, the version table and the upgrade steps 11
// to 14. EVDATA holds the 893 record bytes in a CHAR column of character set OCTETS, so every byte
// travels unchanged; EVGXXMXX holds the channel text in ASCII for the channel filters.

#include "events/database/fb_client.h"

#include <functional>
#include <vector>

namespace events::database::schema {

inline constexpr int kCurrentVersion = 14;

// Runs the creation statements on a database just created (each statement committed on its own).
void runCreationScript(fb::Attachment& db);
// The stored schema version; -1 when there is none (no table, no row, 0) or on any error.
int readVersion(fb::Attachment& db) noexcept;
// Stores the version in row ID 1: inserted for the first version (11), updated afterwards. False on
// an error.
bool writeVersion(fb::Attachment& db, int version) noexcept;
// The statements of step 11, 12 or 13 (13 only adds the column; the fill is separate). False when
// one of them failed; the statements before it stay.
bool runStepScript(fb::Attachment& db, int version) noexcept;

// Progress of a fill: rows in all, then rows done every 100 rows. Called on the filling thread.
struct FillProgress {
    std::function<void(int rows)> begin;
    std::function<void(int done)> advance;
};
// Writes EVGXXMXX of every row from the record in EVDATA (NULL for kinds other than 1 and 2), over a
// connection of its own and in one transaction. True when every row was written and committed.
bool fillChannelColumn(const fb::ConnectParams& params, const FillProgress& progress) noexcept;

}  // namespace events::database::schema
