/*
 * Converts interval lists to and from packed little-endian records and moves them to and from
 * disk. The two byte functions do no file access and must agree on the layout, start at 0 and end
 * at 4; load and save wrap them.
 */
#include "measuring/line/interval_list_file.h"

#include "foundation/util/qja_file_stream.h"

#include <QFile>
#include <QtEndian>

namespace measuring::line {

QByteArray intervalListBytes(const IntervalList& list) {
    QByteArray bytes(static_cast<qsizetype>(list.size()) * kIntervalRecordSize, '\0');
    char* at = bytes.data();
    for (const auto& [start, end] : list) {
        qToLittleEndian<std::int32_t>(start, at);
        qToLittleEndian<std::int32_t>(end, at + 4);
        at += kIntervalRecordSize;
    }
    return bytes;
}

IntervalList intervalListFromBytes(const QByteArray& bytes) {
    IntervalList list;
    // The whole record must fit: with 20 bytes the loop reads at 0 and 8 and stops at 16.
    for (qsizetype at = 0; at + kIntervalRecordSize <= bytes.size(); at += kIntervalRecordSize) {
        list.emplace_back(qFromLittleEndian<std::int32_t>(bytes.constData() + at),
                          qFromLittleEndian<std::int32_t>(bytes.constData() + at + 4));
    }
    return list;
}

bool loadIntervalList(const QString& fileName, IntervalList& list) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The list is replaced only once the file is open; an empty file gives an empty list and true.
    list = intervalListFromBytes(file.readAll());
    return true;
}

bool saveIntervalList(const QString& fileName, const IntervalList& list) {
    foundation::util::TQJAFileStream stream(fileName, false, false);
    const QByteArray bytes = intervalListBytes(list);
    if (stream.Write(bytes.constData(), bytes.size()) != bytes.size()) {
        // Cancelling after a short write keeps a truncated list from replacing the existing file.
        stream.Cancel();
        return false;
    }
    return stream.Commit();
}

}  // namespace measuring::line
