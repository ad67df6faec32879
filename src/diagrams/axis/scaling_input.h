#pragma once
// What the axis scaling dialog accepts: numbers typed with a point or a comma whatever the locale,
// the value-axis fields its edits store into (by the edit's tag) and the interval choices of the time
// axis. No window here.

#include "diagrams/axis/axis_records.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace diagrams {

// The text as a number: read with a point; when reading stops at a comma, the comma counts as the
// point. No value for a text that is no number.
std::optional<double> axisNumberFromText(const QString& text);

// Stores a typed number into the field of an edit tag (x00 minimum, x01 maximum, x02 main interval,
// x03 auxiliary interval, x05 tracking step; x = 1..3 the axis). False when the field refuses it: an
// auxiliary interval of 0, or a tag of no field.
bool storeAxisNumber(YAxisSet& settings, int tag, double value);

// The 22 interval choices of the time axis, from "1 sek" to "28 Tage"; the stored index is the position.
const QStringList& timeIntervalTexts();

}  // namespace diagrams
