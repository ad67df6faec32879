#pragma once
// A time report from the main window's command: a new definition of the type, the lines chosen in
// `TfrmKanSelectBericht`, the period in `TTimeReportsForm`, then a report window with a copy. The
// definition is freed when the dialogs are done. Main thread only.

#include "reports/tables/report_lines.h"
#include "reports/tables/ui/kan_select_bericht.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace reports::tables::ui {

class TFrmBerichte;

// The window opened, or nullptr when a dialog was cancelled. offered: the lines whose channel is
// active; lines must outlive every report window.
TFrmBerichte* runTimeReport(std::uint8_t reportType, const QString& name, ReportLineList offered,
                            const ReportLineSource& lines, QWidget* parent);

}  // namespace reports::tables::ui
