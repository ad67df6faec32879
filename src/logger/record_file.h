#pragma once
// Tables kept as plain sequences of fixed-size records, without header.

#include "foundation/util/whole_file.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

namespace logger {

// Reads every whole record of the file into records (emptied first). False when the file exists but
// could not be read whole (unreadable, or a cut-off last record, which is left out); a missing file
// is an empty table.
template <typename Record>
bool readRecordFile(const QString& path, std::vector<Record>& records) {
    records.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    constexpr auto size = sizeof(Record{}.bytes);
    for (std::size_t at = 0; at + size <= static_cast<std::size_t>(data.size()); at += size) {
        Record r;
        std::copy_n(data.constData() + at, size, r.bytes.begin());
        records.push_back(r);
    }
    return file.error() == QFileDevice::NoError && data.size() == file.size() && data.size() % size == 0;
}

// Rewrites the file with all records, through a temporary file renamed into place.
template <typename Record>
bool writeRecordFile(const QString& path, const std::vector<Record>& records) {
    foundation::util::WholeFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const Record& r : records) {
        const auto size = static_cast<qint64>(r.bytes.size());
        if (file.write(reinterpret_cast<const char*>(r.bytes.data()), size) != size)
            return false;
    }
    return file.commit();
}

}  // namespace logger
