/*
 * Wraps the Firebird client library's C interface in classes for an attachment, a transaction, a
 * prepared statement and a watch on a database event. Calls fill a status vector, which check
 * turns into an Error that also says whether the connection is lost; the noexcept clean-up paths
 * ignore it. A statement is prepared and described once, then goes through parameters, execute and
 * fetch to the getters. A watch is started, gets its notifications on a thread of the library, and
 * needs take for each one, because take also asks for the next.
 */
#include "events/database/fb_client.h"

#include <ibase.h>

#include <cstring>
#include <map>
#include <mutex>
#include <type_traits>

namespace events::database::fb {

// The addresses of handles go straight to the library as FB_API_HANDLE pointers, so the build must
// stop if that type is not a plain unsigned.
static_assert(std::is_same_v<FB_API_HANDLE, unsigned>);
static_assert(std::is_same_v<ISC_LONG, int>);

namespace {

// Covers both a server that cannot be reached at attach and a connection that breaks later. The
// result travels in Error as its connectionLost flag.
constexpr std::intptr_t kLostConnectionCodes[] = {
    isc_network_error, isc_net_connect_err, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
    isc_conn_lost,     isc_att_shutdown,    isc_shutdown,     isc_bad_db_handle, isc_unavailable,
};

// fb_interpret moves p on by one message per call and returns 0 at the end, so nested errors come
// out joined, as in "first; second". A vector without messages gives the general text.
QString statusText(const ISC_STATUS* status) {
    QString text;
    const ISC_STATUS* p = status;
    char buffer[512];
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!text.isEmpty())
            text += QLatin1String("; ");
        text += QString::fromLocal8Bit(buffer);
    }
    return text.isEmpty() ? QStringLiteral("Firebird error") : text;
}

// The lost code need not come first: the server may report a general error and name the network
// failure in a later cluster, so the whole vector is searched.
bool isLostConnection(const ISC_STATUS* status) {
    // The status vector is a list of clusters; every isc_arg_gds cluster names one error code.
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end;) {
        const ISC_STATUS kind = status[i];
        const ISC_STATUS value = status[i + 1];
        if (kind == isc_arg_gds) {
            for (std::intptr_t code : kLostConnectionCodes) {
                if (value == code)
                    return true;
            }
        }
        // A cluster is a tag and a value, but isc_arg_cstring has a length and a pointer after its
        // tag. Stepping by 2 there would take the pointer for the next tag.
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// Success is 1, 0 at the start of the vector. Warnings stand behind that pair, so a call that only
// warns does not throw.
void check(const ISC_STATUS* status) {
    if (status[0] == 1 && status[1] != 0)
        throw Error(statusText(status), status[1], isLostConnection(status));
}

// A parameter block: tag, length, bytes.
class ParameterBlock {
public:
    explicit ParameterBlock(char version) { bytes_.push_back(version); }
    // The length is a single byte, so a value may have at most 255 bytes; connectBlock cuts the
    // user name and password to that.
    void add(char tag, const QByteArray& value) {
        bytes_.push_back(tag);
        bytes_.push_back(static_cast<char>(value.size()));
        bytes_.append(value);
    }
    // Integers go out low byte first whatever the machine's own order: 8192 (0x2000) becomes the
    // bytes 0, 32, 0, 0.
    void addInt(char tag, int value) {
        bytes_.push_back(tag);
        bytes_.push_back(4);
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    short size() const { return static_cast<short>(bytes_.size()); }
    const char* data() const { return bytes_.constData(); }

private:
    QByteArray bytes_;
};

ParameterBlock connectBlock(const ConnectParams& params, bool creating) {
    ParameterBlock dpb(isc_dpb_version1);
    dpb.add(isc_dpb_user_name, params.user.toUtf8().left(255));
    dpb.add(isc_dpb_password, params.password.toUtf8().left(255));
    dpb.add(isc_dpb_lc_ctype, params.charset.toLatin1());
    // The dialect here must agree with the 3 passed when statements are prepared or executed
    // immediately.
    dpb.addInt(isc_dpb_sql_dialect, 3);
    dpb.addInt(isc_dpb_connect_timeout, params.connectTimeout);
    // The page size is fixed when a database is created, so it is sent only then. Forced writes
    // make the server write pages through to disk instead of leaving them in the system's cache.
    if (creating) {
        dpb.addInt(isc_dpb_page_size, params.pageSize);
        dpb.addInt(isc_dpb_force_write, 1);
    }
    return dpb;
}

}  // namespace

Error::Error(const QString& text, std::intptr_t code, bool connectionLost)
    : std::runtime_error(text.toStdString()), code_(code), connectionLost_(connectionLost) {}

// ---- Attachment ----

Attachment::~Attachment() {
    detach();
}

void Attachment::attach(const ConnectParams& params) {
    // The library attaches only into a handle that is 0, so an earlier attachment has to go first.
    detach();
    ISC_STATUS_ARRAY status{};
    const QByteArray path = params.database.toLocal8Bit();
    const ParameterBlock dpb = connectBlock(params, false);
    // The length 0 before the path tells the library that the path ends with a null byte.
    isc_attach_database(status, 0, path.constData(), &handle_, dpb.size(), dpb.data());
    if (status[0] == 1 && status[1] != 0) {
        handle_ = 0;
        check(status);
    }
}

void Attachment::create(const ConnectParams& params) {
    detach();
    ISC_STATUS_ARRAY status{};
    const QByteArray path = params.database.toLocal8Bit();
    const ParameterBlock dpb = connectBlock(params, true);
    isc_create_database(status, 0, path.constData(), &handle_, dpb.size(), dpb.data(), 0);
    if (status[0] == 1 && status[1] != 0) {
        handle_ = 0;
        check(status);
    }
}

void Attachment::dropDatabase() {
    ISC_STATUS_ARRAY status{};
    isc_drop_database(status, &handle_);
    // When the drop fails this throws before handle_ is cleared, so the attachment is still known
    // and detach can close it.
    check(status);
    handle_ = 0;
}

void Attachment::detach() noexcept {
    if (handle_ == 0)
        return;
    ISC_STATUS_ARRAY status{};
    isc_detach_database(status, &handle_);
    handle_ = 0;  // a handle whose connection is gone cannot be detached any more: it is let go
}

// ---- Transaction ----

Transaction::Transaction(Attachment& db, Mode mode) : db_(db), mode_(mode) {}

// A transaction that was not committed is undone when it goes out of scope, for example when a
// statement throws.
Transaction::~Transaction() {
    rollback();
}

// All modes read the latest committed row versions, without waiting for a writer that has not
// committed yet (rec_version), while a conflicting write waits for the other transaction to end
// (wait). AutoCommit adds a commit by the server after each statement.
void Transaction::start() {
    static const char readWrite[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                     isc_tpb_rec_version, isc_tpb_wait};
    static const char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_wait};
    static const char autoCommit[] = {isc_tpb_version3,    isc_tpb_write, isc_tpb_read_committed,
                                      isc_tpb_rec_version, isc_tpb_wait,  isc_tpb_autocommit};
    const char* tpb = readWrite;
    unsigned short length = sizeof readWrite;
    if (mode_ == Mode::ReadOnly) {
        tpb = readOnly;
        length = sizeof readOnly;
    } else if (mode_ == Mode::AutoCommit) {
        tpb = autoCommit;
        length = sizeof autoCommit;
    }
    ISC_STATUS_ARRAY status{};
    isc_start_transaction(status, &handle_, 1, db_.handle(), length, tpb);
    if (status[0] == 1 && status[1] != 0) {
        handle_ = 0;
        check(status);
    }
}

void Transaction::commit() {
    ISC_STATUS_ARRAY status{};
    isc_commit_transaction(status, &handle_);
    if (status[0] == 1 && status[1] != 0) {
        // A failed commit leaves the transaction open, so it is ended here. rollback uses a status
        // vector of its own, so check still reports why the commit failed.
        rollback();
        check(status);
    }
    handle_ = 0;
}

void Transaction::rollback() noexcept {
    if (handle_ == 0)
        return;
    ISC_STATUS_ARRAY status{};
    isc_rollback_transaction(status, &handle_);
    handle_ = 0;
}

void executeImmediate(Transaction& tr, const QByteArray& sql) {
    ISC_STATUS_ARRAY status{};
    isc_dsql_execute_immediate(status, tr.attachment().handle(), tr.handle(), 0, sql.constData(), 3, nullptr);
    check(status);
}

// ---- Statement ----

// A descriptor area with buffers of our own for every column or parameter.
struct Statement::Area {
    // The descriptors in raw hold plain pointers into data and nulls. Whoever resizes one of those
    // vectors must set sqldata or sqlind again.
    std::vector<char> raw;
    std::vector<std::vector<char>> data;
    std::vector<short> nulls;

    explicit Area(int count) { resize(count); }
    // XSQLDA_LENGTH needs at least one entry, hence the minimum of 1. Everything is zeroed, the
    // descriptions too, so the server has to be asked again after a resize.
    void resize(int count) {
        raw.assign(XSQLDA_LENGTH(count < 1 ? 1 : count), 0);
        sqlda()->version = SQLDA_VERSION1;
        sqlda()->sqln = static_cast<short>(count < 1 ? 1 : count);
    }
    XSQLDA* sqlda() { return reinterpret_cast<XSQLDA*>(raw.data()); }
    const XSQLDA* sqlda() const { return reinterpret_cast<const XSQLDA*>(raw.data()); }
    // sqld is the number the server reported, while sqln is the number there is room for. Until
    // describe has enlarged the area, sqld can be the larger one.
    int count() const { return sqlda()->sqld; }
    XSQLVAR& var(int i) {
        if (i < 0 || i >= count())
            throw Error(QStringLiteral("no column or parameter %1").arg(i), 0, false);
        return sqlda()->sqlvar[i];
    }
    const XSQLVAR& var(int i) const { return const_cast<Area*>(this)->var(i); }
    // Buffers for what the server described; integers are read as 64 bits.
    void bindOutput() {
        data.assign(static_cast<std::size_t>(count()), {});
        nulls.assign(static_cast<std::size_t>(count()), 0);
        for (int i = 0; i < count(); ++i) {
            XSQLVAR& v = sqlda()->sqlvar[i];
            // The lowest bit of sqltype only says that a null indicator is present. It is masked
            // off to compare types and set again below so that nulls are reported.
            const int type = v.sqltype & ~1;
            std::size_t size = static_cast<std::size_t>(v.sqllen);
            // Only whole numbers are widened. A SHORT or LONG column with decimal places keeps its
            // type, and getInt returns 0 for it.
            if ((type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64) && v.sqlscale == 0) {
                v.sqltype = static_cast<short>(SQL_INT64 | 1);
                v.sqllen = 8;
                size = 8;
            } else if (type == SQL_VARYING) {
                // A VARYING value starts with a two-byte length that sqllen does not count:
                // VARCHAR(20) with one byte per character needs 22 bytes.
                size += 2;
                v.sqltype = static_cast<short>(SQL_VARYING | 1);
            } else {
                v.sqltype = static_cast<short>(type | 1);
            }
            data[static_cast<std::size_t>(i)].assign(size == 0 ? 1 : size, 0);
            v.sqldata = data[static_cast<std::size_t>(i)].data();
            v.sqlind = &nulls[static_cast<std::size_t>(i)];
        }
    }
};

Statement::Statement(Attachment& db) : db_(db) {}

Statement::~Statement() {
    release();
}

void Statement::release() noexcept {
    // The cursor is closed before the statement is dropped. Dropping the areas as well makes both
    // counts 0 until the next prepare.
    closeCursor();
    if (handle_ != 0) {
        ISC_STATUS_ARRAY status{};
        isc_dsql_free_statement(status, &handle_, DSQL_drop);
        handle_ = 0;
    }
    in_.reset();
    out_.reset();
}

void Statement::prepare(Transaction& tr, const QByteArray& sql) {
    release();
    ISC_STATUS_ARRAY status{};
    isc_dsql_allocate_statement(status, db_.handle(), &handle_);
    check(status);
    out_ = std::make_unique<Area>(8);
    isc_dsql_prepare(status, tr.handle(), &handle_, 0, sql.constData(), 3, out_->sqlda());
    if (status[0] == 1 && status[1] != 0) {
        // release clears the handle and areas but not this status vector, so the error thrown next
        // is still the one from the prepare.
        release();
        check(status);
    }
    describe();
}

void Statement::describe() {
    ISC_STATUS_ARRAY status{};
    // The first try has room for 8 columns. With 12 the server fills in 8 and sets sqld to 12, so
    // the area grows to 12 and is described again. The parameters below go the same way.
    if (out_->sqlda()->sqld > out_->sqlda()->sqln) {
        out_->resize(out_->sqlda()->sqld);
        isc_dsql_describe(status, &handle_, 1, out_->sqlda());
        check(status);
    }
    out_->bindOutput();
    in_ = std::make_unique<Area>(8);
    isc_dsql_describe_bind(status, &handle_, 1, in_->sqlda());
    check(status);
    if (in_->sqlda()->sqld > in_->sqlda()->sqln) {
        in_->resize(in_->sqlda()->sqld);
        isc_dsql_describe_bind(status, &handle_, 1, in_->sqlda());
        check(status);
    }
    in_->data.assign(static_cast<std::size_t>(in_->count()), {});
    // Every parameter starts as null. nulls keeps its size from here on, so the sqlind pointers
    // set below stay valid.
    in_->nulls.assign(static_cast<std::size_t>(in_->count()), -1);
    for (int i = 0; i < in_->count(); ++i)
        in_->sqlda()->sqlvar[i].sqlind = &in_->nulls[static_cast<std::size_t>(i)];

    const char items[] = {isc_info_sql_stmt_type};
    char answer[16] = {};
    isc_dsql_sql_info(status, &handle_, sizeof items, items, sizeof answer, answer);
    check(status);
    // The answer is the item's tag, a two-byte length and then the value, which therefore starts
    // at offset 3. The result decides whether execute opens a cursor.
    isSelect_ = answer[0] == isc_info_sql_stmt_type &&
                isc_vax_integer(answer + 3, static_cast<short>(isc_vax_integer(answer + 1, 2))) ==
                    isc_info_sql_stmt_select;
}

int Statement::parameterCount() const {
    return in_ ? in_->count() : 0;
}

int Statement::columnCount() const {
    return out_ ? out_->count() : 0;
}

// Sends 64 bits whatever type the server described and leaves the conversion to the server.
// sqldata is set on each call because assign may move the buffer.
void Statement::setInt(int index, std::int64_t value) {
    XSQLVAR& v = in_->var(index);
    auto& buffer = in_->data[static_cast<std::size_t>(index)];
    buffer.assign(8, 0);
    std::memcpy(buffer.data(), &value, 8);
    v.sqltype = static_cast<short>(SQL_INT64 | 1);
    v.sqlscale = 0;
    v.sqllen = 8;
    v.sqldata = buffer.data();
    in_->nulls[static_cast<std::size_t>(index)] = 0;
}

void Statement::setBytes(int index, const QByteArray& bytes) {
    XSQLVAR& v = in_->var(index);
    auto& buffer = in_->data[static_cast<std::size_t>(index)];
    buffer.assign(bytes.begin(), bytes.end());
    // An empty vector may have no address to give to sqldata. The extra byte is not sent, since
    // sqllen is taken from bytes and stays 0: the value is an empty string, not null.
    if (buffer.empty())
        buffer.push_back(0);
    // Sent as CHAR in the parameter's own character set, so the server converts nothing.
    v.sqltype = static_cast<short>(SQL_TEXT | 1);
    v.sqllen = static_cast<short>(bytes.size());
    v.sqldata = buffer.data();
    in_->nulls[static_cast<std::size_t>(index)] = 0;
}

void Statement::setNull(int index) {
    XSQLVAR& v = in_->var(index);
    auto& buffer = in_->data[static_cast<std::size_t>(index)];
    buffer.assign(8, 0);
    v.sqltype = static_cast<short>((v.sqltype & ~1) | 1);
    v.sqldata = buffer.data();
    in_->nulls[static_cast<std::size_t>(index)] = -1;
}

// Values stay set from one execute to the next. Clearing first keeps a parameter that is not set
// this time from carrying the previous row's value.
void Statement::clearParameters() {
    if (!in_)
        return;
    for (int i = 0; i < in_->count(); ++i)
        setNull(i);
}

void Statement::execute(Transaction& tr) {
    // A cursor left open by an earlier run would make the server refuse to execute the statement
    // again.
    closeCursor();
    ISC_STATUS_ARRAY status{};
    XSQLDA* in = in_->count() > 0 ? in_->sqlda() : nullptr;
    if (isSelect_) {
        isc_dsql_execute(status, tr.handle(), &handle_, 1, in);
        check(status);
        cursorOpen_ = true;
    } else {
        // Statements that are no plain select but return values, such as INSERT with RETURNING,
        // put their one row straight into the output area. The getters can be used without fetch.
        XSQLDA* out = out_->count() > 0 ? out_->sqlda() : nullptr;
        isc_dsql_execute2(status, tr.handle(), &handle_, 1, in, out);
        check(status);
    }
}

// Runs a select that gives a single row without opening a cursor: the row is in the output area on
// return, and fetch would return false. More than one row is an error.
void Statement::executeSingleton(Transaction& tr) {
    closeCursor();
    ISC_STATUS_ARRAY status{};
    XSQLDA* in = in_->count() > 0 ? in_->sqlda() : nullptr;
    isc_dsql_execute2(status, tr.handle(), &handle_, 1, in, out_->sqlda());
    check(status);
}

bool Statement::fetch() {
    if (!cursorOpen_)
        return false;
    ISC_STATUS_ARRAY status{};
    const ISC_STATUS rc = isc_dsql_fetch(status, &handle_, 1, out_->sqlda());
    // 100 is the library's end-of-rows code, not an error, so it is handled before check. The
    // cursor closes at once, and further calls return false.
    if (rc == 100) {
        closeCursor();
        return false;
    }
    check(status);
    return true;
}

void Statement::closeCursor() noexcept {
    if (!cursorOpen_)
        return;
    cursorOpen_ = false;
    ISC_STATUS_ARRAY status{};
    // DSQL_close ends only the cursor and keeps the prepared statement, unlike DSQL_drop in
    // release. Its status is ignored because the cursor may already have ended with its
    // transaction.
    isc_dsql_free_statement(status, &handle_, DSQL_close);
}

bool Statement::isNull(int column) const {
    if (!out_ || column < 0 || column >= out_->count())
        return true;
    return out_->nulls[static_cast<std::size_t>(column)] < 0;
}

// Returns 0 for null as well, so a caller that must tell null from zero asks isNull first.
std::int64_t Statement::getInt(int column) const {
    const XSQLVAR& v = out_->var(column);
    if (isNull(column) || (v.sqltype & ~1) != SQL_INT64)
        return 0;
    std::int64_t value = 0;
    std::memcpy(&value, v.sqldata, 8);
    return value;
}

QByteArray Statement::getBytes(int column) const {
    const XSQLVAR& v = out_->var(column);
    if (isNull(column))
        return QByteArray();
    const int type = v.sqltype & ~1;
    if (type == SQL_VARYING) {
        const auto length = static_cast<std::uint16_t>(isc_vax_integer(v.sqldata, 2));
        return QByteArray(v.sqldata + 2, length);
    }
    // CHAR values come back at their full column length, including the blanks the server pads them
    // with.
    if (type == SQL_TEXT)
        return QByteArray(v.sqldata, v.sqllen);
    return QByteArray();
}

// ---- EventWatch ----

namespace {

// Deliveries find their watch by a number that is never reused: a delivery that arrives after its
// watch was cancelled finds nothing and is dropped.
std::mutex gWatchLock;
std::map<std::uint64_t, EventWatch::Delivery> gWatches;
std::uint64_t gNextWatch = 1;

void eventArrived(void* arg, ISC_USHORT length, const ISC_UCHAR* updated) {
    const auto id = reinterpret_cast<std::uintptr_t>(arg);
    EventWatch::Delivery delivery;
    {
        std::lock_guard lock(gWatchLock);
        const auto it = gWatches.find(id);
        if (it == gWatches.end())
            return;
        // The delivery is copied so that it runs without the lock; a delivery that starts or
        // cancels a watch would otherwise block on it.
        delivery = it->second;
    }
    if (updated == nullptr || length == 0)
        return;  // the attachment went away
    delivery(std::vector<unsigned char>(updated, updated + length));
}

}  // namespace

EventWatch::EventWatch(Attachment& db, const QByteArray& name, Delivery delivery)
    : db_(db), name_(name), delivery_(std::move(delivery)) {
    length_ = isc_event_block(&eventBuffer_, &resultBuffer_, 1, name_.constData());
}

EventWatch::~EventWatch() {
    // The request is cancelled before the buffers that describe the event are freed.
    cancel();
    isc_free(reinterpret_cast<ISC_SCHAR*>(eventBuffer_));
    isc_free(reinterpret_cast<ISC_SCHAR*>(resultBuffer_));
}

void EventWatch::start() {
    cancel();
    {
        std::lock_guard lock(gWatchLock);
        id_ = gNextWatch++;
        // Registered before the request is queued, because the library may answer at once on its
        // own thread and eventArrived must then find the number.
        gWatches.emplace(id_, delivery_);
    }
    first_ = true;
    queue();
}

// One request gives one notification. Without a new call after each, the watch falls silent.
void EventWatch::queue() {
    ISC_STATUS_ARRAY status{};
    ISC_LONG eventId = 0;
    isc_que_events(status, db_.handle(), &eventId, static_cast<short>(length_), eventBuffer_, eventArrived,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(id_)));
    check(status);
    eventId_ = eventId;
}

// Returns the posts since the last notification. isc_event_counts also copies the new count into
// eventBuffer_: with 5 there and 8 arriving it gives 3, and the next request waits for more than
// 8. The first notification after start only brings the server's current count, so it is reported
// as 0.
unsigned EventWatch::take(const std::vector<unsigned char>& updated) {
    // resultBuffer_ has length_ bytes, so a longer notification is cut to fit.
    const std::size_t size = std::min<std::size_t>(updated.size(), static_cast<std::size_t>(length_));
    std::memcpy(resultBuffer_, updated.data(), size);
    ISC_ULONG counts[ISC_STATUS_LENGTH] = {};
    isc_event_counts(counts, static_cast<short>(length_), eventBuffer_, resultBuffer_);
    const bool first = first_;
    first_ = false;
    queue();
    return first ? 0u : static_cast<unsigned>(counts[0]);
}

void EventWatch::cancel() noexcept {
    if (id_ == 0)
        return;
    {
        std::lock_guard lock(gWatchLock);
        // Taken out of the map first, so that a notification arriving while the library cancels
        // finds no watch.
        gWatches.erase(id_);
    }
    id_ = 0;
    if (db_.attached()) {
        ISC_STATUS_ARRAY status{};
        ISC_LONG eventId = static_cast<ISC_LONG>(eventId_);
        isc_cancel_events(status, db_.handle(), &eventId);
    }
}

}  // namespace events::database::fb
