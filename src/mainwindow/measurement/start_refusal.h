#pragma once
// The advice at the end of a measurement start that the configuration check refused. A device that
// answered with another configuration is a matter of the document (program the devices or scan
// them); when no device that failed the check answered at all, scanning finds nothing either: the
// advice names the port and asks to check the connection.

#include "logger/tables/systemtabelle.h"

#include <QString>

namespace logger::tables {
class tIxonArray;
}

namespace mainwindow {

// The last line of the refused start's list of problems.
QString refusedStartAdvice(const logger::tables::TSystemtabelle::CheckCounts& counts, const QString& port);

// Where the network's devices are reached: the serial-port server's entry for a network over TCP,
// else the serial port the settings name (empty when they name none that can be used).
QString networkPort(const logger::tables::tIxonArray& network);

}  // namespace mainwindow
