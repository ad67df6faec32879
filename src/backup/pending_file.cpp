/*
 * Converts between the job list and a file of equally long records laid end to end. Reading cuts
 * the bytes at multiples of kJobRecordSize and counts what is left over; writing builds the
 * complete contents in memory before the file is opened, so the list and the file always change as
 * a whole.
 */
#include "backup/pending_file.h"

#include "foundation/settings/program_folder.h"
#include "foundation/util/whole_file.h"

#include <QFile>

namespace backup {

QString pendingFileName() {
    return foundation::settings::programmPfad() + QStringLiteral("Pending.Dat");
}

PendingContents readPendingFile(const QString& file) {
    PendingContents contents;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        return contents;
    }
    const QByteArray bytes = in.readAll();
    // The division drops a partial record: if records had 100 bytes, 250 bytes would give 2 jobs
    // and 50 ignored bytes.
    const qsizetype records = bytes.size() / qsizetype(kJobRecordSize);
    for (qsizetype i = 0; i < records; ++i) {
        contents.jobs.push_back(jobFromRecord(
            QByteArrayView(bytes).sliced(i * qsizetype(kJobRecordSize), qsizetype(kJobRecordSize))));
    }
    contents.ignoredBytes = bytes.size() - records * qsizetype(kJobRecordSize);
    return contents;
}

void writePendingFile(const QString& file, const std::vector<TBackupJob>& jobs) {
    if (jobs.empty()) {
        // A file that is already missing counts as erased.
        if (QFile::exists(file) && !QFile::remove(file)) {
            throw PendingFileError("cannot erase the queue file " + file.toStdString());
        }
        return;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(jobs.size() * kJobRecordSize));
    for (const TBackupJob& job : jobs) {
        bytes += jobRecord(job);
    }
    foundation::util::WholeFile out(file);
    // The order matters: commit() is reached only after every byte was accepted, so a short write
    // throws without committing.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        throw PendingFileError("cannot write the queue file " + file.toStdString() + ": " +
                               out.errorString().toStdString());
    }
}

}  // namespace backup
