// Event database speed: events added per second through the database store, one by one (each its own
// commit) and inside a mass-insert bracket (one commit), against isql-fb inserting the same rows from a
// script in one transaction, measured in the same run. The counter "times_isql" is the store's time
// over isql's for the same rows (the figure; lower is better).
//
// Needs the Firebird test server that `./x bench` starts (VRG_FB_SERVER, VRG_FB_USER, VRG_FB_PASSWORD,
// VRG_FB_DATA_DIR).

#include "events/database/db_adapter.h"
#include "events/store/event_record.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

using namespace events;
using namespace events::database;

namespace {

constexpr int kEvents = 500;

QString env(const char* name) {
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

EventRecord sample(int i) {
    EventRecord r;
    r.set(field::Kind, std::uint8_t{kLimitViolation});
    r.set(field::Time, 100000 + i);
    r.set(field::Validity, kValidityTag);
    r.setText(field::Channel, QStringLiteral("IX%1M01 °C").arg(i % 40, 2, 10, QLatin1Char('0')));
    // Acknowledged, so that the store's view (the unacknowledged alarms) stays empty between rounds.
    r.set(field::AlarmAckTime, 100000 + i + 60);
    r.set(field::Value, 21.5 + i);
    return r;
}

// A database in a folder the server can write, and the isql script that inserts the same rows.
class Bench {
public:
    Bench() {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        const QString data = env("VRG_FB_DATA_DIR");
        if (data.isEmpty() || env("VRG_FB_PASSWORD").isEmpty())
            return;
        dir_ = std::make_unique<QTemporaryDir>(data + QStringLiteral("/bench.XXXXXX"));
        QFile::setPermissions(dir_->path(), QFileDevice::Permissions(0x7777));
        options_.module.connection.server = env("VRG_FB_SERVER");
        options_.module.connection.user = env("VRG_FB_USER");
        options_.module.connection.password = env("VRG_FB_PASSWORD");
        options_.module.connection.folder = dir_->path();
        TdbBasedEventFileAdapter create(options_);
        ok_ = create.getConnected();
        writeScript();
    }
    bool ok() const { return ok_; }
    const DatabaseStoreOptions& options() const { return options_; }

    // Seconds isql takes to insert the rows from the script in one transaction.
    double isqlSeconds() const {
        QProcess isql;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("ISC_USER"), options_.module.connection.user);
        e.insert(QStringLiteral("ISC_PASSWORD"), options_.module.connection.password);
        isql.setProcessEnvironment(e);
        QElapsedTimer t;
        t.start();
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), script(),
                    options_.module.connection.params().database});
        if (!isql.waitForFinished(120000) || isql.exitCode() != 0)
            return -1;
        return t.nsecsElapsed() / 1e9;
    }

private:
    QString script() const { return dir_->filePath(QStringLiteral("insert.sql")); }
    void writeScript() {
        QFile f(script());
        if (!f.open(QIODevice::WriteOnly))
            ok_ = false;
        for (int i = 0; i < kEvents; ++i) {
            EventRecord r = sample(i);
            r.set(field::Handle, 900000000 + i);
            const QByteArray data(reinterpret_cast<const char*>(r.bytes().data()),
                                  qsizetype(kEventRecordSize));
            f.write(
                "INSERT INTO EVENTTABLE (EVENTTIME, EVENTHANDLE, EVENTUNQUIT, EVGXXMXX, EVDATA) VALUES (" +
                QByteArray::number(r.time()) + ", " + QByteArray::number(r.handle()) + ", 0, 'IX" +
                QByteArray::number(i % 40).rightJustified(2, '0') + "M01 ?C', x'" + data.toHex() + "');\n");
        }
        f.write("COMMIT;\n");
    }

    std::unique_ptr<QTemporaryDir> dir_;
    DatabaseStoreOptions options_;
    bool ok_ = false;
};

Bench& bench() {
    static Bench b;
    return b;
}

void run(benchmark::State& state, bool bracket) {
    Bench& b = bench();
    if (!b.ok()) {
        state.SkipWithError("no Firebird test server (run through ./x bench)");
        return;
    }
    TdbBasedEventFileAdapter store(b.options());
    double storeSeconds = 0;
    double isqlSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double reference = b.isqlSeconds();
        if (reference < 0)
            state.SkipWithError("isql-fb failed");
        isqlSeconds += reference;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (bracket)
            store.StartMassenInsert();
        for (int i = 0; i < kEvents; ++i)
            benchmark::DoNotOptimize(store.Add(sample(i)));
        if (bracket)
            store.BeendeMassenInsert();
        storeSeconds += t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        store.Clear();  // the view only; the rows stay in the database
        while (store.Filtering())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        state.ResumeTiming();
    }
    if (store.module().pendingWrites() != 0)
        state.SkipWithError("writes were left waiting");
    state.counters["times_isql"] = isqlSeconds > 0 ? storeSeconds / isqlSeconds : 0;
    state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_SingleAddsThroughTheStore(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_SingleAddsThroughTheStore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_MassInsertThroughTheStore(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_MassInsertThroughTheStore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
