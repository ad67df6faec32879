/*
 * Writes and reads the small ini files that carry a job between program instances, and works out
 * which data files an e-mail attachment needs. Each kind of job has its own section, and its
 * reader fills a plain record, with defaults for missing values. For an e-mail job the error time
 * and the lead time give a range, and that range with the current file gives the file list.
 */
#include "mainwindow/jobs/job_files.h"

#include "events/eventlog/event_print_jobs.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

#include <algorithm>

namespace mainwindow {

namespace {

const QString kMktSection = QStringLiteral("MKT-ReportAusgabe");
const QString kIntervalSection = QStringLiteral("FCPSETTINGS");
const QString kEmailSection = QStringLiteral("Settings");
// Written where no first instance is known.
const QString kNoJobAnswerChannel = QStringLiteral("-1");

// Blanks around the number are allowed. Text that is no number, is empty or does not fit 32 bits
// gives 0.
std::int32_t jobFileNumber(const QString& text) {
    bool ok = false;
    const std::int32_t value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

QString jobFilePath(const QString& name) {
    // Folder and name are joined as they are, so the folder must end with its separator.
    return foundation::settings::programmPfad() + name;
}

void writeMktReportJob(const QString& file, const MktReportJob& job) {
    using namespace foundation::settings;
    fWriteIniString(file, kMktSection, QStringLiteral("ReportName"), job.reportName);
    fWriteIniString(file, kMktSection, QStringLiteral("Aktuell"), job.current);
    fWriteIniString(file, kMktSection, QStringLiteral("User"), job.user);
    // An unknown channel is written as "-1", which the reader turns back into an empty one.
    fWriteIniString(file, kMktSection, QStringLiteral("Magic"),
                    job.answerChannel.isEmpty() ? kNoJobAnswerChannel : job.answerChannel);
    fWriteIniString(file, kMktSection, QStringLiteral("DataFolder"), job.dataFolder);
}

MktReportJob readMktReportJob(const QString& file) {
    using namespace foundation::settings;
    MktReportJob job;
    job.reportName = fReadIniString(file, kMktSection, QStringLiteral("ReportName"), QString());
    job.current = fReadIniString(file, kMktSection, QStringLiteral("Aktuell"), QString());
    job.user = fReadIniString(file, kMktSection, QStringLiteral("User"), QString());
    // The default is the same "-1", so a missing entry and a written "-1" both end as an empty
    // channel.
    const QString magic = fReadIniString(file, kMktSection, QStringLiteral("Magic"), kNoJobAnswerChannel);
    if (magic != kNoJobAnswerChannel)
        job.answerChannel = magic;
    job.validationFiles = fReadIniBoolean(file, kMktSection, QStringLiteral("Validationfiles"), false);
    job.dataFolder = fReadIniString(file, kMktSection, QStringLiteral("DataFolder"), QString());
    return job;
}

void writeIntervalPrintJob(const QString& file, const IntervalPrintJob& job) {
    using namespace foundation::settings;
    fWriteIniLongInt(file, kIntervalSection, QStringLiteral("IntervallStart"), job.start);
    fWriteIniLongInt(file, kIntervalSection, QStringLiteral("IntervallEnde"), job.end);
    fWriteIniString(file, kIntervalSection, QStringLiteral("FileName"), job.fileName);
}

IntervalPrintJob readIntervalPrintJob(const QString& file) {
    using namespace foundation::settings;
    IntervalPrintJob job;
    job.start = fReadIniLongInt(file, kIntervalSection, QStringLiteral("IntervallStart"), 0);
    job.end = fReadIniLongInt(file, kIntervalSection, QStringLiteral("IntervallEnde"), 0);
    job.fileName = fReadIniString(file, kIntervalSection, QStringLiteral("FileName"), QString());
    return job;
}

// The lower end of the range. Error time 1000 with 300 seconds before gives start 700, so the
// range is 700 to 1000. With -300 the start is 1300 and lies after the error time; the minimum
// then picks 1000, which keeps from() <= to().
std::int32_t EmailAttachmentJob::from() const {
    const std::int64_t start = std::int64_t(errorTime) - secondsBefore;
    return std::int32_t(
        std::clamp<std::int64_t>(std::min<std::int64_t>(start, errorTime), INT32_MIN, INT32_MAX));
}

std::int32_t EmailAttachmentJob::to() const {
    // Calculated in 64 bits, since the difference of two 32-bit values can leave their range.
    // Error time 0 with -2147483648 seconds gives 2147483648, which the clamp brings down to
    // 2147483647.
    const std::int64_t start = std::int64_t(errorTime) - secondsBefore;
    return std::int32_t(
        std::clamp<std::int64_t>(std::max<std::int64_t>(start, errorTime), INT32_MIN, INT32_MAX));
}

EmailAttachmentJob readEmailAttachmentJob(const QString& file) {
    using namespace foundation::settings;
    EmailAttachmentJob job;
    job.errorTime = fReadIniLongInt(file, kEmailSection, QStringLiteral("Fehlerstart"), 0);
    job.secondsBefore = fReadIniLongInt(file, kEmailSection, QStringLiteral("TB"), 0);
    job.currentFile = fReadIniString(file, kEmailSection, QStringLiteral("Aktfile"), QString());
    const QString sensor = fReadIniString(file, kEmailSection, QStringLiteral("Sensor"), QString());
    // "12=3" gives device 12 and channel 3; "12" alone gives device 12 and channel 0. Only the
    // first "=" splits, so in "1=2=3" the rest "2=3" is no number and the channel becomes 0.
    const qsizetype split = sensor.indexOf(QLatin1Char('='));
    job.device = jobFileNumber(split < 0 ? sensor : sensor.left(split));
    job.channel = split < 0 ? 0 : jobFileNumber(sensor.mid(split + 1));
    job.onlyErrorChannel = fReadIniBoolean(file, kEmailSection, QStringLiteral("OnlyErrorChannel"), false);
    return job;
}

QStringList emailAttachmentFiles(const EmailAttachmentJob& job, const QString& dataFolder) {
    QStringList unique;
    for (const QString& file :
         events::eventlog::jobFileList(job.from(), job.to(), job.currentFile, dataFolder)) {
        // The first spelling and its place are kept: after "Day.dat", a later "DAY.DAT" is
        // skipped, so the file is not loaded twice.
        if (!unique.contains(file, Qt::CaseInsensitive))
            unique << file;
    }
    return unique;
}

}  // namespace mainwindow
