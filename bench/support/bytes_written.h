#pragma once
// The bytes this process handed to write calls so far (journals, temporary files and renamed files
// alike): what a save costs the disk, before the page cache merges anything.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

inline qint64 bytesWritten() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& row : io.readAll().split('\n'))
        if (row.startsWith("wchar:"))
            return row.mid(6).trimmed().toLongLong();
    return 0;
}

}  // namespace bench
