#pragma once
// A thin wrapper of our own over the Firebird client library (fbclient): attaching and creating a
// database, transactions, prepared statements with parameters, cursors and database events. Values
// always travel as parameters and every byte of a CHAR column travels unchanged (bytes of 0x80 and above
// and NUL included), which Qt's database driver cannot promise.
//
// Errors throw fb::Error with the server's message. No text here ever holds the password: it goes
// into the attachment's parameter block only.
//
// Threads: one attachment and what hangs on it belong to one thread at a time. The callback of an
// event watch runs on a thread of the client library.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace events::database::fb {

class Error : public std::runtime_error {
public:
    Error(const QString& text, std::intptr_t code, bool connectionLost);
    // The first error code of the server's status (an isc_... number), 0 when none.
    std::intptr_t code() const { return code_; }
    // The connection to the server is gone (server stopped, network lost): a reconnect may help.
    bool connectionLost() const { return connectionLost_; }

private:
    std::intptr_t code_;
    bool connectionLost_;
};

struct ConnectParams {
    // "host:/path/Events.gdb", or a path alone for a local connection.
    QString database;
    QString user;
    QString password;
    // Character set of the connection.
    QString charset = QStringLiteral("ASCII");
    // Used when the database is created.
    int pageSize = 4096;
    // Seconds the client waits for the server to answer a connect.
    int connectTimeout = 5;
};

class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    void attach(const ConnectParams& params);
    // Creates the database file (SQL dialect 3, forced writes, the page size of params) and stays
    // attached to it. The path goes to the server through the API, not inside a statement.
    void create(const ConnectParams& params);
    // Drops the attached database (removes its file).
    void dropDatabase();
    // Never throws; forgets a handle whose connection is already gone.
    void detach() noexcept;
    bool attached() const { return handle_ != 0; }
    unsigned* handle() { return &handle_; }

private:
    unsigned handle_ = 0;
};

class Transaction {
public:
    // AutoCommit: read-write, and the server commits the work of each statement that changed rows as
    // the statement ends (keeping the transaction for the next one), so a write needs neither a start
    // nor a commit of its own. The transaction is still open until commit(): the server cannot clean
    // up row versions behind it, so it must not be kept for long.
    enum class Mode { ReadWrite, ReadOnly, AutoCommit };
    explicit Transaction(Attachment& db, Mode mode = Mode::ReadWrite);
    // Rolls back when still active (never throws).
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Read committed, waiting for locks (a row another transaction holds is written when it is free).
    void start();
    void commit();
    void rollback() noexcept;
    bool active() const { return handle_ != 0; }
    unsigned* handle() { return &handle_; }
    Attachment& attachment() { return db_; }

private:
    Attachment& db_;
    Mode mode_;
    unsigned handle_ = 0;
};

// Runs one statement without parameters and results (schema statements).
void executeImmediate(Transaction& tr, const QByteArray& sql);

class Statement {
public:
    explicit Statement(Attachment& db);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are marked "?".
    void prepare(Transaction& tr, const QByteArray& sql);
    bool prepared() const { return handle_ != 0; }
    int parameterCount() const;
    int columnCount() const;

    void setInt(int index, std::int64_t value);
    void setNull(int index);
    // Bytes of a text column (CHAR/VARCHAR), sent as they are.
    void setBytes(int index, const QByteArray& bytes);
    void clearParameters();

    // Runs the statement; a SELECT opens its cursor, read with fetch().
    void execute(Transaction& tr);
    // Runs a SELECT that gives exactly one row and reads it in the same exchange with the server.
    void executeSingleton(Transaction& tr);
    // The next row of the cursor; false at the end (the cursor is then closed).
    bool fetch();
    void closeCursor() noexcept;

    bool isNull(int column) const;
    std::int64_t getInt(int column) const;
    // The column's bytes as stored (CHAR: with its padding).
    QByteArray getBytes(int column) const;

    // Frees the statement (it must be prepared again); never throws.
    void release() noexcept;

private:
    struct Area;
    void describe();

    Attachment& db_;
    unsigned handle_ = 0;
    bool cursorOpen_ = false;
    bool isSelect_ = false;
    std::unique_ptr<Area> in_;
    std::unique_ptr<Area> out_;
};

// Listens for one named database event. The first delivery after start() only sets the base counts;
// each later one says how many posts of the event the server merged into it.
class EventWatch {
public:
    // Called on a client-library thread with the bytes to hand to take(): the receiver passes them on
    // to its own thread, which calls take().
    using Delivery = std::function<void(std::vector<unsigned char> updated)>;

    EventWatch(Attachment& db, const QByteArray& name, Delivery delivery);
    ~EventWatch();
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

    void start();
    // Number of posts since the previous delivery (none for the first), and listens again.
    unsigned take(const std::vector<unsigned char>& updated);
    // Stops listening (never throws).
    void cancel() noexcept;

private:
    void queue();

    Attachment& db_;
    QByteArray name_;
    Delivery delivery_;
    std::uint64_t id_ = 0;
    std::intptr_t eventId_ = 0;
    unsigned char* eventBuffer_ = nullptr;
    unsigned char* resultBuffer_ = nullptr;
    long length_ = 0;
    bool first_ = true;
};

}  // namespace events::database::fb
