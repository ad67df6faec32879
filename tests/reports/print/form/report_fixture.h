/*
 * Builds a complete two-level form report whose rows come from two counters instead of a database.
 * The constructor adds the bands with their memos, then hooks up the data set functions, the value
 * lookup and a band event. These callbacks all use the cursors in the struct, so moving a data set
 * changes the texts the memos show. The row counts are read at each call, so a test can change
 * them before it runs the report.
 */
#pragma once
// A form report of the tests: a master data set of lines, each with a detail data set of values, a
// child band under each master row, a master footer, a summary with a picture and a page footer that
// numbers the pages.

#include "reports/print/form/form_report.h"

#include <memory>

namespace form_test {

using namespace reports::print::form;

// The callbacks capture this, so the object must stay at its address while the report is in use; a
// moved one would leave them counting in the old object.
struct TwoLevelReport {
    int masters = 2;
    int details = 8;
    int master = 0;  // the data sets' cursors
    int detail = 0;
    QString pictureFile;
    std::unique_ptr<FormReport> report = std::make_unique<FormReport>(QStringLiteral("frReport1"));

    TwoLevelReport() {
        FormReport& r = *report;
        r.addBand(BandKind::PageHeader, QStringLiteral("Band1"), 100)
            .memo(QStringLiteral("Memo1"), 0, 0, 1800, 80, QStringLiteral("Bericht [title] [nope]"));
        FormBand& lines = r.addBand(BandKind::MasterData, QStringLiteral("Band2"), 100);
        lines.dataSet = QStringLiteral("frDSLines");
        lines.child = QStringLiteral("Band3");
        lines.newPageBelow = 1000;
        lines.memo(QStringLiteral("Memo2"), 0, 0, 900, 80, QStringLiteral("Linie [LINE]")).bold().framed();
        r.addBand(BandKind::Child, QStringLiteral("Band3"), 80)
            .memo(QStringLiteral("Memo3"), 0, 0, 900, 70, QStringLiteral("Kind [LINE]"));
        FormBand& values = r.addBand(BandKind::DetailData, QStringLiteral("Band4"), 100);
        values.dataSet = QStringLiteral("frDSValues");
        values.memo(QStringLiteral("Memo4"), 900, 0, 400, 80, QStringLiteral("[VALUE]"))
            .alignment(FormAlign::Right);
        values.memo(QStringLiteral("Memo5"), 0, 0, 800, 80, QStringLiteral("Minimum"));
        r.addBand(BandKind::MasterFooter, QStringLiteral("Band5"), 100)
            .memo(QStringLiteral("Memo6"), 0, 0, 900, 80, QStringLiteral("Ende; der Linien"));
        FormBand& summary = r.addBand(BandKind::Summary, QStringLiteral("Band6"), 400);
        summary.picture(QStringLiteral("Picture1"), 0, 0, 600, 300, QString());
        summary.line(QStringLiteral("Line1"), 0, 350, 1800, 350, 5);
        r.addBand(BandKind::PageFooter, QStringLiteral("Band7"), 100)
            .memo(QStringLiteral("Memo7"), 0, 0, 900, 80, QStringLiteral("[PAGE#]/[TOTALPAGES]"));

        // In order: rewind, advance, step back, ask for the end. With 2 masters the rows are
        // master 0 and 1, and the cursor stands at 2 once the end is reached.
        r.dataSets[QStringLiteral("frDSLines")] = {[this] { master = 0; }, [this] { ++master; },
                                                   [this] { --master; },
                                                   [this] { return master >= masters; }};
        r.dataSets[QStringLiteral("frDSValues")] = {[this] { detail = 0; }, [this] { ++detail; },
                                                    [this] { --detail; },
                                                    [this] { return detail >= details; }};
        // Names are compared in capitals although the page header writes [title]. A name not
        // listed here, like the one in [nope], gives nullopt, which differs from a known name with
        // an empty text.
        r.OnGetValue = [this](const QString& name) -> std::optional<QString> {
            if (name == QStringLiteral("TITLE")) {
                return QStringLiteral("Test");
            }
            if (name == QStringLiteral("LINE")) {
                return QStringLiteral("L%1").arg(master + 1);
            }
            if (name == QStringLiteral("VALUE")) {
                // The hundreds give the line and the rest the row: master 1 with detail 3 gives
                // 203, so a printed value tells where it came from.
                return QString::number((master + 1) * 100 + detail);
            }
            return std::nullopt;
        };
        // The child band of the second line is hidden.
        r.OnBeginBand = [this](BandBeginEvent& e) {
            if (e.band.name == QStringLiteral("Band3") && master == 1) {
                e.visible = false;
            }
        };
    }
    // Reaches the picture by position, so it has to stay the first object added to Band6.
    void setPicture(const QString& file) {
        report->band(QStringLiteral("Band6"))->objects.front().pictureFile = file;
    }
};

}  // namespace form_test
