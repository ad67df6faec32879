#pragma once
// What a job instance of the program does with its job: the MKT report (around an executor that the
// MKT part provides), the event printout, the two file-change printouts, the e-mail attachment
// document and the dBase conversion. The documents, lines and printouts are reached through
// JobDocumentOps, so each job runs the same way in the program and in the tests; the window closes
// after every job (the caller's part).
//
// Main thread.

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace mainwindow {

struct EventPrintJob;

// The program's documents and lines as a job needs them. An empty slot is skipped.
struct JobDocumentOps {
    // The system tables prepare a merge, without their merge message.
    std::function<void()> prepareMerge;
    std::function<bool(const QString& file)> open;
    // Throws when the file cannot be opened or read.
    std::function<void(const QString& file)> merge;
    // The configuration's merge option: merged files replace existing channel records.
    std::function<void(bool on)> setMergeReplaces;
    // The line list finishes the merge.
    std::function<void()> finishMerge;
    // Keeps only the channels of these lines; lines without channel go too.
    std::function<void(const std::vector<std::int32_t>& lineHandles)> keepChannelsOfLines;
    // Keeps only the channel of the line of device and channel; false (nothing changed) when no line
    // measures it. Lines without channel go in both cases.
    std::function<bool(std::int32_t device, std::int32_t channel)> keepOnlyChannel;
    std::function<void()> emptyVisualisation;
    // Every line keeps only its samples of from..to.
    std::function<void(std::int32_t from, std::int32_t to)> restrictLines;
    // Writes the document under this name, which becomes its name.
    std::function<bool(const QString& file)> saveAs;
    // An empty document.
    std::function<void()> reset;
    // The event store loads the range of the lines' data and returns when it has filtered.
    std::function<void()> loadEventsOfData;
    // The event store filters to from..to and returns when it has filtered.
    std::function<void(std::int32_t from, std::int32_t to)> filterEvents;
    // Printouts (the diagram manager's).
    std::function<void(const EventPrintJob& job)> printEvent;
    std::function<void()> printFileChange;
    std::function<void(std::int32_t from, std::int32_t to)> printInterval;
    std::function<void()> beep;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("prepareMerge", prepareMerge);
        walk.need("open", open);
        walk.need("merge", merge);
        walk.need("setMergeReplaces", setMergeReplaces);
        walk.need("finishMerge", finishMerge);
        walk.need("keepChannelsOfLines", keepChannelsOfLines);
        walk.need("keepOnlyChannel", keepOnlyChannel);
        walk.need("emptyVisualisation", emptyVisualisation);
        walk.need("restrictLines", restrictLines);
        walk.need("saveAs", saveAs);
        walk.need("reset", reset);
        walk.need("loadEventsOfData", loadEventsOfData);
        walk.need("filterEvents", filterEvents);
        walk.need("printEvent", printEvent);
        walk.need("printFileChange", printFileChange);
        walk.need("printInterval", printInterval);
        walk.need("beep", beep);
    }
};

// The MKT computation as the job instance drives it.
class MktExecutor {
public:
    virtual ~MktExecutor() = default;
    // The first instance's channel (from the job file); empty when unknown: then nothing is sent.
    virtual QString firstInstance() = 0;
    // The data files the reports need, in order, as named in the definitions.
    virtual QStringList requiredFiles() = 0;
    // The period the reports cover, as the user reads it ("01.03.2024 -> 02.03.2024").
    virtual QString period() { return {}; }
    // The lines the reports use (their channels survive the loading).
    virtual std::vector<std::int32_t> usedLines() = 0;
    // True when there is something to report.
    virtual bool prepareReports() = 0;
    virtual void executeReports() = 0;
    // Shows the report window and returns when the user closed it.
    virtual void showReport() = 0;
};

// How a job instance answers: its own channel (the sender) and the pause after an MKT error.
struct JobAnswer {
    QString ownChannel;
    std::function<void(std::chrono::seconds)> pause;
};

inline constexpr int kMktJobSucceeded = 0;
inline constexpr int kMktJobFailed = 100;

// The names the MKT job loads: each entry's file name with ".vrg" in the data folder, followed by the
// parts kept of it by later measurements of its period ("<name>.1.vrg", "<name>.2.vrg" ...); missing
// files are left out, and a file is listed once.
QStringList mktDataFiles(const QStringList& entries, const QString& dataFolder);

// The MKT job; returns the exit code. Errors are reported to the first instance (code 8).
int runMktJob(MktExecutor& executor, const JobDocumentOps& ops, const QString& dataFolder,
              const JobAnswer& answer);

// The event printout of a job file; true when the queuing instance was answered (code 20). Every
// error is swallowed.
bool runEventPrintJob(const JobDocumentOps& ops, const QString& jobFile, const JobAnswer& answer);

// "/FCP": the document of the command line was opened at start; its printouts run.
void runFileChangePrintJob(const JobDocumentOps& ops);
// "/RPDFCP": the interval printout of the job file.
void runIntervalPrintJob(const JobDocumentOps& ops, const QString& jobFile);
// "/EMAIL": writes the document output limited to the job's range. Errors are swallowed; the
// document is empty afterwards.
void runEmailJob(const JobDocumentOps& ops, const QString& jobFile, const QString& dataFolder,
                 const QString& output);

}  // namespace mainwindow
