#pragma once
// A prepared flow report in its preview: pages with zoom, printing on the program's printer, and
// saving as CSV (";") or RTF (a table, horizontal scale 1.3), chosen by the file's suffix.
//
// Main thread.

#include "reports/print/form/form_prepare.h"

#include <QString>

class QWidget;

namespace reports::flow::ui {

// Shows the preview and returns when it is closed; false when another print job runs.
bool previewFlowReport(const print::form::PreparedReport& report, const QString& caption,
                       QWidget* mainWindow = nullptr);
// ".rtf": RTF; anything else: CSV in Windows-1252. False when the file could not be written.
bool saveFlowReport(const print::form::PreparedReport& report, const QString& file);

}  // namespace reports::flow::ui
