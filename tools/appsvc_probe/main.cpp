// appsvc_probe instance      takes the instance marker, prints "another" or "alone", then waits until
//                            its standard input ends
// appsvc_probe stamp-loop    rewrites the watchdog stamp in the program folder (VRG_PROGRAM_DIR) with
//                            ever later times; prints "ready" after the first one
// Exit code 64 for a wrong command line.

#include "foundation/app/instance_marker.h"
#include "foundation/app/watchdog_stamp.h"
#include "foundation/time/rlm.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("instance")) {
        return holdInstanceMarker();
    }
    if (args.value(0) == QLatin1String("stamp-loop")) {
        return rewriteStamp();
    }
    std::fputs("usage: appsvc_probe instance | stamp-loop\n", stderr);
    return 64;
}
