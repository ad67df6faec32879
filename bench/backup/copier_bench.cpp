// The backup copier on a file of 1 GiB against cp(1) of the same file in the same run, both from a
// warm page cache into the same folder (the counter "times_cp" is the ratio of their times). The
// copier has the kernel copy blocks of 65537 bytes on its worker thread, hands every block's progress
// to the event loop and syncs the whole copy once before it takes its name; "times_cp_synced"
// compares it with cp followed by one sync of the copy, the same work. The counter
// "times_block_loop" compares the copier with a bare read and write loop of the same block size.
// Every copy starts with no dirty pages of the copy before it, so that none pays for another's
// write-back.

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

// The source file, written once and read once, so that both copies find it in the page cache.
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
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    while (!in.read(1 << 20).isEmpty()) {
    }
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
    double copierSeconds = 0;
    double cpSeconds = 0;
    double cpSyncedSeconds = 0;
    double loopSeconds = 0;
    // Removes the copy and writes back what is dirty, outside the timed copies.
    const auto clean = [&target] {
        QFile::remove(target);
        ::sync();
    };
    for (auto _ : state) {
        state.PauseTiming();
        clean();
        state.ResumeTiming();
        const double copier = copierCopy(source, folder);
        state.PauseTiming();  // the references, copying the same file to the same place
        clean();
        const double cp = cpCopy(source, target, false);
        clean();
        const double cpSynced = cpCopy(source, target, true);
        clean();
        const double loop = blockLoopCopy(source, target);
        clean();
        state.ResumeTiming();
        if (copier < 0 || cp < 0 || cpSynced < 0 || loop < 0) {
            state.SkipWithError("a copy failed");
            return;
        }
        copierSeconds += copier;
        cpSeconds += cp;
        cpSyncedSeconds += cpSynced;
        loopSeconds += loop;
    }
    state.counters["times_cp"] = cpSeconds > 0 ? copierSeconds / cpSeconds : 0;
    state.counters["times_cp_synced"] = cpSyncedSeconds > 0 ? copierSeconds / cpSyncedSeconds : 0;
    state.counters["times_block_loop"] = loopSeconds > 0 ? copierSeconds / loopSeconds : 0;
    state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_CopyOneGibibyte)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
