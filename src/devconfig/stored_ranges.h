#pragma once
// What a stored device image holds outside the ranges the configuration dialog's fields accept: the
// general page's numbers, the CAN display's settings, and each logging channel's input and display
// ranges, rates and alarm groups. The dialog could not show such a value (an empty list entry, an input
// range "0.00 bis 0.00"), so an image made without the dialog is checked with the dialog's own rules.

#include <QStringList>

namespace logger::images {
class TIxon200;
}

namespace devconfig {

// One line per field out of range, naming the field and its value; empty when all are in range.
QStringList fieldsOutOfRange(const logger::images::TIxon200& image);

}  // namespace devconfig
