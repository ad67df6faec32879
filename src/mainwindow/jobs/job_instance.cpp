#include "mainwindow/jobs/job_instance.h"

#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/util/file_lookup.h"
#include "mainwindow/jobs/event_print_job.h"
#include "mainwindow/jobs/job_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <typeinfo>

namespace mainwindow {

namespace {

namespace kind = foundation::transmit_kind;

template <typename F, typename... A>
void callIfSet(const F& f, A&&... args) {
    if (f)
        f(std::forward<A>(args)...);
}

void tellFirstInstance(const QString& target, const JobAnswer& answer, std::int32_t code,
                       const QString& text) {
    if (!target.isEmpty())
        foundation::app::TransmitData(target, answer.ownChannel, code, text);
}

QString exceptionClassName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
}

// Opens the first file and merges the others; the merge is prepared first and finished at the end.
void loadJobFiles(const JobDocumentOps& ops, const QStringList& files) {
    callIfSet(ops.prepareMerge);
    bool first = true;
    for (const QString& file : files) {
        if (first)
            callIfSet(ops.open, file);
        else
            callIfSet(ops.merge, file);
        first = false;
    }
}

// The parts kept of a document by later measurements of its period: "<name>.1.vrg", "<name>.2.vrg"
// ... in the data folder (any case), by their number.
QStringList keptPartsOf(const QString& baseName, const QString& dataFolder) {
    const QRegularExpression pattern(
        QStringLiteral("^") + QRegularExpression::escape(baseName) + QStringLiteral("\\.(\\d+)\\.vrg$"),
        QRegularExpression::CaseInsensitiveOption);
    std::map<int, QString> byNumber;
    const QDir folder(dataFolder);
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            byNumber.emplace(match.captured(1).toInt(), folder.filePath(name));
    }
    QStringList parts;
    for (const auto& [number, file] : byNumber)
        parts << file;
    return parts;
}

}  // namespace

QStringList mktDataFiles(const QStringList& entries, const QString& dataFolder) {
    QStringList files;
    const auto add = [&files](const QString& file) {
        if (QFileInfo(file).isFile() && !files.contains(file, Qt::CaseInsensitive))
            files << file;
    };
    for (const QString& entry : entries) {
        const QFileInfo info(QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // Documents are written as ".VRG" and the extension's case differs between the names: the
        // file is found without regard to case.
        add(foundation::util::findFileNoCase(dataFolder, info.completeBaseName() + QStringLiteral(".vrg")));
        // A second measurement of a period keeps the earlier part beside it: its samples belong to
        // the period as well.
        for (const QString& part : keptPartsOf(info.completeBaseName(), dataFolder))
            add(part);
    }
    return files;
}

int runMktJob(MktExecutor& executor, const JobDocumentOps& ops, const QString& dataFolder,
              const JobAnswer& answer) {
    using foundation::text::GetText;
    QString target;
    try {
        target = executor.firstInstance();
        // Loading the data files: the first becomes the document and keeps only the channels of the
        // reports' lines; the others are merged into it.
        const QStringList files = mktDataFiles(executor.requiredFiles(), dataFolder);
        if (files.isEmpty()) {
            // Nothing to report on: said, instead of a report that never comes.
            tellFirstInstance(target, answer, kind::kErrorText,
                              GetText(0, QStringLiteral("StResMKTNoDataFiles"))
                                  .arg(executor.period(), QDir::toNativeSeparators(dataFolder)));
            callIfSet(answer.pause, std::chrono::seconds(10));
            return kMktJobFailed;
        }
        callIfSet(ops.prepareMerge);
        std::exception_ptr loadError;
        try {
            for (qsizetype i = 0; i < files.size(); ++i) {
                tellFirstInstance(target, answer, kind::kProgressText,
                                  GetText(1927, QStringLiteral("StResMKTLoad")) + QLatin1Char(' ') +
                                      QFileInfo(files[i]).fileName());
                if (i == 0) {
                    callIfSet(ops.open, files[i]);
                    callIfSet(ops.keepChannelsOfLines, executor.usedLines());
                    callIfSet(ops.emptyVisualisation);
                    callIfSet(ops.setMergeReplaces, false);
                } else {
                    callIfSet(ops.merge, files[i]);
                }
            }
        } catch (...) {
            loadError = std::current_exception();
        }
        // Also after an error: the merge option back on, the merge finished.
        callIfSet(ops.setMergeReplaces, true);
        tellFirstInstance(target, answer, kind::kProgressText, GetText(1928, QStringLiteral("StResMKTSort")));
        callIfSet(ops.finishMerge);
        if (loadError)
            std::rethrow_exception(loadError);

        tellFirstInstance(target, answer, kind::kProgressText,
                          GetText(1924, QStringLiteral("StResMKTGenerate")));
        tellFirstInstance(target, answer, kind::kHideCancel, QString());
        if (executor.prepareReports()) {
            executor.executeReports();
            tellFirstInstance(target, answer, kind::kProgressText,
                              GetText(1925, QStringLiteral("StResMKTShow")));
            tellFirstInstance(target, answer, kind::kBringToTop, QString());
            executor.showReport();
            tellFirstInstance(target, answer, kind::kStartMktCloseTimer, QString());
            tellFirstInstance(target, answer, kind::kProgressText,
                              GetText(1926, QStringLiteral("StResMKTClose")));
        }
        return kMktJobSucceeded;
    } catch (const std::exception& e) {
        tellFirstInstance(
            target, answer, kind::kErrorText,
            QStringLiteral("%1. \"%2\"").arg(exceptionClassName(e), QString::fromUtf8(e.what())));
    } catch (...) {
        tellFirstInstance(target, answer, kind::kErrorText, QStringLiteral("Exception. \"\""));
    }
    callIfSet(answer.pause, std::chrono::seconds(10));
    return kMktJobFailed;
}

bool runEventPrintJob(const JobDocumentOps& ops, const QString& jobFile, const JobAnswer& answer) {
    if (!QFileInfo(jobFile).isFile())
        return false;
    EventPrintJob job;
    try {
        job = readEventPrintJob(jobFile);
        QStringList files;
        for (const QString& file : job.files)
            if (!file.isEmpty() && QFileInfo(file).isFile())
                files << file;
        loadJobFiles(ops, files);
        callIfSet(ops.setMergeReplaces, true);
        callIfSet(ops.finishMerge);
        callIfSet(ops.loadEventsOfData);
        callIfSet(ops.printEvent, job);
    } catch (...) {
        // The printout is lost; the queuing instance still hears that this copy is done.
    }
    return reportEventPrintDone(job, answer.ownChannel);
}

void runFileChangePrintJob(const JobDocumentOps& ops) {
    try {
        callIfSet(ops.printFileChange);
    } catch (...) {
    }
}

void runIntervalPrintJob(const JobDocumentOps& ops, const QString& jobFile) {
    try {
        const IntervalPrintJob job = readIntervalPrintJob(jobFile);
        if (job.fileName.isEmpty())
            return;
        callIfSet(ops.open, job.fileName);
        callIfSet(ops.filterEvents, job.start, job.end);
        callIfSet(ops.printInterval, job.start, job.end);
    } catch (...) {
    }
}

void runEmailJob(const JobDocumentOps& ops, const QString& jobFile, const QString& dataFolder,
                 const QString& output) {
    bool mergeReplacesOff = false;
    try {
        const EmailAttachmentJob job = readEmailAttachmentJob(jobFile);
        bool first = true;
        bool merged = false;
        for (const QString& file : emailAttachmentFiles(job, dataFolder)) {
            if (!QFileInfo(file).isFile())
                continue;
            if (first) {
                callIfSet(ops.open, file);
                if (job.onlyErrorChannel && ops.keepOnlyChannel &&
                    ops.keepOnlyChannel(job.device, job.channel)) {
                    callIfSet(ops.setMergeReplaces, false);
                    mergeReplacesOff = true;
                }
                callIfSet(ops.emptyVisualisation);
            } else {
                callIfSet(ops.merge, file);
                merged = true;
            }
            first = false;
        }
        if (merged)
            callIfSet(ops.finishMerge);
        callIfSet(ops.restrictLines, job.from(), job.to());
        callIfSet(ops.saveAs, output);
    } catch (...) {
        // The e-mail goes without its attachment.
    }
    try {
        // The option is the user's setting: the job leaves it as it found it.
        if (mergeReplacesOff)
            callIfSet(ops.setMergeReplaces, true);
        callIfSet(ops.reset);
        callIfSet(ops.beep);
    } catch (...) {
    }
}

}  // namespace mainwindow
