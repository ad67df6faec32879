#include "printouts.h"

#include "foundation/settings/ini.h"
#include "program_rig.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <map>

#include <gtest/gtest.h>

namespace acceptance {

namespace {

QString pdfFolder() {
    return rig().folder() + QStringLiteral("/pdf");
}

}  // namespace

QString pdfText(const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!tool.waitForFinished(kPatienceMs) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void printToPdf() {
    foundation::settings::WriteIniString(QStringLiteral("PRINTER"), QStringLiteral("PdfFolder"), pdfFolder());
}

QStringList printedFiles() {
    return QDir(pdfFolder()).entryList({QStringLiteral("print-*.pdf")}, QDir::Files, QDir::Name);
}

void keepPrintout(const QString& file, const QString& name) {
    const QString copy = testpaths::qBinary("/acceptance/") + name + QStringLiteral(".pdf");
    QFile::remove(copy);
    QFile::copy(file, copy);
}

QString nextPrintout(qsizetype before, const QString& name) {
    QString text;
    QString file;
    waitFor([&] {
        const QStringList files = printedFiles();
        if (files.size() <= before)
            return false;
        file = QDir(pdfFolder()).filePath(files.at(before));
        text = pdfText(file);
        return !text.isEmpty();
    });
    if (!file.isEmpty())
        keepPrintout(file, name);
    return text;
}

QString findPrintout(qsizetype before, const QString& name, const std::function<bool(const QString&)>& wanted) {
    std::map<QString, QString> finished;  // a whole PDF's text does not change any more
    QString file;
    QString text;
    const bool found = waitFor([&] {
        const QStringList files = printedFiles();
        for (qsizetype i = before; i < files.size(); ++i) {
            const QString path = QDir(pdfFolder()).filePath(files.at(i));
            auto known = finished.find(path);
            if (known == finished.end()) {
                const QString read = pdfText(path);
                if (read.isEmpty())
                    continue;  // still being written
                known = finished.emplace(path, read).first;
            }
            if (wanted(known->second)) {
                file = path;
                text = known->second;
                return true;
            }
        }
        return false;
    });
    if (!found)
        return {};
    keepPrintout(file, name);
    return text;
}

void expectTexts(const QString& text, const QStringList& expected, const char* printout) {
    for (const QString& wanted : expected)
        EXPECT_TRUE(text.contains(wanted)) << printout << " lacks \"" << wanted.toStdString() << "\":\n"
                                           << text.left(2000).toStdString();
}

}  // namespace acceptance
