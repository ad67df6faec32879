/*
 * Decides which printer or PDF file a print document goes to, and carries the paper, orientation,
 * duplex, colour and resolution settings between the set-up file, a QPrinter and the engine. The
 * printer name comes from the program's own setting first and the system's default second; the
 * set-up is looked after separately and laid over the chosen printer just before printing.
 * SetupPrinter fills setup_ and raises setupLoaded_, which PrintDoc and DevPaperFormat consult
 * later. Printing runs from PrintDoc through PrintOn or WritePdf into RenderTo, where the pages
 * are drawn. Failures come back as false, with a text in the error argument or in lastError_.
 */
#include "reports/print/ui/printer_setup.h"

#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"
#include "foundation/text/lang.h"
#include "foundation/util/whole_file.h"
#include "reports/print/printer_settings.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/page_renderer.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace reports::print {
namespace {

const QString kSection = QStringLiteral("Setup");

// A static inside a function exists from its first use, so a test can set it at any time. While it
// is empty, the list comes from Qt.
std::function<InstalledPrinters()>& printerSource() {
    static std::function<InstalledPrinters()> source;
    return source;
}

// Resets the printing flag however the pass ends.
class PrintingFlag {
public:
    // RenderTo holds one of these for the length of a pass. The destructor sets false and not the
    // earlier value, so two passes must not overlap on the same flag.
    explicit PrintingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~PrintingFlag() { flag_ = false; }
    PrintingFlag(const PrintingFlag&) = delete;
    PrintingFlag& operator=(const PrintingFlag&) = delete;

private:
    bool& flag_;
};

// Compares the key with those of Qt's standard formats and returns an invalid size when none
// matches. Custom is skipped because it has no fixed dimensions: the caller then has to take the
// stored millimetres.
QPageSize pageSizeOfKey(const QString& key) {
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (size != QPageSize::Custom && QPageSize::key(size) == key) {
            return QPageSize(size);
        }
    }
    return {};
}

}  // namespace

InstalledPrinters installedPrinters() {
    if (printerSource()) {
        return printerSource()();
    }
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

void setInstalledPrintersForTesting(std::function<InstalledPrinters()> source) {
    printerSource() = std::move(source);
}

QString currentPrinterName() {
    // The own choice is returned even if that printer has since been removed; PrintDoc compares it
    // with the installed names before printing.
    if (const QString own = programPrinterSetting(); !own.isEmpty())
        return own;
    const InstalledPrinters printers = installedPrinters();
    // A system without any printer still prints: into a PDF file.
    return printers.names.isEmpty() ? kPdfFilePrinter : printers.systemDefault;
}

QStringList offeredPrinters() {
    QStringList names = installedPrinters().names;
    names.append(kPdfFilePrinter);
    return names;
}

// The PDF file printer is accepted as well, since offeredPrinters appends it. An empty name is
// refused, so this function cannot be used to go back to the system's default.
bool ChangeDefaultPrinter(const QString& name) {
    if (name.isEmpty() || !offeredPrinters().contains(name)) {
        return false;
    }
    setProgramPrinterSetting(name);
    return true;
}

PrinterSetup defaultSetup(const QString& printerName) {
    PrinterSetup setup;
    setup.printerName = printerName;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        return setup;  // A4, colour
    }
    QPrinter printer(info, QPrinter::HighResolution);
    setup = setupOf(printer);
    // setupOf replaced the whole structure, including the name set above. The requested name goes
    // back in, so the set-up stays tied to the printer it was asked for.
    setup.printerName = printerName;
    if (!setup.pageSize.isValid()) {
        setup.pageSize = QPageSize(QPageSize::A4);
    }
    return setup;
}

// A missing file gives no value, which SetupPrinter takes as the sign to make a new one. A file
// that exists but lacks entries still gives a usable set-up, because each entry has a fallback.
std::optional<PrinterSetup> readPrinterSetup(const QString& file) {
    if (!QFile::exists(file)) {
        return std::nullopt;
    }
    const foundation::settings::IniSnapshot ini(file);
    PrinterSetup s;
    s.printerName = ini.readString(kSection, QStringLiteral("Printer"), QString());
    // The paper by its name ("A4", "Letter"); "Custom" and unknown names by their size in millimetres.
    const QString key = ini.readString(kSection, QStringLiteral("PageSize"), QStringLiteral("A4"));
    const double w = ini.readFloat(kSection, QStringLiteral("PageWidth"), 0);
    const double h = ini.readFloat(kSection, QStringLiteral("PageHeight"), 0);
    s.pageSize = pageSizeOfKey(key);
    // The name wins over the dimensions. "A4" ignores PageWidth and PageHeight; "Custom" with 100
    // and 150 gives a sheet of 100 x 150 mm; "Custom" with a width of 0 stays invalid here and
    // becomes A4 below.
    if (!s.pageSize.isValid() && w > 0 && h > 0) {
        s.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter);
    }
    if (!s.pageSize.isValid()) {
        s.pageSize = QPageSize(QPageSize::A4);
    }
    s.landscape =
        ini.readString(kSection, QStringLiteral("Orientation"), QString()) == QLatin1String("Landscape");
    s.duplex = ini.readLongInt(kSection, QStringLiteral("Duplex"), s.duplex);
    // Only the exact word GrayScale turns colour off; a missing or different entry means colour.
    s.color = ini.readString(kSection, QStringLiteral("ColorMode"), QStringLiteral("Color")) !=
              QLatin1String("GrayScale");
    s.resolution = ini.readLongInt(kSection, QStringLiteral("Resolution"), s.resolution);
    return s;
}

void writePrinterSetup(const QString& file, const PrinterSetup& s) {
    // Despite its name, mm is in the unit the format is defined in, which is inches for Letter
    // (8.5 x 11). It is used directly only if that unit is millimetres; otherwise Qt converts, and
    // Letter is stored as 215.90 x 279.40.
    const QSizeF mm = s.pageSize.definitionSize();
    const bool millimetres = s.pageSize.definitionUnits() == QPageSize::Millimeter;
    const QSizeF size = millimetres ? mm : s.pageSize.size(QPageSize::Millimeter);
    foundation::settings::IniFile(file).update([&](foundation::settings::IniDocument& doc) {
        doc.setValue(kSection, QStringLiteral("Printer"), s.printerName);
        // The dimensions are written for named formats too, but readPrinterSetup needs them only
        // where the name leads to no standard format.
        doc.setValue(kSection, QStringLiteral("PageSize"),
                     s.pageSize.id() == QPageSize::Custom ? QStringLiteral("Custom")
                                                          : QPageSize::key(s.pageSize.id()));
        doc.setValue(kSection, QStringLiteral("PageWidth"), QString::number(size.width(), 'f', 2));
        doc.setValue(kSection, QStringLiteral("PageHeight"), QString::number(size.height(), 'f', 2));
        doc.setValue(kSection, QStringLiteral("Orientation"),
                     s.landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
        doc.setValue(kSection, QStringLiteral("Duplex"), QString::number(s.duplex));
        doc.setValue(kSection, QStringLiteral("ColorMode"),
                     s.color ? QStringLiteral("Color") : QStringLiteral("GrayScale"));
        doc.setValue(kSection, QStringLiteral("Resolution"), QString::number(s.resolution));
    });
}

// The printer name in the set-up is not applied: the caller has to select the printer first, and
// these values then replace that printer's own.
void applyPrinterSetup(QPrinter& printer, const PrinterSetup& s) {
    printer.setPageSize(s.pageSize);
    printer.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDuplex(static_cast<QPrinter::DuplexMode>(s.duplex));
    printer.setColorMode(s.color ? QPrinter::Color : QPrinter::GrayScale);
    // Zero or a negative number in the file leaves the resolution the printer already has.
    if (s.resolution > 0) {
        printer.setResolution(s.resolution);
    }
}

PrinterSetup setupOf(const QPrinter& printer) {
    PrinterSetup s;
    s.printerName = printer.printerName();
    s.pageSize = printer.pageLayout().pageSize();
    s.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    s.duplex = static_cast<int>(printer.duplex());
    s.color = printer.colorMode() == QPrinter::Color;
    s.resolution = printer.resolution();
    return s;
}

// ---- the engine's printer side

QPageSize PrintEngine::DevPaperFormat() const {
    // A loaded set-up is preferred even when it was made for another printer. Without one, each
    // call asks the current printer anew, so a change of printer shows at once.
    if (setupLoaded_ && setup_.pageSize.isValid()) {
        return setup_.pageSize;
    }
    const QPageSize size = defaultSetup(currentPrinterName()).pageSize;
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

// Mode 2 shows the dialog; other modes take the stored set-up or, without a file, create one from
// the printer's defaults. No open document is needed. The try block covers the writing of the
// file, whose failure ends in lastError_ and false.
bool PrintEngine::SetupPrinter(const QString& file, int mode, QWidget* parent) {
    const QString printerName = currentPrinterName();
    const std::optional<PrinterSetup> stored = readPrinterSetup(file);
    try {
        if (mode == 2) {
            QPrinter printer(QPrinter::HighResolution);
            // The PDF file printer is the program's own entry and unknown to the system, so
            // QPrinter is switched to PDF output instead of being given its name.
            if (isPdfFilePrinter(printerName)) {
                printer.setOutputFormat(QPrinter::PdfFormat);
            } else if (!printerName.isEmpty()) {
                printer.setPrinterName(printerName);
            }
            // The dialog opens with the last stored choice. This must come after the printer is
            // selected, because the values are set on the selected printer.
            applyPrinterSetup(printer, stored ? *stored : defaultSetup(printerName));
            QPrintDialog dialog(&printer, parent);
            dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
            dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
            // Cancelling leaves setup_, setupLoaded_ and the file as they were.
            if (dialog.exec() != QDialog::Accepted) {
                return false;
            }
            setup_ = setupOf(printer);
            if (setup_.printerName.isEmpty()) {
                setup_.printerName = printerName;  // a printer Qt does not reach: the set-up is still its own
            }
            writePrinterSetup(file, setup_);
        } else if (stored) {
            setup_ = *stored;
        } else {
            setup_ = defaultSetup(printerName);
            writePrinterSetup(file, setup_);
        }
    } catch (const foundation::settings::IniWriteError& e) {
        lastError_ = QString::fromUtf8(e.what());
        qWarning("print engine: %s", qPrintable(lastError_));
        return false;
    }
    setupLoaded_ = true;
    return true;
}

// Tries three targets in turn: the unattended PDF folder, the PDF file printer, then an installed
// printer. error must point to a string, as failures write their message there. printedFile_ is
// cleared first, so a failed printout never shows the name of an earlier one.
bool PrintEngine::PrintDoc(QString* error) {
    printedFile_.clear();
    if (!needsDocument("PrintDoc")) {
        *error = lastError_;
        return false;
    }
    // file: the name reserved for the printout, empty when none could be made; where: what the
    // message names then.
    const auto writeReserved = [this, error](const QString& file, const QString& where) {
        if (!file.isEmpty() && WritePdf(file))
            return true;
        if (!file.isEmpty())
            QFile::remove(file);  // no empty printout stays behind
        *error = foundation::text::GetText(0, QStringLiteral("StResDruckFehler")) + QLatin1Char(' ') +
                 (file.isEmpty() ? where : file);
        return false;
    };
    // The folder is checked before any printer is looked up, so a printout into it works on a
    // system without printers too.
    if (const QString folder = pdfPrintFolder(); !folder.isEmpty())
        return writeReserved(nextPdfPrintFile(folder), folder);
    const InstalledPrinters printers = installedPrinters();
    const QString name = currentPrinterName();
    if (isPdfFilePrinter(name)) {
        const QString file = pdfPrintFile();
        const QString reserved = nextPdfFileOf(file);
        if (!writeReserved(reserved, file))
            return false;
        // Set only after the file was written, and to the reserved name, which can differ from the
        // configured one.
        printedFile_ = reserved;
        return true;
    }
    // Happens when printers are installed, the program has chosen none and the system names no
    // default.
    if (name.isEmpty()) {
        *error = foundation::text::GetText(0, QStringLiteral("StResKeinDrucker"));
        return false;
    }
    if (!printers.names.contains(name)) {
        *error = foundation::text::GetText(0, QStringLiteral("StResDruckerFehlt")) + QLatin1Char(' ') + name;
        return false;
    }
    // The target is the current printer, not setup_.printerName; the set-up contributes only
    // paper, duplex, colour and resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    if (setupLoaded_) {
        applyPrinterSetup(printer, setup_);
    }
    return PrintOn(printer, error);
}

bool PrintEngine::PrintOn(QPrinter& printer, QString* error) {
    if (!needsDocument("PrintOn")) {
        *error = lastError_;
        return false;
    }
    // Full page puts the origin at the corner of the sheet instead of the printable area, which is
    // where the engine's units are counted from.
    printer.setFullPage(true);
    printer.setDocName(title_);
    if (!RenderTo(printer)) {
        // A printer that writes to a file is named in the message by that file, others by their
        // printer name.
        const QString where =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        *error = foundation::text::GetText(0, QStringLiteral("StResDruckFehler")) + QLatin1Char(' ') + where;
        return false;
    }
    return true;
}

bool PrintEngine::RenderTo(QPagedPaintDevice& device) {
    if (!needsDocument("RenderTo")) {
        return false;
    }
    const PrintingFlag printing(printing_);
    // The sheet has to be set before painting starts, because Qt applies a layout change on a
    // paged device only to pages that have not begun.
    setSheet(device, model_);
    return renderDocument(device, model_);
}

void PrintEngine::RenderPage(QPainter& painter, int page) const {
    // Callers count pages from 1, the renderer from 0: page 1 becomes index 0.
    renderPage(painter, model_, page - 1);
}

bool PrintEngine::WritePdf(const QString& file) {
    if (!needsDocument("WritePdf")) {
        return false;
    }
    foundation::util::WholeFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        lastError_ = out.errorString();
        return false;
    }
    {
        // The inner block destroys the writer before commit, so nothing can still write to out
        // when the file is completed. If rendering fails, the file is cancelled and not committed.
        QPdfWriter writer(&out);
        // At 1200 dots per inch one unit of 0.1 mm is about 4.7 dots (1200 / 254), fine enough to
        // keep neighbouring units apart.
        writer.setResolution(1200);
        writer.setTitle(title_);
        writer.setCreator(QStringLiteral("VRG7"));
        if (!RenderTo(writer)) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

// ---- the main window's check

void CheckDefaultPrinter() {
    // The stale file has to go first: SetupPrinter with mode 0 would otherwise load it again
    // instead of making a new one.
    try {
        adoptSetupFilePrinter(currentPrinterName());
    } catch (const foundation::settings::IniWriteError&) {
        return;  // read-only settings: the printer setup stays as it is
    }
    if (MyVPE()) {
        return;  // the running job's document stays as it is
    }
    // SetupPrinter belongs to an engine, so a short print document is begun just to reach one and
    // ended without printing. Mode 0 keeps this free of dialogs.
    PrintJob job;
    job->BeginDoc();
    job->VPEngine.SetupPrinter(printerSetupFile(), 0);
    job->EndDoc();
}

void tellPrintedFile(const QString& file) {
    // Both values go into one arg call, which fills the placeholders in a single pass. With two
    // chained calls, a file name containing "%1" would itself be taken for a placeholder.
    const QFileInfo info(file);
    const QString text = foundation::text::GetText(0, QStringLiteral("StResDruckInDatei"))
                             .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
    tellPrintOutcome(text, foundation::dialogs::mt::Information);
}

void tellPrintOutcome(const QString& text, std::uint8_t type) {
    // Nobody answers a box in a job copy: it would wait for ever and hold its files.
    if (foundation::g_jobCopy) {
        qInfo().noquote() << text;
        return;
    }
    foundation::dialogs::ShowMessageBox(text, type, foundation::dialogs::mb::OK, false, 0);
}

}  // namespace reports::print
