#pragma once
// Printouts as the rows read them: the print layer's PDF mode ([PRINTER] PdfFolder: each printout
// becomes the next print-NNNN.pdf in the program folder's "pdf" folder), each PDF copied to
// <build>/acceptance and read with pdftotext.

#include <QString>
#include <QStringList>

#include <functional>

namespace acceptance {

// Printing writes PDFs into the program folder from now on (the setting is read at each printout);
// a job copy of the program prints there too.
void printToPdf();
// The PDFs printed so far, in their order.
QStringList printedFiles();
// Waits for the printout after the first `before` ones, copies it to <build>/acceptance/<name>.pdf
// and gives its text; empty when none came.
QString nextPrintout(qsizetype before, const QString& name);
// Waits for a printout after the first `before` ones whose text is `wanted`, whatever the order in
// which printouts of several job copies came, copies it to <build>/acceptance/<name>.pdf and gives
// its text; empty when none came.
QString findPrintout(qsizetype before, const QString& name, const std::function<bool(const QString&)>& wanted);
// The text of a finished PDF (pdftotext -layout); empty while the file is missing or not complete.
QString pdfText(const QString& file);
// Keeps a copy of a PDF as <build>/acceptance/<name>.pdf.
void keepPrintout(const QString& file, const QString& name);
// The printout shows in the preview after `print`; the user prints it there ("Drucken") and closes it.
// Each expected text is in it, and no error was shown. Gives the printout's text.
QString printFromThePreview(const std::function<void()>& print, const QString& name, const QStringList& expected,
                            const char* printout);
// Each expected text is in the printout's text.
void expectTexts(const QString& text, const QStringList& expected, const char* printout);

}  // namespace acceptance
