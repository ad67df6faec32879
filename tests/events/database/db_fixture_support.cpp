/*
 * Implements the database test fixture: each test gets its own folder on the test server, and
 * every check reads the database over an attachment separate from the one the code under test
 * uses. SetUp fills server and folder first, because settings() is built from them and both option
 * builders and ownParams() start from settings(). Since the checks run in their own transactions,
 * they see only what the module has committed. The free functions run the main thread's events and
 * read the store's view.
 */
#include "db_fixture.h"

#include <QDeadlineTimer>

#include <cstring>

namespace events::database::test {

void DbTest::SetUp() {
    testsupport::coreApp();
    std::string problem;
    // FAIL returns from SetUp at once, so folder stays empty here; a derived SetUp has to test
    // HasFatalFailure() before it goes on.
    if (!testsupport::firebird::testServer(server, problem))
        FAIL() << problem;
    folder = testsupport::firebird::newFolder(server, "events");
    ASSERT_FALSE(folder.empty()) << "no test folder below " << server.dataDir;
}

void DbTest::TearDown() {
    testsupport::firebird::removeFolder(folder);
}

ConnectionSettings DbTest::settings() const {
    ConnectionSettings s;
    s.server = QString::fromStdString(server.host);
    s.user = QString::fromStdString(server.user);
    s.password = QString::fromStdString(server.password);
    s.folder = QString::fromStdString(folder);
    return s;
}

ModuleOptions DbTest::moduleOptions() {
    ModuleOptions o;
    o.connection = settings();
    // The lambda keeps a pointer to the fixture, so a module or store built from these options
    // must not outlive the test.
    o.report = [this](const QString& text) { reports.append(text); };
    return o;
}

DatabaseStoreOptions DbTest::storeOptions(bool isQuellis) {
    DatabaseStoreOptions o;
    o.module = moduleOptions();
    o.isQuellis = isQuellis;
    return o;
}

fb::ConnectParams DbTest::ownParams() const {
    fb::ConnectParams p = settings().params();
    p.connectTimeout = 60;
    return p;
}

std::unique_ptr<fb::Attachment> DbTest::attach() const {
    auto db = std::make_unique<fb::Attachment>();
    db->attach(ownParams());
    return db;
}

std::map<std::int32_t, Row> DbTest::rows(int* duplicates) const {
    std::map<std::int32_t, Row> result;
    int doubled = 0;
    auto db = attach();
    fb::Transaction tr(*db, fb::Transaction::Mode::ReadOnly);
    tr.start();
    fb::Statement st(*db);
    st.prepare(tr, "SELECT EVENTHANDLE, EVENTTIME, EVENTUNQUIT, EVGXXMXX, EVDATA FROM EVENTTABLE");
    st.execute(tr);
    while (st.fetch()) {
        Row row;
        row.time = static_cast<std::int32_t>(st.getInt(1));
        row.unquit = static_cast<std::int32_t>(st.getInt(2));
        row.channel = st.isNull(3) ? QByteArray("<null>") : st.getBytes(3).trimmed();
        // Cut to the record size so that the result can be compared byte for byte with a record's
        // own bytes.
        row.data = st.getBytes(4).left(qsizetype(kEventRecordSize));
        const auto handle = static_cast<std::int32_t>(st.getInt(0));
        // emplace keeps the first row of a handle and refuses later ones, so three rows with one
        // handle count as two duplicates.
        if (!result.emplace(handle, row).second)
            ++doubled;
    }
    tr.commit();
    if (duplicates != nullptr)
        *duplicates = doubled;
    return result;
}

void DbTest::execute(const QByteArray& sql) const {
    auto db = attach();
    fb::Transaction tr(*db);
    tr.start();
    fb::executeImmediate(tr, sql);
    tr.commit();
}

std::int64_t DbTest::scalar(const QByteArray& sql) const {
    auto db = attach();
    fb::Transaction tr(*db, fb::Transaction::Mode::ReadOnly);
    tr.start();
    fb::Statement st(*db);
    st.prepare(tr, sql);
    st.execute(tr);
    // A query without a row answers -1, which a COUNT or a version number cannot be mistaken for.
    const std::int64_t value = st.fetch() ? st.getInt(0) : -1;
    st.closeCursor();
    tr.commit();
    return value;
}

void pumpFor(int ms) {
    QDeadlineTimer limit(ms);
    // The deadline ends the wait; the second bound is 5000 ms later, so pumpFor(200) stops after
    // about 200 ms and not at 5200.
    testsupport::pumpUntil([&limit] { return limit.hasExpired(); }, ms + 5000);
}

std::vector<std::int32_t> viewHandles(const TdbBasedEventFileAdapter& store) {
    std::vector<std::int32_t> handles;
    for (const EventRecord& r : store.viewRecords())
        handles.push_back(r.handle());
    return handles;
}

QStringList viewChannels(const TdbBasedEventFileAdapter& store) {
    QStringList channels;
    for (const EventRecord& r : store.viewRecords())
        channels.append(r.channel());
    return channels;
}

bool waitForLoad(TEventfileBasisAdapter& store) {
    return testsupport::pumpUntil([&store] { return !store.Filtering(); });
}

}  // namespace events::database::test
