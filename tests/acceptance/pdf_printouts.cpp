/*
 * Finds a printout by its position in the name-sorted folder listing, so a caller takes the count
 * before printing and passes it to the wait afterwards.
 */
#include "pdf_printouts.h"

#include "foundation/settings/ini.h"
#include "program_rig.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace acceptance::printouts {

namespace {

QString pdfFolder() {
    return rig().folder() + QStringLiteral("/pdf");
}

QStringList printedFiles() {
    // A folder that does not exist yet lists as empty, so the count starts at 0.
    return QDir(pdfFolder()).entryList({QStringLiteral("print-*.pdf")}, QDir::Files, QDir::Name);
}

// The text of a finished PDF; empty while the file is not complete.
QString pdfText(const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!tool.waitForFinished(kPatienceMs) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

}  // namespace

void printToPdf() {
    foundation::settings::WriteIniString(QStringLiteral("PRINTER"), QStringLiteral("PdfFolder"), pdfFolder());
}

qsizetype printedCount() {
    return printedFiles().size();
}

QString nextPrintout(qsizetype before, const QString& name) {
    QString text;
    QString file;
    waitFor([&] {
        const QStringList files = printedFiles();
        // With before = 2, this waits for a third file and takes index 2.
        if (files.size() <= before)
            return false;
        file = QDir(pdfFolder()).filePath(files.at(before));
        text = pdfText(file);
        return !text.isEmpty();
    });
    // A file whose text never became readable is still copied, though the result is empty.
    if (!file.isEmpty()) {
        const QString copy = QStringLiteral(VRG_BINARY_DIR "/acceptance/") + name + QStringLiteral(".pdf");
        // QFile::copy does not overwrite, so an earlier run's copy must go first.
        QFile::remove(copy);
        QFile::copy(file, copy);
    }
    return text;
}

}  // namespace acceptance::printouts
