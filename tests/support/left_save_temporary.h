#pragma once
// What a save that a kill or a power cut stopped before its rename leaves beside its target: the
// whole-file writer's temporary file. The writer (a QSaveFile) names it through Qt's temporary-file
// names, the target's name with ".XXXXXX" (a file system without unnamed temporary files holds it
// under that name from the start, any other from the moment it is linked in for the rename); the same
// names come from a QTemporaryFile of that pattern.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTemporaryFile>

namespace testsupport {

// Leaves such a temporary file for target holding bytes, last written an hour ago: older than any
// save that may still run. Answers its path; empty when it could not be made.
inline QString leaveSaveTemporary(const QString& target, const QByteArray& bytes) {
    QTemporaryFile left(target + QStringLiteral(".XXXXXX"));
    left.setAutoRemove(false);
    if (!left.open() || left.write(bytes) != bytes.size())
        return {};
    left.close();
    QFile file(left.fileName());
    if (!file.open(QIODevice::Append) ||
        !file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime))
        return {};
    return left.fileName();
}

}  // namespace testsupport
