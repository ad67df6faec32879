#include "mainwindow/measurement/alive_stamp.h"

#include "foundation/app/watchdog_stamp.h"
#include "foundation/text/lang.h"
#include "foundation/text/write_failure.h"
#include "foundation/time/rlm.h"

#include <QDir>

namespace mainwindow {

namespace app = foundation::app;
using foundation::text::GetText;

bool AliveStamp::stamp(std::int32_t now) {
    const QString file = QDir::toNativeSeparators(app::watchDogFile());
    QString failure;
    try {
        if (!app::WriteWatchDogStamp(foundation::time::rlm().ReturnDateTimeString(now)))
            return false;
    } catch (const app::WatchDogWriteError& e) {
        failure = e.reason();
    }
    // Said when it changes: a full disk would otherwise add a line every 10 s to a log on that disk.
    const bool failing = !failure.isEmpty();
    if (failing != failing_ && log_)
        log_(failing ? GetText(0, QStringLiteral("StResStampFails"))
                           .arg(file, foundation::text::writeFailureReason(failure))
                     : GetText(0, QStringLiteral("StResStampWorksAgain")).arg(file));
    failing_ = failing;
    return !failing;
}

void AliveStamp::begin(std::int32_t now) {
    failing_ = false;
    if (!stamp(now))
        app::MarkWatchDogFile();
}

void AliveStamp::write(std::int32_t now) {
    stamp(now);
}

void AliveStamp::erase() {
    app::EraseWatchDogFile();
}

}  // namespace mainwindow
