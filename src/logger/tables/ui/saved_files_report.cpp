/*
 * Describes a banded report in code and fills it from a SavedFilesList. makeSavedFilesLayout()
 * gives the bare layout, prepareSavedFilesReport() translates its texts, attaches the list as data
 * source and lays out the pages, and previewSavedFiles() wraps both for the user. Layout and data
 * meet only through names: the data set name on the row band and the bracketed placeholders in the
 * memos.
 */
#include "logger/tables/ui/saved_files_report.h"

#include "logger/tables/saved_files.h"
#include "reports/print/form/form_translation.h"
#include "reports/print/ui/form_output.h"
#include "reports/print/ui/form_registration.h"

namespace logger::tables::ui {

namespace {

using reports::print::form::BandKind;
using reports::print::form::FormAlign;
using reports::print::form::FormReport;

// Columns that run to the right edge take the rest of this width: Memo4 starts at 400 and is 1500
// wide, Memo8 starts at 850 and is 1050 wide.
constexpr int kWidth = 1900;  // between the margins of an A4 sheet

}  // namespace

std::unique_ptr<FormReport> makeSavedFilesLayout() {
    auto report = std::make_unique<FormReport>(QStringLiteral("frReport2"));
    // The title block opens the first page only.
    auto& title = report->addBand(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 420);
    title.memo(QStringLiteral("Memo1"), 0, 0, kWidth, 80,
               QStringLiteral("Sicherungspfad und Dateinamen der Ixonkonfigurationen"))
        .fontSize(14)
        .bold();
    title.memo(QStringLiteral("Memo2"), 0, 120, kWidth, 160,
               QStringLiteral("Dieses Protokoll wurde elektronisch nach Aufruf der Funktion \"Konfigurationen "
                              "speichern\" erstellt\nund ist als Anlage dem Dokument "
                              "\"Funktionsqualifizierung/Protokoll 2\" beizulegen"));
    title.memo(QStringLiteral("Memo3"), 0, 320, 400, 50, QStringLiteral("Sicherungspfad:")).bold();
    title.memo(QStringLiteral("Memo4"), 400, 320, kWidth - 400, 50, QStringLiteral("[SICHERUNGSPFAD]"));

    // This band prints once per list entry. Its data set name must equal the key used in
    // prepareSavedFilesReport(). The memos are 50 high in a band of 60, which leaves a gap of 10
    // between rows.
    auto& rows = report->addBand(BandKind::MasterData, QStringLiteral("MasterData1"), 60);
    rows.dataSet = QStringLiteral("frDSOps");
    rows.memo(QStringLiteral("Memo5"), 0, 0, 300, 50, QStringLiteral("Ixon CanID:")).bold();
    rows.memo(QStringLiteral("Memo6"), 300, 0, 200, 50, QStringLiteral("[CANID]"));
    rows.memo(QStringLiteral("Memo7"), 550, 0, 300, 50, QStringLiteral("Dateiname:")).bold();
    rows.memo(QStringLiteral("Memo8"), 850, 0, kWidth - 850, 50, QStringLiteral("[FILENAME]"));

    // Each caption starts 10 below its line, for example the line at 340 and the text at 350. The
    // lowest caption ends at 350 + 50 = 400, exactly the band height, so a further row needs a
    // taller band.
    auto& summary = report->addBand(BandKind::Summary, QStringLiteral("ReportSummary1"), 400);
    summary.line(QStringLiteral("Line1"), 0, 200, 800, 200);
    summary.memo(QStringLiteral("Memo9"), 0, 210, 800, 50, QStringLiteral("(Ort/Datum)"));
    summary.line(QStringLiteral("Line2"), 0, 340, 800, 340);
    summary.memo(QStringLiteral("Memo10"), 0, 350, 800, 50, QStringLiteral("(Unterschrift Kunde)"));
    summary.line(QStringLiteral("Line3"), 1000, 340, kWidth, 340);
    summary.memo(QStringLiteral("Memo11"), 1000, 350, kWidth - 1000, 50, QStringLiteral("(Unterschrift Varnel)"));

    auto& footer = report->addBand(BandKind::PageFooter, QStringLiteral("PageFooter1"), 60);
    footer.memo(QStringLiteral("Memo12"), 0, 0, kWidth, 50, QStringLiteral("[PAGE#]/[TOTALPAGES]"))
        .alignment(FormAlign::Center);
    return report;
}

// Moves the list's cursor while the pages are laid out, which is why the list is not const. The
// layout lives only during this call; the caller gets the prepared pages.
reports::print::form::PreparedReport prepareSavedFilesReport(SavedFilesList& list) {
    const std::unique_ptr<FormReport> report = makeSavedFilesLayout();
    // The texts are replaced before PrepareReport() runs, because the pages are made from the
    // layout as it stands then.
    reports::print::form::TFReportIterator texts(QStringLiteral("TfrmSystem"));
    texts.SetReport(report.get());
    texts.SetUseBlankAsCaption(false);
    texts.Loaded();
    // The callbacks are given in the order first, next, prior, end reached. They hold the list by
    // reference, as OnGetValue does, so all of them read the same current entry.
    report->dataSets[QStringLiteral("frDSOps")] = {[&list] { list.First(); }, [&list] { list.Next(); },
                                                   [&list] { list.Prior(); }, [&list] { return list.Eof(); }};
    report->OnGetValue = [&list](const QString& name) { return list.value(name); };
    return reports::print::form::PrepareReport(*report);
}

void previewSavedFiles(const std::vector<std::pair<QString, std::int32_t>>& saved, QWidget* parent) {
    SavedFilesList list(saved);
    if (list.empty())
        return;
    reports::print::PreviewReport(prepareSavedFilesReport(list), QStringLiteral("Ixonkonfigurationen"), parent);
}

}  // namespace logger::tables::ui

// Registers the layout without data, under the same form name that prepareSavedFilesReport() gives
// to the translator.
VRG_REGISTER_FORM_REPORT("tables", "TfrmSystem", logger::tables::ui::makeSavedFilesLayout)
