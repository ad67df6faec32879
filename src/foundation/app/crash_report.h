#pragma once
// Crash reports: when an exception reaches the top of the program unhandled, or the program dies of
// a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), a report is written into the folder of
// kind 19 ("RunErrors") as "yyyy_mm_dd_hh_nn_ss_m.err": what went wrong (the exception's class and
// message, or the signal and the faulting address), the stack, the loaded modules and the program
// and system facts. With [RUNERROR] ZIPIT the report is then packed into a ".zip" of the same name
// and the ".err" deleted; [RUNERROR] CREATE switches reports off. Both default to on.
//
// A dying process can do little safely: the signal handler uses only buffers prepared at start-up
// and plain system calls. It packs nothing itself; it starts the program once more as a zip helper
// (runCrashZipHelper) and waits for it. So every program that installs the reports calls
// runCrashZipHelper first thing in main():
//
//     int main(int argc, char** argv) {
//         if (auto rc = foundation::app::runCrashZipHelper(argc, argv)) return *rc;
//         QApplication app(argc, argv);
//         ...
//         foundation::app::InstallCrashReport();
//
// A program that does not call it gets its signal reports unpacked.

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>

namespace foundation::app {

// The settings [RUNERROR] CREATE and ZIPIT.
struct CrashReportSettings {
    bool create = true;
    bool zip = true;
};
CrashReportSettings crashReportSettings();

// "yyyy_mm_dd_hh_nn_ss_m": four-digit year, two-digit fields, m the milliseconds with at least two
// digits (5 ms "05", 123 ms "123"). formatCrashTime writes it with its terminating zero into out,
// which holds kCrashTimeTextSize bytes; it is safe in a signal handler.
inline constexpr std::size_t kCrashTimeTextSize = 32;
void formatCrashTime(char* out, int year, int month, int day, int hour, int minute, int second, int ms);
QString crashTimeText(const QDateTime& localTime);
// The time text of the current local time.
QString ReturnNowString();

// Writes reportText as a new report: "<RunErrors>/<ReturnNowString()>.err" (the folder is created),
// then packs it when the settings ask for it. Answers the file that holds the report (.zip or .err),
// or empty when reports are off or the report could not be written. Throws ZipError when packing
// fails; the .err file is then kept.
QString WriteCrashReport(const QString& reportText);

// Installs the terminate handler and the fatal-signal handlers and prepares what they need (the
// folder, the program facts, the time zone, the settings). Main thread, at start-up; calling it
// again reads the settings again.
void InstallCrashReport();

// The zip helper: when argv is "<program> --vrg-crash-zip <report.err>" it packs the report into the
// .zip beside it, deletes the .err and answers the exit code (0 packed, 1 not); otherwise nothing.
inline constexpr char kCrashZipSwitch[] = "--vrg-crash-zip";
std::optional<int> runCrashZipHelper(int argc, char** argv);

}  // namespace foundation::app
