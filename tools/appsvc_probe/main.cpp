// appsvc_probe instance      takes the instance marker, prints "another" or "alone", then waits until
//                            its standard input ends
// appsvc_probe stamp-loop    rewrites the watchdog stamp in the program folder (VRG_PROGRAM_DIR) with
//                            ever later times; prints "ready" after the first one
// appsvc_probe crash throw    installs the crash report, then lets an exception escape from an event
//                            handler
// appsvc_probe crash segv     installs the crash report, prints the address of a page it may not touch
//                            and writes to it
// appsvc_probe crash overflow installs the crash report and recurses until the stack runs out
// Exit code 64 for a wrong command line.

#include "foundation/app/crash_report.h"
#include "foundation/app/instance_marker.h"
#include "foundation/app/watchdog_stamp.h"
#include "foundation/time/rlm.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <sys/mman.h>

namespace {

int holdInstanceMarker() {
    foundation::app::CreateInstanceMarker();
    std::puts(foundation::app::AnotherInstanceWasRunning() ? "another" : "alone");
    std::fflush(stdout);
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
    foundation::app::ReleaseInstanceMarker();
    return 0;
}

int rewriteStamp() {
    auto& rlm = foundation::time::rlm();
    const std::int32_t start = rlm.ConvertDateTimeToSecs(3, 5, 9, 7, 14, 2024);
    for (std::int32_t n = 0;; ++n) {
        foundation::app::WriteWatchDogStamp(rlm.ReturnDateTimeString(start + n));
        if (n == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}

// Far deeper than any stack; volatile, so that the compiler cannot see the end coming.
volatile int recursionLimit = 1 << 30;

// The volatile buffer keeps the compiler from turning the recursion into a loop.
int recurse(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth >= recursionLimit) {
        return frame[0];
    }
    return recurse(depth + 1) + frame[0];
}

[[noreturn]] void failDeepDown() {
    throw std::runtime_error("Messwert außerhalb des Bereichs");
}

int crash(QCoreApplication& app, const QString& how) {
    foundation::app::InstallCrashReport();
    if (how == QLatin1String("throw")) {
        QTimer::singleShot(0, [] { failDeepDown(); });
        return app.exec();
    }
    if (how == QLatin1String("segv")) {
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        std::printf("%p\n", page);
        std::fflush(stdout);
        *static_cast<volatile int*>(page) = 1;
    }
    if (how == QLatin1String("overflow")) {
        return recurse(0);
    }
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto rc = foundation::app::runCrashZipHelper(argc, argv)) {
        return *rc;
    }
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("instance")) {
        return holdInstanceMarker();
    }
    if (args.value(0) == QLatin1String("stamp-loop")) {
        return rewriteStamp();
    }
    if (args.value(0) == QLatin1String("crash")) {
        return crash(app, args.value(1));
    }
    std::fputs("usage: appsvc_probe instance | stamp-loop | crash throw|segv|overflow\n", stderr);
    return 64;
}
