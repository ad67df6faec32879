#pragma once
// The print layer's keys in the program INI file, one typed reader (and writer) each: section
// "PRINTER" (margins, orientation, colours, and the printer the program prints on), section
// "DefPrinter" (the printer that the set-up file "pgst.cfg" belongs to), the export kind last chosen
// ([SYSTEM] EXPORT) and the automatic documentation's dialog ([AUTODOCUMENTATION]).
//
// Margins are kept in centimetres as text with four decimals and a point ("2.5000"); a read takes a
// point or a comma, and a text that is no number gives the default of 1 cm.

#include <QString>

#include <cstdint>

namespace reports::print {

struct PrinterSettings {
    double left = 1.0;  // cm
    double right = 1.0;
    double top = 1.0;
    double bottom = 1.0;
    QString orientation = QStringLiteral("Landscape");
    bool useColors = true;
};

PrinterSettings readPrinterSettings();
// Writes all six keys at once.
void writePrinterSettings(const PrinterSettings& settings);

// Centimetres as units of 0.1 mm, rounded half to even (2.5 gives 250).
std::int16_t marginUnits(double centimetres);
// The stored form of a margin: four decimals and a point.
QString marginText(double centimetres);
// Orientation texts are compared upper-cased with "LANDSCAPE"; every other text is portrait.
bool isLandscape(const QString& orientation);

// The printer the program prints on ([PRINTER] Device); empty means the system's default printer.
// It stands in for the system-wide default printer of other platforms: the program never changes the
// system's default.
QString programPrinterSetting();
void setProgramPrinterSetting(const QString& name);

// [PRINTER] PdfFolder: when set, printing writes each printout as the next free "print-NNNN.pdf"
// in that folder instead of sending it to a printer (a printer in PDF mode, for unattended job
// copies and machines without a printer). Empty by default.
QString pdfPrintFolder();
// The next free file name in the folder ("print-0001.pdf", ...), taken by creating the file empty;
// the folder is made when missing. Empty when the folder or the file cannot be made.
QString nextPdfPrintFile(const QString& folder);

// The PDF file printer: the printer the program offers beside the installed ones and takes when the
// system has none. It prints into a PDF file ([PRINTER] PdfFile). Its name holds blanks, which no
// name of a system printer does.
extern const QString kPdfFilePrinter;
bool isPdfFilePrinter(const QString& name);
// A printer's name as the windows show it: the PDF file printer's in the language shown (its name
// in the settings stays kPdfFilePrinter), a system printer's as the system names it.
QString shownPrinterName(const QString& name);
// [PRINTER] PdfFile: the file the PDF file printer writes; by default "VRG7-Ausdruck.pdf" in the
// program's print folder ([PATHS] Print).
QString pdfPrintFile();
void setPdfPrintFile(const QString& file);
// The file a printout of the PDF file printer goes to: the named file while it does not exist, else
// the next free "<name>-0001.pdf", "<name>-0002.pdf", ... beside it, so no earlier printout is
// overwritten. Taken by creating it empty, like nextPdfPrintFile; empty when it cannot be made.
QString nextPdfFileOf(const QString& file);

// [DefPrinter] Printer: the printer "pgst.cfg" was made for.
QString setupFilePrinter();
// The printer set-up file "pgst.cfg" in the program folder.
QString printerSetupFile();
// Makes name the printer of the set-up file: when it differs from the one stored, the file is deleted
// (a missing file is no error). Returns true when the file was deleted or the printer changed. Throws
// IniWriteError when the name cannot be stored; the file then stays.
bool adoptSetupFilePrinter(const QString& name);

// [SYSTEM] EXPORT: the table export kind last chosen in the save dialog (default 1; export_kinds.h
// names the kinds). Read when the dialog opens, written by its OK.
int readExportKind();
void writeExportKind(int kind);

// Section "AUTODOCUMENTATION": what the automatic documentation's dialog offers the next time. Read
// when the dialog opens, written by its OK in one write.
struct AutoDocumentationSettings {
    std::int32_t delta = 3600;  // "Delta": seconds per page
    bool asPreview = true;      // "AsPreview"
    bool all = true;            // "All"
    bool withOverview = true;   // "WithOverView"
    bool withLegend = true;     // "WithLegende"
    bool autoYScale = true;     // "AutoYScale"
};
AutoDocumentationSettings readAutoDocumentation();
void writeAutoDocumentation(const AutoDocumentationSettings& settings);

}  // namespace reports::print
