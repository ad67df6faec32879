#include "mainwindow/measurement/online_export.h"

#include "foundation/app/user_messages.h"
#include "foundation/settings/folders.h"
#include "foundation/text/lang.h"
#include "foundation/text/write_failure.h"
#include "foundation/util/whole_file.h"
#include "mainwindow/measurement/part_backup.h"
#include "measuring/list/multi_line.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mainwindow {

namespace {
constexpr int kExportFolder = 3;

// A power cut while rows went on may have torn the file's end: the next rows follow its last whole
// row, and the log names the file that was mended.
void cutTornExportEnd(const QString& file) {
    const qint64 removed = foundation::util::cutTornEnd(file);
    if (removed > 0)
        foundation::app::logMessage(foundation::text::GetText(0, QStringLiteral("StResExportTornEnd"))
                                        .arg(QDir::toNativeSeparators(file))
                                        .arg(removed));
}

}  // namespace

QString OnlineTextExport::targetOf(const QString& document) {
    return QDir(foundation::settings::welcherPfad(kExportFolder, true))
        .filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".TXT"));
}

QString OnlineTextExport::keepWithPart(const QString& part, const QString& keptPart) {
    const QString earlier = targetOf(part);
    if (!QFileInfo::exists(earlier))
        return {};
    cutTornExportEnd(earlier);
    QString kept = targetOf(keptPart);
    for (int n = 1; QFileInfo::exists(kept); ++n)
        kept = numberedPartName(earlier, n);
    return renameKept(earlier, kept) ? kept : QString();
}

QString OnlineTextExport::fixedFileName() {
    QString folder = QDir::cleanPath(foundation::settings::welcherPfad(kExportFolder, false));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QStringLiteral(".TXT");
}

namespace {

QByteArray preparedRows() {
    QBuffer rows;
    rows.open(QIODevice::WriteOnly);
    measuring::list::MultiLine().WriteExportListToFile(rows);
    return rows.data();
}

// Where the cycle's own row begins, after the head rows that come before it.
qsizetype startOfLastRow(const QByteArray& rows) {
    return rows.lastIndexOf('\n', rows.size() - 2) + 1;
}

}  // namespace

void OnlineTextExport::replaceFixedFile() {
    const QString target = fixedFileName();
    const QByteArray rows = preparedRows();
    foundation::util::WholeFile file(target);
    QString error;
    if (!file.open(QIODevice::WriteOnly))
        error = file.errorString();
    else if (file.write(rows) != rows.size() || !file.commit())
        error = file.failure().isEmpty() ? file.errorString() : file.failure();
    noteFailure(target, error);
}

void OnlineTextExport::appendRows(const QString& target) {
    WaitingRows rows{target, preparedRows(), 0, {}};
    rows.headSize = startOfLastRow(rows.bytes);
    rows.time = QString::fromLatin1(rows.bytes.mid(rows.headSize)).section(QLatin1Char(';'), 0, 0).trimmed();
    waitingBytes_ += rows.bytes.size();
    waiting_.push_back(std::move(rows));
    const QString error = writeWaiting();
    noteFailure(target, error);
    if (!error.isEmpty()) {
        giveUpBeyondLimit();
        return;
    }
    if (!givenUpFrom_.isEmpty() && log_)
        log_(foundation::text::GetText(0, QStringLiteral("StResOnlineExportRowsMissing"))
                 .arg(QDir::toNativeSeparators(target), givenUpFrom_, givenUpTo_));
    givenUpFrom_.clear();
    givenUpTo_.clear();
}

QString OnlineTextExport::writeWaiting() {
    QString error;
    while (!waiting_.empty()) {
        // The rows of one file go in one piece: whole or not at all, so a full disk leaves no half row
        // that later rows would continue.
        const QString target = waiting_.front().target;
        QByteArray bytes;
        std::size_t count = 0;
        for (; count < waiting_.size() && waiting_[count].target == target; ++count)
            bytes += waiting_[count].bytes;
        if (!foundation::util::appendWhole(target, bytes, &error))
            return error;
        waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(count));
        waitingBytes_ -= bytes.size();
    }
    return error;
}

void OnlineTextExport::giveUpBeyondLimit() {
    while (waitingBytes_ > waitingLimit_ && waiting_.size() > 1) {
        if (givenUpFrom_.isEmpty())
            givenUpFrom_ = waiting_.front().time;
        givenUpTo_ = waiting_.front().time;
        waitingBytes_ -= waiting_.front().bytes.size();
        // A head goes on with the next rows of its file, which would otherwise begin without one.
        WaitingRows& next = waiting_[1];
        if (waiting_.front().headSize > 0 && next.target == waiting_.front().target && next.headSize == 0) {
            next.headSize = waiting_.front().headSize;
            next.bytes.prepend(waiting_.front().bytes.left(next.headSize));
            waitingBytes_ += next.headSize;
        }
        waiting_.pop_front();
    }
}

void OnlineTextExport::noteFailure(const QString& target, const QString& error) {
    // One line when the export starts to fail, not one a cycle; the user hears of it from the
    // save monitor.
    const bool failedBefore = failing_;
    failing_ = !error.isEmpty();
    if (failing_ && !failedBefore && log_)
        log_(foundation::text::GetText(0, QStringLiteral("StResOnlineExportFails"))
                 .arg(QDir::toNativeSeparators(target), foundation::text::writeFailureReason(error)));
}

void OnlineTextExport::PrepareOnlineAscii(const QString& document, const QString& lastPartName,
                                          bool partSwitched, std::int32_t cycleTime) {
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    if (fixedFile_) {
        lines.exportOnline(false, cycleTime);
        replaceFixedFile();
        return;
    }
    QString source = document;
    if (!lastPartName.isEmpty() && lastPartName.compare(document, Qt::CaseInsensitive) != 0)
        source = lastPartName;
    if (source.isEmpty())
        return;
    const QString target = targetOf(source);
    const bool newTarget = target.compare(lastExportFile_, Qt::CaseInsensitive) != 0;
    const bool withHead = partSwitched || newTarget;
    // The first rows of a start (or of another file) meet what the last run left.
    if (newTarget)
        cutTornExportEnd(target);
    lastExportFile_ = target;
    lines.exportOnline(withHead, cycleTime);
    // A switch to a part whose export file exists (a new start of the day's measurement in the same
    // document) appends after a new head: the earlier rows stay. A part kept under a numbered name took
    // its export file with it (keepWithPart), so its successor starts a file of its own.
    appendRows(target);
}

}  // namespace mainwindow
