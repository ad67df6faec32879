/*
 * Reads and writes the print layer's settings in the program INI file and picks the files that PDF
 * printouts go to. Groups of keys are read from one snapshot and written in one update, while
 * single keys go through the ReadIni and WriteIni helpers. Both ways of naming a PDF file end in
 * reserveFreeName, which creates the file it returns, so a caller gets a name that already exists
 * as an empty file. The set-up file is tied to a stored printer name and is deleted when that name
 * changes.
 */
#include "reports/print/printer_settings.h"

#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>

namespace reports::print {
namespace {

const QString kPrinter = QStringLiteral("PRINTER");
const QString kDefPrinter = QStringLiteral("DefPrinter");
constexpr int kPrintFolderKind = 10;  // [PATHS] Print

}  // namespace

// The struct's own initial values serve as the defaults, so a missing key leaves its field at the
// value declared in the header.
PrinterSettings readPrinterSettings() {
    using foundation::settings::IniSnapshot;
    const IniSnapshot ini(foundation::settings::returnIniFile());
    PrinterSettings s;
    s.left = ini.readFloat(kPrinter, QStringLiteral("Left"), s.left);
    s.right = ini.readFloat(kPrinter, QStringLiteral("Right"), s.right);
    s.top = ini.readFloat(kPrinter, QStringLiteral("Top"), s.top);
    s.bottom = ini.readFloat(kPrinter, QStringLiteral("Bottom"), s.bottom);
    s.orientation = ini.readString(kPrinter, QStringLiteral("Orientation"), s.orientation);
    s.useColors = ini.readBoolean(kPrinter, QStringLiteral("UseColors"), s.useColors);
    return s;
}

void writePrinterSettings(const PrinterSettings& s) {
    foundation::settings::IniFile(foundation::settings::returnIniFile())
        .update([&s](foundation::settings::IniDocument& doc) {
            doc.setValue(kPrinter, QStringLiteral("Left"), marginText(s.left));
            doc.setValue(kPrinter, QStringLiteral("Right"), marginText(s.right));
            doc.setValue(kPrinter, QStringLiteral("Top"), marginText(s.top));
            doc.setValue(kPrinter, QStringLiteral("Bottom"), marginText(s.bottom));
            doc.setValue(kPrinter, QStringLiteral("Orientation"), s.orientation);
            doc.setValue(kPrinter, QStringLiteral("UseColors"),
                         s.useColors ? QStringLiteral("1") : QStringLiteral("0"));
        });
}

// Clamping comes before the cast because a double outside the 16-bit range has no defined
// conversion: 400 cm gives 40000 and is held at 32767.
std::int16_t marginUnits(double centimetres) {
    // A hand-edited value beyond the 16-bit range stays at its end instead of wrapping.
    return static_cast<std::int16_t>(std::clamp(std::nearbyint(centimetres * 100.0), -32768.0, 32767.0));
}

// The 'f' format of QString::number ignores the locale, so the stored text has a point whatever
// the system's language: 2.5 becomes "2.5000".
QString marginText(double centimetres) {
    return QString::number(centimetres, 'f', 4);
}

bool isLandscape(const QString& orientation) {
    return foundation::util::upperAnsi(orientation) == QLatin1String("LANDSCAPE");
}

QString programPrinterSetting() {
    return foundation::settings::ReadIniString(kPrinter, QStringLiteral("Device"), QString());
}

void setProgramPrinterSetting(const QString& name) {
    foundation::settings::WriteIniString(kPrinter, QStringLiteral("Device"), name);
}

QString pdfPrintFolder() {
    return foundation::settings::ReadIniString(kPrinter, QStringLiteral("PdfFolder"), QString());
}

namespace {

// The first free name that `nameOf` gives for 1, 2, ... in the folder. The name is taken by creating
// the file, empty: a copy of the program printing at the same moment (the job copies do) gets the
// next one instead of writing over this printout.
QString reserveFreeName(const QDir& dir, const std::function<QString(int)>& nameOf) {
    // Creates the folder itself, with its missing parents; an existing folder counts as success.
    if (!dir.mkpath(QStringLiteral(".")))
        return {};
    for (int n = 1; n < 10000; ++n) {
        const QString file = dir.filePath(nameOf(n));
        QFile reserved(file);
        // NewOnly makes the open fail when the file exists, so the check and the creation are one
        // step and two processes cannot both take the same name. The file is closed when reserved
        // goes out of scope and stays behind empty.
        if (reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
        // The open failed: if the file exists, the name is taken and the next number is tried; if
        // not, further numbers would fail the same way.
        if (!QFileInfo::exists(file))
            return {};  // the folder takes no file
    }
    // All 9999 names are taken; the caller sees the same empty result as for a folder that cannot
    // be written.
    return {};
}

// Pads with zeros on the left, so 7 gives "0007" and the names sort in number order.
QString fourDigits(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

}  // namespace

QString nextPdfPrintFile(const QString& folder) {
    return reserveFreeName(QDir(folder), [](int n) { return QStringLiteral("print-%1.pdf").arg(fourDigits(n)); });
}

const QString kPdfFilePrinter = QStringLiteral("PDF-Datei (Ausdruck in eine Datei)");

// Compares with the fixed settings name, not with the translated one from shownPrinterName; a
// shown name has to be mapped back before it is passed here or stored.
bool isPdfFilePrinter(const QString& name) {
    return name == kPdfFilePrinter;
}

QString shownPrinterName(const QString& name) {
    return isPdfFilePrinter(name) ? foundation::text::GetText(2893, QStringLiteral("StResPdfFilePrinter")) : name;
}

QString pdfPrintFile() {
    // The program's own print folder (made when the first printout goes there), not a folder that
    // every program of the user shares.
    const QString folder = foundation::settings::welcherPfad(kPrintFolderKind, false);
    return foundation::settings::ReadIniString(kPrinter, QStringLiteral("PdfFile"),
                                               QDir(folder).filePath(QStringLiteral("VRG7-Ausdruck.pdf")));
}

void setPdfPrintFile(const QString& file) {
    foundation::settings::WriteIniString(kPrinter, QStringLiteral("PdfFile"), file);
}

// The number goes between the base name and the last suffix: "plot.v2.pdf" is followed by
// "plot.v2-0001.pdf", and a name without a suffix, "plot", by "plot-0001". As the plain name uses
// up the first try, the numbers end at 9998.
QString nextPdfFileOf(const QString& file) {
    const QFileInfo info(file);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return reserveFreeName(info.absoluteDir(), [&](int n) {
        // The named file first, then its numbered ones from 0001 on.
        return n == 1 ? info.fileName() : base + QLatin1Char('-') + fourDigits(n - 1) + suffix;
    });
}

QString setupFilePrinter() {
    return foundation::settings::ReadIniString(kDefPrinter, QStringLiteral("Printer"), QString());
}

// The file name is appended without a separator, so the program folder's path has to end with one.
QString printerSetupFile() {
    return foundation::settings::programmPfad() + QStringLiteral("pgst.cfg");
}

bool adoptSetupFilePrinter(const QString& name) {
    if (name == setupFilePrinter()) {
        return false;
    }
    // The name first: where the settings cannot be written, the setup file stays with its printer.
    foundation::settings::WriteIniString(kDefPrinter, QStringLiteral("Printer"), name);
    // The result of the removal is not looked at: a changed name returns true whether or not there
    // was a file to delete.
    QFile::remove(printerSetupFile());
    return true;
}

int readExportKind() {
    return foundation::settings::ReadIniInteger(QStringLiteral("SYSTEM"), QStringLiteral("EXPORT"), 1);
}

// The kind is narrowed to 16 bits on writing, so it has to lie within -32768 to 32767 to be read
// back unchanged.
void writeExportKind(int kind) {
    foundation::settings::WriteIniInteger(QStringLiteral("SYSTEM"), QStringLiteral("EXPORT"),
                                          static_cast<std::int16_t>(kind));
}

// Key names, including the spellings "WithOverView" and "WithLegende", must match those in
// writeAutoDocumentation, or a saved choice would be read back as its default.
AutoDocumentationSettings readAutoDocumentation() {
    const QString section = QStringLiteral("AUTODOCUMENTATION");
    const foundation::settings::IniSnapshot ini(foundation::settings::returnIniFile());
    AutoDocumentationSettings s;
    s.delta = ini.readLongInt(section, QStringLiteral("Delta"), s.delta);
    s.asPreview = ini.readBoolean(section, QStringLiteral("AsPreview"), s.asPreview);
    s.all = ini.readBoolean(section, QStringLiteral("All"), s.all);
    s.withOverview = ini.readBoolean(section, QStringLiteral("WithOverView"), s.withOverview);
    s.withLegend = ini.readBoolean(section, QStringLiteral("WithLegende"), s.withLegend);
    s.autoYScale = ini.readBoolean(section, QStringLiteral("AutoYScale"), s.autoYScale);
    return s;
}

void writeAutoDocumentation(const AutoDocumentationSettings& s) {
    const QString section = QStringLiteral("AUTODOCUMENTATION");
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    foundation::settings::IniFile(foundation::settings::returnIniFile())
        .update([&](foundation::settings::IniDocument& doc) {
            doc.setValue(section, QStringLiteral("Delta"), QString::number(s.delta));
            doc.setValue(section, QStringLiteral("AsPreview"), flag(s.asPreview));
            doc.setValue(section, QStringLiteral("All"), flag(s.all));
            doc.setValue(section, QStringLiteral("WithOverView"), flag(s.withOverview));
            doc.setValue(section, QStringLiteral("WithLegende"), flag(s.withLegend));
            doc.setValue(section, QStringLiteral("AutoYScale"), flag(s.autoYScale));
        });
}

}  // namespace reports::print
