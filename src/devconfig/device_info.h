#pragma once
// The identity lines of a device image shown by the device information window: one line per item,
// a catalogue label, a blank and the value.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace logger::images {
class TIxon200;
}

namespace devconfig {

// Month and year of production: the number in decimal with leading zeros to at least four digits and
// "/" after the second digit (305 -> "03/05", 12345 -> "12/345").
QString productionText(std::uint16_t monthYear);

QStringList moreInfoLines(const logger::images::TIxon200& image);

}  // namespace devconfig
