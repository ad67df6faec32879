// The report table's export: a text file holds every cell as text, a spreadsheet holds numbers and
// slot numbers as numbers two rows below the head cells (read back by xlrd and LibreOffice), a file
// that cannot be written is reported, and Esc keeps the cells written so far.
#include "reports/tables/report_export.h"

#include "foundation/app/global_notify.h"
#include "foundation/text/lang.h"
#include "reports/tables/report_rig.h"
#include "support/test_paths_qt.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace reports::tables {
namespace {

class ReportExportTest : public testing::ReportRig {
protected:
    void SetUp() override {
        ReportRig::SetUp();
        foundation::app::CreateGlobalNotify();
        hub()->setCurrentFile(QStringLiteral("/daten/Kühlhaus.vrg"));
        // March 2024: the second line is the °C line whose values are the day.
        measuring::line::TDLine& line = hourlyLine(2, 3, 2024, 1, 31, [](int day) { return day; });
        april = reportOf(kMonthReport, reportDateValue(2024, 3, 1), {&line});
        engine = std::make_unique<tMapLine>(*lines_);
        engine->SetMrc(&april);
        engine->BerichteRun();
        table.build(*engine, april);
        caption = reportCaption(april);
    }
    void TearDown() override {
        hub()->SetOnProgress({});
        hub()->setCurrentFile(QString());
        ReportRig::TearDown();
    }
    static foundation::app::tGlobalNotifyObject* hub() { return foundation::app::GlobalNotify(); }
    ReportExportResult exportAs(const QString& name, int kind) {
        return exportReportTable(table, caption, hub()->currentFile(), folder() + name, kind);
    }
    static QStringList textLines(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    // xlrd's view of the files: "row column kind value" per cell (see read_sheet.py).
    static QStringList xlrdCells(const QString& file) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {testpaths::qSource("/tests/mainwindow/valuelist/read_sheet.py"), file});
        EXPECT_TRUE(python.waitForFinished(120000));
        QStringList cells;
        for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (!line.isEmpty())
                cells << line.section(QLatin1Char('\t'), 1);
        }
        return cells;
    }

    TSelbrookReportClass april;
    std::unique_ptr<tMapLine> engine;
    ReportTable table;
    QString caption;
};

TEST_F(ReportExportTest, ATextFileHoldsEveryCellAsText) {
    const ReportExportResult result = exportAs(QStringLiteral("bericht.xls"), 4);
    EXPECT_EQ(result.fileName, folder() + "bericht.TXT") << "the kind's extension replaces the typed one";
    EXPECT_TRUE(result.error.isEmpty());
    const QStringList lines = textLines(result.fileName);
    ASSERT_EQ(lines.size(), 2 + 42);
    EXPECT_EQ(lines[0], foundation::text::GetText(1825, "StResBericht11") + QStringLiteral(";Kühlhaus.vrg;"));
    EXPECT_EQ(lines[1], caption + QLatin1Char(';'));
    // 14 March in file row 18: the slot number, its label and the mean, all as texts.
    const QStringList cells = lines[18].split(QLatin1Char(';'));
    EXPECT_EQ(cells.value(0), QStringLiteral("14"));
    EXPECT_EQ(cells.value(1), table.cell(16, 1).text);
    EXPECT_EQ(cells.value(2), QStringLiteral("14,00"));
    EXPECT_EQ(lines[4].split(QLatin1Char(';')).value(2), QStringLiteral("°C"));
}

TEST_F(ReportExportTest, SpreadsheetsHoldNumbersTwoRowsBelowTheHeadCells) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "python3 with xlrd is not installed";
    for (int kind : {1, 2, 3}) {
        const ReportExportResult result = exportAs(QStringLiteral("bericht%1").arg(kind), kind);
        EXPECT_EQ(result.fileName, folder() + QStringLiteral("bericht%1.XLS").arg(kind));
        const QStringList cells = xlrdCells(result.fileName);
        EXPECT_TRUE(cells.contains(QStringLiteral("0\t0\ttext\t") + foundation::text::GetText(1825, "StResBericht11")))
            << kind;
        EXPECT_TRUE(cells.contains(QStringLiteral("0\t1\ttext\tKühlhaus.vrg"))) << kind;
        EXPECT_TRUE(cells.contains(QStringLiteral("1\t0\ttext\t") + caption)) << kind;
        EXPECT_TRUE(cells.contains(QStringLiteral("4\t2\ttext\t°C"))) << kind;
        EXPECT_TRUE(cells.contains(QStringLiteral("18\t0\tnumber\t14.0"))) << kind << cells.join('\n').toStdString();
        EXPECT_TRUE(cells.contains(QStringLiteral("18\t2\tnumber\t14.0"))) << kind;
        EXPECT_TRUE(cells.contains(QStringLiteral("42\t2\tnumber\t16.0"))) << "the mean of the means, " << kind;
    }
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed: conversion not checked";
    QProcess soffice;
    soffice.start(office, {QStringLiteral("-env:UserInstallation=file://") + folder() + QStringLiteral("profile"),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76"), QStringLiteral("--outdir"),
                           folder() + QStringLiteral("csv"), folder() + QStringLiteral("bericht1.XLS")});
    ASSERT_TRUE(soffice.waitForFinished(600000));
    QFile csv(folder() + QStringLiteral("csv/bericht1.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(rows.size(), 19);
    EXPECT_EQ(rows[18].section(QLatin1Char(';'), 0, 0), QStringLiteral("14"));
    EXPECT_EQ(rows[18].section(QLatin1Char(';'), 2, 2), QStringLiteral("14"));
}

TEST_F(ReportExportTest, AFileThatCannotBeWrittenIsReportedWithItsName) {
    QFile plain(folder() + QStringLiteral("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A folder below a plain file cannot be made, also by root.
    const ReportExportResult result = exportAs(QStringLiteral("plain/bericht"), 1);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(result.error.contains(QStringLiteral("bericht.XLS"))) << result.error.toStdString();
    EXPECT_FALSE(hub()->hasUserCancel()) << "the cancel handler is removed";
}

TEST_F(ReportExportTest, EscMidwayKeepsTheCellsWrittenSoFar) {
    // The user presses Esc when the bar reaches the 50th cell: rows 0 to 15 of the table (3 cells
    // each) and the first two cells of row 16 are written.
    hub()->SetOnProgress([](std::int32_t position) {
        if (position == 50)
            hub()->UserHasCanceled();
    });
    const ReportExportResult result = exportAs(QStringLiteral("halb.txt"), 4);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.error.isEmpty());
    const QStringList lines = textLines(result.fileName);
    ASSERT_EQ(lines.size(), 2 + 17);
    EXPECT_EQ(lines[17].split(QLatin1Char(';')).value(0), QStringLiteral("13"));
    EXPECT_EQ(lines[18].split(QLatin1Char(';')).value(0), QStringLiteral("14"));
    EXPECT_EQ(lines[18].split(QLatin1Char(';')).size(), 3) << "two cells and their separators";
}

}  // namespace
}  // namespace reports::tables
