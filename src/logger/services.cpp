/*
 * Holds the one process-wide LoggerServices object, through which logfileAdd reaches the text log,
 * and hands out callback keys starting at 1.
 */
#include "logger/services.h"

#include <QStringList>

#include <atomic>

namespace logger {

LoggerServices& loggerServices() {
    static LoggerServices services;
    return services;
}

void logfileAdd(const QStringList& lines) {
    TextLog* log = loggerServices().textLog;
    if (!log)
        return;
    for (const QString& line : lines)
        log->LogfileAdd(line);
}

std::int32_t CycleCallHandle() {
    static std::atomic<std::int32_t> counter{0};
    return ++counter;
}

}  // namespace logger
