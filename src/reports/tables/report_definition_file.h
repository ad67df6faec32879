#pragma once
// The bytes of a ".rp2" definition file: little-endian, no header, no padding. Strings are one length
// byte and that many Windows-1252 characters (cut to 255); counts are signed 32-bit.
//   Kopf1, Kopf2, Formel, n, n line handles, Picturefile, m, m address lines, StartDate, EndDate
//   (64-bit doubles), ReportTyp, ColumnType, Summenreport, ColDims, SumDims (one byte each).
// The name is not stored: it is the file's name.

#include "reports/tables/report_definition.h"

#include <QByteArray>
#include <QByteArrayView>

namespace reports::tables {

QByteArray encodeDefinition(const TSelbrookReportClass& definition);

// Reads the fields into definition (its name stays). False, with definition's fields undefined, when
// the bytes end early or a count is negative or larger than the bytes left could hold; nothing is
// allocated by a count before it is checked.
bool decodeDefinition(QByteArrayView bytes, TSelbrookReportClass& definition);

}  // namespace reports::tables
