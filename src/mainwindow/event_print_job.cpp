/*
 * Reads a queued event print job from an ini file and reports its completion to the instance that
 * queued it. The channel name found while reading decides later whether there is anybody to
 * answer.
 */
#include "mainwindow/event_print_job.h"

#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"

namespace mainwindow {

EventPrintJob readEventPrintJob(const QString& file) {
    using namespace foundation::settings;
    EventPrintJob job;
    job.from = fReadIniLongInt(file, QStringLiteral("Settings"), QStringLiteral("Von"), 0);
    job.to = fReadIniLongInt(file, QStringLiteral("Settings"), QStringLiteral("Bis"), 0);
    job.lineHandle = fReadIniLongInt(file, QStringLiteral("Line"), QStringLiteral("Handle"), -1);
    job.eventHandle = fReadIniLongInt(file, QStringLiteral("Event"), QStringLiteral("Handle"), -1);
    const std::int32_t count = fReadIniLongInt(file, QStringLiteral("Files"), QStringLiteral("Count"), 0);
    // The keys are the numbers from 0: a count of 2 reads "0" and "1", and a count of 0 or less
    // reads none.
    for (std::int32_t i = 0; i < count; ++i)
        job.files << fReadIniString(file, QStringLiteral("Files"), QString::number(i), QString());
    // The queuing instance names its channel here; "-1" is what a file without one gives.
    const QString channel =
        fReadIniString(file, QStringLiteral("Settings"), QStringLiteral("WNDHandle"), QStringLiteral("-1"));
    // With "-1" the channel stays empty, which reportEventPrintDone takes as nobody to tell.
    if (channel != QLatin1String("-1"))
        job.answerChannel = channel;
    return job;
}

bool reportEventPrintDone(const EventPrintJob& job, const QString& sender) {
    if (job.answerChannel.isEmpty())
        return false;
    // Any send result other than Delivered counts as not reported.
    return foundation::app::TransmitData(job.answerChannel, sender,
                                         foundation::transmit_kind::kEventPrintoutDone,
                                         QStringLiteral(" ")) == platform::SendResult::Delivered;
}

}  // namespace mainwindow
