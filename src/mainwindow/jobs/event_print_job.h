#pragma once
// The "/EVPR" copy's side of an event print job: the job file the queuing instance wrote
// ("PrintEvents.Ini") and the answer that the printout is done. The answer goes to the instance
// channel named in [Settings] WNDHandle, so the queuing instance may end the copy.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace mainwindow {

struct EventPrintJob {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::int32_t lineHandle = -1;
    std::int32_t eventHandle = -1;
    QStringList files;      // in the written order; missing entries are empty
    QString answerChannel;  // empty when the file names none
};

EventPrintJob readEventPrintJob(const QString& file);

// Sends code 20 with the text " " to the job's channel; false when none is named or it did not
// answer. Called whatever happened while printing.
bool reportEventPrintDone(const EventPrintJob& job, const QString& sender);

}  // namespace mainwindow
