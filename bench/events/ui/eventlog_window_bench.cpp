// The event log window over a million events against the same window over a thousand, in one run:
// opening it, switching to a page and scrolling to its end, and showing one added event, each drawn
// offscreen. The window reads only the rows it shows, so the counters "times_1000" stay near 1.
// Then the window over a loaded event file of a million events: loading it, opening the window and
// scrolling the limit violations to the file's last event, saved as the screenshot
// screenshots/eventlog_loaded_million_end.png in the build folder.

#include "events/eventlog/ui/frm_eventliste.h"
#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using namespace events;

QApplication& app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

EventRecord sample(int i) {
    EventRecord r;
    r.set(field::Kind, static_cast<std::uint8_t>(i % 2 == 0 ? kLimitViolation : kUserAction));
    r.set(field::Time, 900000000 + i);
    r.set(field::EndTime, 900000000 + i + 90);
    r.set(field::Validity, kValidityTag);
    r.setText(field::Channel, QStringLiteral("Ixon %1: Kanal %2").arg(i % 40).arg(i % 7));
    r.set(field::Value, 20.0 + i % 10);
    r.set(field::UpperLimit, 25.0);
    r.set(field::LowerLimit, kNoLimit);
    r.set(field::Decimals, std::uint8_t{1});
    r.set(field::AlarmAckTime, kNoTime);
    return r;
}

struct Costs {
    double open = 0;
    double pageAndScroll = 0;
    double added = 0;
};

// Fills the program's store with n events and measures the window over it (seconds per round).
Costs measure(int n, int rounds) {
    QTemporaryDir dir;
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(dir.path()));
    CreateEventHandler(EventStoreSetup{});
    tEventFile& store = *eventFile();
    store.LockChanges();
    for (int i = 0; i < n; ++i)
        store.Add(sample(i));
    store.UnLockChanges();
    Costs costs;
    QImage canvas(900, 587, QImage::Format_RGB32);
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        auto* window = new eventlog::TfrmEventliste;
        window->show();
        window->render(&canvas);
        costs.open += t.nsecsElapsed() / 1e9;

        t.restart();
        window->pages()->setCurrentIndex(2);
        window->render(&canvas);
        window->pages()->setCurrentIndex(0);
        window->render(&canvas);
        costs.pageAndScroll += t.nsecsElapsed() / 1e9;

        t.restart();
        store.Add(sample(n + round * 2));
        window->render(&canvas);
        costs.added += t.nsecsElapsed() / 1e9;
        delete window;
    }
    eventFileExit();
    qunsetenv("VRG_PROGRAM_DIR");
    return costs;
}

void BM_EventLogWindowMillionAgainstThousand(benchmark::State& state) {
    app();
    constexpr int kRounds = 5;
    Costs small;
    Costs big;
    for (auto _ : state) {
        small = measure(1000, kRounds);
        big = measure(1000000, kRounds);
    }
    state.counters["open_ms"] = big.open / kRounds * 1e3;
    state.counters["open_times_1000"] = big.open / small.open;
    state.counters["page_scroll_times_1000"] = big.pageAndScroll / small.pageAndScroll;
    state.counters["added_times_1000"] = big.added / small.added;
}
BENCHMARK(BM_EventLogWindowMillionAgainstThousand)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EventLogWindowOnLoadedMillionFile(benchmark::State& state) {
    app();
    constexpr int kEvents = 1000000;
    QTemporaryDir dir;
    qputenv("VRG_PROGRAM_DIR", QFile::encodeName(dir.path()));
    const QString file = dir.filePath(QStringLiteral("million.EVT"));
    {
        EventFileWriter writer(file);
        for (int i = 0; i < kEvents; ++i) {
            EventRecord r = sample(i);
            r.set(field::Handle, i);
            writer.write(r);
        }
        if (!writer.commit().ok)
            state.SkipWithError("could not write the file");
    }
    CreateEventHandler(EventStoreSetup{});
    tEventFile& store = *eventFile();
    QImage canvas(900, 587, QImage::Format_RGB32);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        store.SetFileName(file);
        if (!store.LoadFromFile().ok || store.GetCount() != kEvents)
            state.SkipWithError("load failed");
        state.counters["load_ms"] = t.nsecsElapsed() / 1e6;

        t.restart();
        auto* window = new eventlog::TfrmEventliste;
        window->show();
        window->render(&canvas);
        state.counters["open_ms"] = t.nsecsElapsed() / 1e6;

        t.restart();
        QTableView* view = window->table(kLimitViolation);
        for (int page = 0; page < window->pages()->count(); ++page) {
            if (window->pages()->widget(page)->isAncestorOf(view))
                window->pages()->setCurrentIndex(page);
        }
        view->scrollToBottom();
        window->render(&canvas);
        state.counters["scroll_end_ms"] = t.nsecsElapsed() / 1e6;
        if (view->rowAt(view->viewport()->height() - 2) != store.getOverflowCount() - 1)
            state.SkipWithError("the last event is not shown");

        const QString shots = QStringLiteral(VRG_BINARY_DIR "/screenshots");
        QDir().mkpath(shots);
        window->grab().toImage().save(shots + QStringLiteral("/eventlog_loaded_million_end.png"));
        delete window;
    }
    eventFileExit();
    qunsetenv("VRG_PROGRAM_DIR");
}
BENCHMARK(BM_EventLogWindowOnLoadedMillionFile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
