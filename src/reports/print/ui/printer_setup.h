#pragma once
// The printers the program can print on, the program's own printer choice and the printer set-up
// file "pgst.cfg".
//
// The program keeps its printer in its settings ([PRINTER] Device, printer_settings.h); empty means
// the system's default printer. The system-wide default is never changed. Printer names carry no
// port here.

#include "reports/print/ui/print_engine.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QPrinter;

namespace reports::print {

struct InstalledPrinters {
    QStringList names;
    QString systemDefault;  // empty when the system has none
};

// The installed printers (QPrinterInfo), or what a test put in their place.
InstalledPrinters installedPrinters();
// Tests: another source of the printer list; an empty function restores the system's.
void setInstalledPrintersForTesting(std::function<InstalledPrinters()> source);

// The printer the program prints on: its own choice, else the system's default; the PDF file
// printer (printer_settings.h) when the system has no printer at all; empty when printers are
// installed but none is the default.
QString currentPrinterName();
// The printers the set-up dialog offers: the installed ones, then the PDF file printer.
QStringList offeredPrinters();

// Makes name the program's printer. False, and nothing changes, when no offered printer has that
// name.
bool ChangeDefaultPrinter(const QString& name);

// The set-up of a printer as it comes (A4 for a printer that is not installed).
PrinterSetup defaultSetup(const QString& printerName);
// "pgst.cfg": none when the file is missing.
std::optional<PrinterSetup> readPrinterSetup(const QString& file);
// Throws foundation::settings::IniWriteError when the file cannot be written.
void writePrinterSetup(const QString& file, const PrinterSetup& setup);
// The set-up onto a printer, and back.
void applyPrinterSetup(QPrinter& printer, const PrinterSetup& setup);
PrinterSetup setupOf(const QPrinter& printer);

// The check the main window runs at start and when the system's default printer changes: when the
// printer in use is not the one "pgst.cfg" was made for, the file is deleted; then, unless a print job
// runs, a print document makes it anew from the printer without a dialog.
void CheckDefaultPrinter();

// Tells the user where a printout of the PDF file printer went: the file's name and its folder
// (an information box), so that every printout can be found, also one that took the next free name.
void tellPrintedFile(const QString& file);
// The outcome of a printout in a box of the given type (an OK button); a job copy of the program, which
// nobody watches, writes it to its error output instead and goes on to its end.
void tellPrintOutcome(const QString& text, std::uint8_t type);

}  // namespace reports::print
