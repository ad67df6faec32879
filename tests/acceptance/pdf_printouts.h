#pragma once
// Printouts as the user gets them in the acceptance rows: the print layer's PDF mode ([PRINTER]
// PdfFolder) makes each printout the next print-NNNN.pdf in the program folder's "pdf"; a finished
// one is copied to <build>/acceptance and read with pdftotext.

#include <QString>
#include <QStringList>

namespace acceptance::printouts {

// Printing writes PDFs from now on (the print layer reads the setting at each printout).
void printToPdf();
// How many printouts were written so far.
qsizetype printedCount();
// Waits for the printout after the first `before`, copies it to <build>/acceptance/<name>.pdf and
// gives its text (-layout); empty when none came within kPatienceMs.
QString nextPrintout(qsizetype before, const QString& name);

}  // namespace acceptance::printouts
