#pragma once
// The job files that pass a job from the first instance (or the outside e-mail component) to a job
// instance of the program, all in the program folder, and the list of data files an e-mail
// attachment covers.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace mainwindow {

inline const QString kMktJobFile = QStringLiteral("MKT_Report.Ini");
inline const QString kIntervalPrintJobFile = QStringLiteral("rpd_fcp.Ini");
inline const QString kEmailJobFile = QStringLiteral("email_attach.ini");
inline const QString kEventPrintJobFile = QStringLiteral("PrintEvents.Ini");
inline const QString kEmailAttachmentDocument = QStringLiteral("EmailAttachment.vrg");

// The full name of a job file (or the e-mail document) in the program folder.
QString jobFilePath(const QString& name);

// "MKT_Report.Ini" [MKT-ReportAusgabe].
struct MktReportJob {
    QString reportName;            // the MKT definition, without path and extension
    QString current;               // the first instance's current document
    QString user;                  // the active user, empty without user accounts
    QString answerChannel;         // the first instance's channel (Magic); empty when unknown
    bool validationFiles = false;  // read only; the program never writes it
    // The first instance's data folder (DataFolder): the job looks for the data files there, not in a
    // folder read back from a settings file that may not hold the program's own. Empty: the settings'.
    QString dataFolder{};
};
void writeMktReportJob(const QString& file, const MktReportJob& job);
MktReportJob readMktReportJob(const QString& file);

// "rpd_fcp.Ini" [FCPSETTINGS]: the interval printout of the customer variant.
struct IntervalPrintJob {
    std::int32_t start = 0;  // system time, seconds
    std::int32_t end = 0;
    QString fileName;  // the finished data file; empty: nothing to print
};
void writeIntervalPrintJob(const QString& file, const IntervalPrintJob& job);
IntervalPrintJob readIntervalPrintJob(const QString& file);

// "email_attach.ini" [Settings], written by the outside e-mail component.
struct EmailAttachmentJob {
    std::int32_t errorTime = 0;      // Fehlerstart
    std::int32_t secondsBefore = 0;  // TB
    QString currentFile;             // Aktfile
    std::int32_t device = 0;         // Sensor, before the first "="
    std::int32_t channel = 0;        // Sensor, after it
    bool onlyErrorChannel = false;
    // The range the document covers, from <= to.
    std::int32_t from() const;
    std::int32_t to() const;
};
EmailAttachmentJob readEmailAttachmentJob(const QString& file);

// The files an e-mail attachment loads, in order: the current file, then the day, week and month
// files of the data folder that cover the job's range; a name already listed (ignoring case) is not
// listed again.
QStringList emailAttachmentFiles(const EmailAttachmentJob& job, const QString& dataFolder);

}  // namespace mainwindow
