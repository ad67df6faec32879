#pragma once
// The document a window test leaves open goes with the test, as "Datei > Neu" empties it: the system
// tables, the measurement set-up and with it the line list are the program's for the whole process,
// and the next test in the same process must not find this test's network and lines.

#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"

namespace mainwindow::ui {

inline void closeTheDocumentLeft() {
    logger::setup::MeasurementSetup().Neu();
    logger::tables::SystemTables().Neu();
}

}  // namespace mainwindow::ui
