#pragma once
// A prepared form report (form/form_prepare.h) through the print document: drawn page by page into
// the current document, then previewed, printed or written as PDF like every printout.
//
// Main thread only.

#include "reports/print/form/form_prepare.h"

#include <QString>

class QWidget;

namespace reports::print {

class tMyVPE;

// Opens the document for the report's sheet and adds its pages: memos in their fonts, alignment and
// frames (cut at their rectangles), pictures (a file that cannot be read is left out) and lines.
void DrawPreparedReport(tMyVPE& document, const form::PreparedReport& report);

// One print job each; false when another job runs or the output failed.
bool WriteReportPdf(const form::PreparedReport& report, const QString& caption, const QString& file,
                    QWidget* mainWindow = nullptr);
bool PrintReport(const form::PreparedReport& report, const QString& caption, QWidget* mainWindow = nullptr);
// Shows the preview and returns when the user has closed it.
bool PreviewReport(const form::PreparedReport& report, const QString& caption, QWidget* mainWindow = nullptr);

}  // namespace reports::print
