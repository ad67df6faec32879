#pragma once
// The interval list file (".MLS"): one 8-byte record per interval, int32 start then int32 end (system
// times, little-endian), no header. A partial record at the end is ignored.
//
// Main thread (the averaging dialog).

#include "measuring/line/sum_mean.h"

#include <QByteArray>
#include <QString>

namespace measuring::line {

inline constexpr int kIntervalRecordSize = 8;

QByteArray intervalListBytes(const IntervalList& list);
IntervalList intervalListFromBytes(const QByteArray& bytes);

// False, and the list unchanged, when the file cannot be read.
bool loadIntervalList(const QString& fileName, IntervalList& list);
// Written to a temporary file and renamed into place. Raises foundation::util::FileCreateError when
// the file cannot be created; false when it could not be put into place.
bool saveIntervalList(const QString& fileName, const IntervalList& list);

}  // namespace measuring::line
