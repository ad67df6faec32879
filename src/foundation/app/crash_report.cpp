/*
 * Writes crash reports for unhandled exceptions and prepares the separate path for fatal signals.
 * InstallCrashReport hands folder, helper path, facts and switches to crash_signal and hooks
 * onTerminate, which collects the exception, stack and modules and passes the text to
 * WriteCrashReport. runCrashZipHelper has to run before InstallCrashReport, because it sets the
 * flag that decides whether a helper path is handed over.
 */
#include "foundation/app/crash_report.h"

#include "foundation/app/crash_signal.h"
#include "foundation/app/zip_file.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/program_folder.h"
#include "foundation/util/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cstring>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

namespace foundation::app {

namespace {

// Shared by both report paths, so exception and signal reports land in the same folder.
constexpr int kReportFolderKind = 19;

// Whether this program answers runCrashZipHelper: only then may a dying process start it again.
std::atomic<bool> zipHelperUnderstood{false};
// Null until InstallCrashReport has run; onTerminate calls it last.
std::terminate_handler previousTerminate = nullptr;

// Collects the digits from the lowest up, then writes them reversed and leaves out behind the last
// one, without a terminating zero. 5 with minDigits 2 gives "05", 123 gives "123"; a negative
// value counts as 0. Ten digits are enough for the largest int.
void putDigits(char*& out, int value, int minDigits) {
    char digits[12];
    int n = 0;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while ((v != 0 || n < minDigits) && n < 10);
    while (n > 0) {
        *out++ = digits[--n];
    }
}

QString demangled(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below; a name it cannot read
    // is shown as it is.
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromLocal8Bit(status == 0 && readable ? readable : name);
    std::free(readable);
    return result;
}

QString stackText() {
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    char** symbols = ::backtrace_symbols(frames, count);
    QString text;
    for (int i = 0; symbols && i < count; ++i) {
        text += QString::fromLocal8Bit(symbols[i]) + QLatin1Char('\n');
    }
    // The strings lie in the same block as the pointer array, so one free releases them all.
    std::free(symbols);
    return text;
}

QString modulesText() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

// The program and system facts that close every report.
QString programFacts() {
    QString facts;
    facts += QStringLiteral("Program: %1\n").arg(settings::executableFile());
    if (QCoreApplication::instance() && !QCoreApplication::applicationVersion().isEmpty()) {
        facts += QStringLiteral("Version: %1\n").arg(QCoreApplication::applicationVersion());
    }
    facts += QStringLiteral("Process: %1\n").arg(::getpid());
    facts += QStringLiteral("System: %1 %2 (%3)\n")
                 .arg(QSysInfo::kernelType(), QSysInfo::kernelVersion(), QSysInfo::prettyProductName());
    facts += QStringLiteral("Architecture: %1\n").arg(QSysInfo::currentCpuArchitecture());
    facts += QStringLiteral("Host: %1\n").arg(QSysInfo::machineHostName());
    facts += QStringLiteral("Processors: %1\n").arg(QThread::idealThreadCount());
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot tell; the memory line is then left out. 4194304
    // pages of 4096 bytes give 16384 MB.
    if (pages > 0 && pageSize > 0) {
        facts += QStringLiteral("Memory: %1 MB\n").arg(static_cast<qint64>(pages) * pageSize / (1024 * 1024));
    }
    facts += QStringLiteral("Qt: %1\n").arg(QString::fromLatin1(qVersion()));
    return facts;
}

// What went wrong, for the exception that is being handled (inside the terminate handler).
QString currentExceptionText() {
    // The type is null when terminate was called with no exception in flight, for example by
    // destroying a joinable std::thread.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) {
        return QStringLiteral("Terminated without an exception\n");
    }
    QString message;
    try {
        // Rethrowing is the way to reach what(); an exception not derived from std::exception
        // leaves the message empty, and the report still names its type.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    return QStringLiteral("Exception: %1\nMessage: %2\n").arg(demangled(type->name()), message);
}

[[noreturn]] void onTerminate() {
    static std::atomic<bool> entered{false};
    // Only the first entry writes a report; a further one goes straight to the ending below.
    if (!entered.exchange(true)) {
        const QString report = currentExceptionText() + QStringLiteral("\nStack:\n") + stackText() +
                               QStringLiteral("\nModules:\n") + modulesText() + QLatin1Char('\n') +
                               programFacts();
        // An exception leaving a terminate handler has nowhere to go, so a failed write or packing
        // is dropped and the process still ends.
        try {
            WriteCrashReport(report);
        } catch (...) {
        }
        // The abort that follows raises SIGABRT; without this mark the signal handler would write
        // a second report for the same crash.
        crash_signal::markReportWritten();
    }
    if (previousTerminate) {
        previousTerminate();  // tells on stderr what was thrown, then aborts
    }
    std::abort();
}

}  // namespace

CrashReportSettings crashReportSettings() {
    return {settings::CreateRunErrors(), settings::ZipRunErrors()};
}

// 5 March 2024, 07:08:09 and 5 ms gives "2024_03_05_07_08_09_05". With three-digit milliseconds
// the text has 23 characters, so it fits the 32 bytes with its zero.
void formatCrashTime(char* out, int year, int month, int day, int hour, int minute, int second, int ms) {
    putDigits(out, year, 4);
    for (const int field : {month, day, hour, minute, second, ms}) {
        *out++ = '_';
        putDigits(out, field, 2);
    }
    *out = '\0';
}

QString crashTimeText(const QDateTime& localTime) {
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    char text[kCrashTimeTextSize];
    formatCrashTime(text, date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                    time.msec());
    return QString::fromLatin1(text);
}

QString ReturnNowString() {
    return crashTimeText(QDateTime::currentDateTime());
}

QString WriteCrashReport(const QString& reportText) {
    const CrashReportSettings wanted = crashReportSettings();
    if (!wanted.create) {
        return {};
    }
    const QString folder = settings::welcherPfad(kReportFolderKind, true);
    const QString errFile = QDir(folder).filePath(ReturnNowString() + QStringLiteral(".err"));
    foundation::util::WholeFile file(errFile);
    const QByteArray bytes = reportText.toUtf8();
    // A short write counts as a failure, and commit is reached only after the whole text was
    // written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return {};
    }
    if (!wanted.zip) {
        return errFile;
    }
    const QString zipFile =
        QDir(folder).filePath(QFileInfo(errFile).completeBaseName() + QStringLiteral(".zip"));
    // A ZipError leaves the function here, before the remove, so the unpacked report survives.
    DoZipFile({errFile}, zipFile);
    QFile::remove(errFile);
    return zipFile;
}

void InstallCrashReport() {
    const CrashReportSettings wanted = crashReportSettings();
    crash_signal::Prepared prepared;
    // The signal handler makes missing folders itself when it writes.
    prepared.folder = QFile::encodeName(QDir::cleanPath(settings::welcherPfad(kReportFolderKind, false)));
    // Otherwise the helper path stays empty and the handler skips the packing.
    if (zipHelperUnderstood) {
        prepared.helper = QFile::encodeName(settings::executableFile());
    }
    prepared.facts = programFacts().toUtf8();
    prepared.create = wanted.create;
    prepared.zip = wanted.zip;
    crash_signal::install(prepared);

    // Hooking twice would store onTerminate as its own predecessor, and it would then call itself
    // without end.
    static bool terminateInstalled = false;
    if (!terminateInstalled) {
        previousTerminate = std::set_terminate(onTerminate);
        terminateInstalled = true;
    }
}

std::optional<int> runCrashZipHelper(int argc, char** argv) {
    // Set before the arguments are tested, so that an ordinary start also records that this
    // program knows the switch.
    zipHelperUnderstood = true;
    if (argc != 3 || std::strcmp(argv[1], kCrashZipSwitch) != 0) {
        // No value means that main goes on with its normal start.
        return std::nullopt;
    }
    const QString errFile = QFile::decodeName(argv[2]);
    const QFileInfo info(errFile);
    const QString zipFile = info.dir().filePath(info.completeBaseName() + QStringLiteral(".zip"));
    try {
        DoZipFile({errFile}, zipFile);
    } catch (const ZipError&) {
        // The .err file stays in place, as the remove below is not reached.
        return 1;
    }
    QFile::remove(errFile);
    return 0;
}

}  // namespace foundation::app
