/*
 * Reads the job file of an event printout into the program's own job record and later sends the
 * answer that the printout is done. The answer channel links the two steps: reading leaves it
 * empty when the file names none, and reporting then sends nothing.
 */
#include "mainwindow/jobs/event_print_job.h"

#include "events/eventlog/event_print_jobs.h"
#include "events/eventlog/exchange_file.h"
#include "foundation/app/transmit_data.h"
#include "foundation/services.h"

namespace mainwindow {

EventPrintJob readEventPrintJob(const QString& file) {
    const events::eventlog::PrintJobExchange exchange = events::eventlog::readExchangeFile(file);
    EventPrintJob job;
    job.from = exchange.job.from;
    job.to = exchange.job.to;
    job.lineHandle = exchange.job.lineHandle;
    job.eventHandle = exchange.job.eventHandle;
    job.files = exchange.files;
    // The queuing instance names its channel here.
    if (exchange.channel != QLatin1String(events::eventlog::kNoExchangeChannel))
        job.answerChannel = exchange.channel;
    return job;
}

bool reportEventPrintDone(const EventPrintJob& job, const QString& sender) {
    if (job.answerChannel.isEmpty())
        return false;
    // True only for a confirmed delivery; every other result of the send counts as not answered.
    return foundation::app::TransmitData(job.answerChannel, sender,
                                         foundation::transmit_kind::kEventPrintoutDone,
                                         QStringLiteral(" ")) == platform::SendResult::Delivered;
}

}  // namespace mainwindow
