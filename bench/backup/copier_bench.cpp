// The backup copier on a file of 1 GiB against cp(1) of the same file in the same run, both from a
// warm page cache into the same folder. The copier has the kernel copy blocks of 65537 bytes on its
// worker thread, hands every block's progress to the event loop and syncs the whole copy once before
// it takes its name. Each round copies the file with the copier and with each reference, one right
// after the other (the order turns every round, so neither always goes first on a busy machine), and
// each counter is the median over the rounds of the copier's time over the reference's in that
// round: "times_cp" against cp, "times_cp_synced" against cp followed by one sync of the copy (the
// same work), "times_block_loop" against a bare read and write loop of the same block size. Before
// every copy the source is read through (so that each finds it in the page cache, whatever else ran
// meanwhile) and the copy before it is removed and written back (so that none pays for another's
// write-back).

#include "backup/copier_texts.h"
#include "backup/file_transfer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr qint64 kSize = qint64(1) << 30;

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "bench_backup";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Reads the whole file, so that the copy after it finds it in the page cache.
void readThrough(const QString& path) {
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        while (!in.read(1 << 20).isEmpty()) {
        }
    }
}

// The source file, written once.
bool makeSource(const QString& path) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 i = 0; i < block.size(); ++i) {
        block[i] = static_cast<char>(i * 131 % 251);
    }
    for (qint64 written = 0; written < kSize; written += block.size()) {
        block[0] = static_cast<char>(written >> 20);
        if (out.write(block) != block.size()) {
            return false;
        }
    }
    out.close();
    return true;
}

// One copy through the copier; its time in seconds, or a negative number when it failed.
double copierCopy(const QString& source, const QString& folder) {
    int code = 0;
    bool finished = false;
    backup::TFileTransfer copier([&code](int c, const QString&) { code = c; });
    QObject::connect(&copier, &backup::TFileTransfer::finished, [&finished] { finished = true; });
    QElapsedTimer timer;
    timer.start();
    copier.CopyOneFile(source, folder);
    while (!finished) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    return code == backup::copy_state::kNoError ? seconds : -1;
}

// A bare loop of reads and writes of 65537 bytes.
double blockLoopCopy(const QString& source, const QString& target) {
    QElapsedTimer timer;
    timer.start();
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    const int out =
        ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> buffer(backup::TFileTransfer::kBlockSize);
    bool ok = in >= 0 && out >= 0;
    for (ssize_t n = 0; ok && (n = ::read(in, buffer.data(), buffer.size())) > 0;) {
        ok = ::write(out, buffer.data(), static_cast<std::size_t>(n)) == n;
    }
    ok = ::close(out) == 0 && ok;
    ::close(in);
    const double seconds = timer.nsecsElapsed() / 1e9;
    return ok ? seconds : -1;
}

// cp, and when synced one sync of the copy after it.
double cpCopy(const QString& source, const QString& target, bool synced) {
    QElapsedTimer timer;
    timer.start();
    bool ok = QProcess::execute(QStringLiteral("cp"), {source, target}) == 0;
    if (synced) {
        const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC);
        ok = ok && out >= 0 && ::fdatasync(out) == 0;
        ::close(out);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    return ok ? seconds : -1;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_CopyOneGibibyte(benchmark::State& state) {
    app();
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench_backup-XXXXXX"));
    const QString source = dir.filePath(QStringLiteral("source.dat"));
    const QString folder = dir.filePath(QStringLiteral("backup"));
    QDir().mkpath(folder);
    if (!makeSource(source)) {
        state.SkipWithError("cannot write the source file");
        return;
    }
    const QString target = folder + QStringLiteral("/source.dat");
    // The copier first, then the references; each a copy of the source to the same target.
    const std::array<std::function<double()>, 4> copies{
        [&] { return copierCopy(source, folder); },
        [&] { return cpCopy(source, target, false); },
        [&] { return cpCopy(source, target, true); },
        [&] { return blockLoopCopy(source, target); },
    };
    const std::array<std::string, 3> counters{"times_cp", "times_cp_synced", "times_block_loop"};
    std::array<std::vector<double>, 4> seconds;
    std::array<std::vector<double>, 3> ratios;
    // The same state for every copy: no earlier copy, nothing dirty, the source in the page cache.
    const auto prepare = [&target, &source] {
        QFile::remove(target);
        ::sync();
        readThrough(source);
    };
    int round = 0;
    for (auto _ : state) {
        std::array<double, 4> taken{};
        for (std::size_t k = 0; k < copies.size(); ++k) {
            const std::size_t which = (k + static_cast<std::size_t>(round)) % copies.size();
            state.PauseTiming();  // only the copier's copies are timed by the framework
            prepare();
            if (which == 0) {
                state.ResumeTiming();
            }
            taken[which] = copies[which]();
            if (which == 0) {
                state.PauseTiming();
            }
            state.ResumeTiming();
            if (taken[which] < 0) {
                state.SkipWithError("a copy failed");
                return;
            }
        }
        for (std::size_t k = 0; k < copies.size(); ++k) {
            seconds[k].push_back(taken[k]);
        }
        for (std::size_t k = 0; k < ratios.size(); ++k) {
            ratios[k].push_back(taken[0] / taken[k + 1]);
        }
        ++round;
    }
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        state.counters[counters[k]] = median(ratios[k]);
    }
    state.counters["copier_ms"] = median(seconds[0]) * 1e3;
    state.counters["cp_ms"] = median(seconds[1]) * 1e3;
    state.counters["cp_synced_ms"] = median(seconds[2]) * 1e3;
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_CopyOneGibibyte)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
