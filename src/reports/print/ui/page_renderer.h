#pragma once
// Drawing the page model with QPainter: the one pass that serves the preview, the printer and PDF.

#include "reports/print/ui/page_model.h"

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace reports::print {

// Scales the painter so that one unit is 0.1 mm on the device.
void scaleToUnits(QPainter& painter, const QPaintDevice& device);

// Draws the items of page `index` (0-based) and every header and footer, the painter in units.
void renderPage(QPainter& painter, const PageModel& model, int index);

// Gives the device the sheet of the model (size and orientation, no margins).
void setSheet(QPagedPaintDevice& device, const PageModel& model);

// Every page onto the device, whose sheet must be set; false when it cannot be painted on.
bool renderDocument(QPagedPaintDevice& device, const PageModel& model);

}  // namespace reports::print
