// The diagram manager's printouts: the Multi-Plot's pages and the dialog's count, the file-change
// printout over Y/t and display diagrams, the single-channel printouts, the set-up printout, cancel,
// a failing page, the focused diagram's printout and a diagram closed while the preview waits. The
// pages go into PDF files read back with poppler's tools.
#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/containers/grid_graphs.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/dunmore_dia.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"
#include "events/eventlog/ui/eventlog_fixture.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "events/eventlog/ui/print_output.h"
#include "foundation/app/message_recorder.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "measuring/line/value_record.h"
#include "reports/print/auto_auswertung.h"
#include "reports/print/ui/auswerte_status.h"
#include "reports/print/ui/auto_auswertung_form.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/preview_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using measuring::line::TDLine;
namespace rp = reports::print;

// A whole number of days, so sample times and page borders fall on round offsets. Times in these
// tests are given as seconds from here: the page that starts an hour in begins at kPrintT0 + 3600.
constexpr std::int32_t kPrintT0 = 500 * 86400;
constexpr std::int32_t kDay = 86400;

// One printed time range in absolute seconds. The defaulted comparison lets a test match a whole
// vector of windows at once.
struct Window {
    std::int32_t from;
    std::int32_t to;
    bool operator==(const Window&) const = default;
};

// Lets GoogleTest print a window in a failure message, with kPrintT0 taken off: the second hourly
// page reads [3600, 7200] instead of two eight-digit numbers. It has to stay in the namespace of
// Window to be found.
std::ostream& operator<<(std::ostream& out, const Window& w) {
    return out << '[' << w.from - kPrintT0 << ", " << w.to - kPrintT0 << ']';
}

// Runs a tool to its end, waiting at most 60 seconds, and returns its standard output as UTF-8. A
// timeout or a non-zero exit code fails the test but does not stop it, so the caller still gets
// whatever text was read, possibly none.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0) << program.toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A manager on an 800 x 600 area with Y/t (index 0), single-channel (9) and display diagrams (6);
// two lines with a sample a minute over a day. Printouts go into a PDF instead of the printer.
class ManagerPrint : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        installPrintPlotTarget();
        registerYtDiagram();
        registerDunmoreDiagram();
        registerDiagramKind(6, [](QWidget* p) { return new TestDia(p, kind::kRegression); });
        for (int i = 0; i < 2; ++i) {
            TDLine* line = lines.line(i);
            for (int s = 0; s <= kDay / 60; ++s) {
                loadSample(*line, kPrintT0 + 60 * s, 10.0 + i + s % 13);
            }
        }
        openManager(owner, area, multi);
        // Takes the place of the printer and the preview. Page count and dump are copied here
        // because the document is gone once the printout returns. The hook reads pdf when it runs,
        // so it is enough that the path is set further down, before a test starts.
        multi->printOutput = [this](rp::tMyVPE& document, bool preview) {
            ++outputs;
            previewed = preview;
            pageCount = document.GetPageCount();
            dump = document.VPEngine.Dump();
            EXPECT_TRUE(document.VPEngine.WritePdf(pdf));
        };
        // One event in the program's store, so the event printouts have something to print.
        ASSERT_TRUE(events::CreateEventHandler(events::EventStoreSetup{}));
        // The handle is kept for the event job's test. The event's 700 to 800 seconds lie inside
        // the 600 to 1200 that test prints.
        eventHandle = events::eventFile()->Add(
            events::eventlog::test::limitEvent(kPrintT0 + 700, kPrintT0 + 800, QStringLiteral("Ixon 5: Kühlraum")));
        // Event lists go through a hook of their own, so they are counted apart from the diagram
        // printouts and do not overwrite the PDF or the page count.
        events::eventlog::setPrintOutput([this](rp::tMyVPE&, bool) { ++eventPrintouts; });
        pdf = folder() + "diagrams.pdf";
        owner->show();
        QApplication::processEvents();
    }
    // The leak checks come first, while the manager still exists, so they show what the printout
    // itself released and not what the manager's end would clear up.
    void TearDown() override {
        EXPECT_EQ(rp::MyVPE(), nullptr) << "the print document is freed";
        EXPECT_EQ(rp::AutoAuswertung(), nullptr) << "the Multi-Plot settings are freed";
        // The manager is already null here in the test that destroys it while the preview waits.
        if (multi) {
            EXPECT_EQ(multi->evaluationStatus(), nullptr) << "the status window is closed";
        }
        // The hook captures this fixture and is held outside it, so it must be cleared before the
        // fixture ends.
        events::eventlog::setPrintOutput({});
        events::eventFileExit();
        // The manager goes before the window it was opened on. Widgets released with deleteLater
        // are then deleted by an explicit send, since no event loop is running here to do it.
        multi.reset();
        owner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The kinds are registered outside the fixture; a null maker takes out what SetUp entered,
        // so the next test starts without them.
        for (const int index : {0, 6, 9})
            registerDiagramKind(index, nullptr);
        DiagramUiTest::TearDown();
    }

    // A Y/t diagram of the lines over the first ten minutes; every page it prints is recorded with
    // the window it showed and the status window's lines 2 and 3.
    TDiag* addYt(const QString& header, std::vector<int> which = {0, 1}) {
        auto* d = qobject_cast<TDiag*>(multi->AddDia(0, true, false));
        EXPECT_NE(d, nullptr);
        d->InitAddALine();
        for (const int i : which)
            d->AddALine(lines.line(i));
        d->DoneAddALine();
        d->SetHbText(header);
        // Ten minutes on purpose: the Multi-Plot tests use pages of an hour, so a view that was
        // not put back after printing cannot be mistaken for the user's own.
        d->setAbzissen(kPrintT0, kPrintT0 + 600);
        record(*d);
        return d;
    }
    // Hooks into the diagram's end-of-page callback. windows, line2 and line3 grow together, so
    // the same index means the same page in all three.
    void record(TDiag& d) {
        d.EndDruck = [this](TDiaBasis& sender) {
            std::int32_t from = 0;
            std::int32_t to = 0;
            qobject_cast<TDiag*>(&sender)->getAbzissen(from, to);
            windows.push_back({from, to});
            // A printout may run without a status window; an empty string is then stored to keep
            // the lists equally long.
            rp::TfrmAuswerteStatus* status = multi->evaluationStatus();
            line2.push_back(status ? status->line(2)->text() : QString());
            line3.push_back(status ? status->line(3)->text() : QString());
            // Runs last, so a page is already recorded when the test's action cancels the job or
            // throws.
            if (onPage)
                onPage(sender);
        };
    }
    // Runs the Multi-Plot of the focused diagram over start..end (from kPrintT0) in steps; the page
    // count the dialog showed.
    int multiPlot(std::int32_t end, std::int32_t step, bool all = false, bool preview = false) {
        // Stays -1 if the dialog never appears, which no expected count matches.
        int shown = -1;
        // The handler must be set up before DoAutoAuswertung, because that call shows the modal
        // dialog and does not return until the dialog is done and the printout over.
        dialogs_test::whenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<rp::TfrmAutoAuswertung*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->setStartTime(kPrintT0);
            dialog->setEndTime(kPrintT0 + end);
            dialog->setEvaluationTime(step);
            dialog->previewBox()->setChecked(preview);
            dialog->allBox()->setChecked(all);
            dialog->overviewBox()->setChecked(false);
            dialog->legendBox()->setChecked(true);
            // Read after the times and the step are set, as the count depends on them, and before
            // OK ends the dialog.
            shown = dialog->pageCount();
            dialog->OKBtnClick();
        });
        multi->DoAutoAuswertung();
        return shown;
    }
    // pdftotext ends each page with a form feed, so counting these gives the number of pages,
    // blank ones included.
    int pdfPages() { return static_cast<int>(runTool("pdftotext", {pdf, "-"}).count(QLatin1Char('\f'))); }
    QString pdfText() { return runTool("pdftotext", {pdf, "-"}); }
    static QString text(int id, const char* name) { return foundation::text::GetText(id, QString::fromLatin1(name)); }
    // Event log windows left as windows of the application.
    static int eventLogWindows() {
        // allWidgets also lists hidden windows and those still waiting for their deferred
        // deletion. Callers therefore deliver the DeferredDelete events before they compare
        // counts.
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += qobject_cast<events::eventlog::TfrmEventliste*>(w) != nullptr;
        return n;
    }

    // While it lives, every Y/t diagram the printouts make (not an overview) is recorded like addYt's.
    class RecordNewDiagrams : public QObject {
    public:
        // Diagrams made inside a printout cannot be reached by the test beforehand. A filter on
        // the application sees the events of every object and so catches them before their page
        // ends.
        explicit RecordNewDiagrams(ManagerPrint& test) : test_(test) { qApp->installEventFilter(this); }
        ~RecordNewDiagrams() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* object, QEvent* event) override {
            // A diagram gets both events, and Show possibly more than once; the EndDruck check
            // makes sure it is hooked a single time and leaves the hook of addYt alone. Overviews
            // are told apart by their host diagram.
            if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
                if (auto* d = qobject_cast<TDiag*>(object); d && !d->EndDruck && !d->hostDiagram())
                    test_.record(*d);
            // The filter just watches; returning true would keep the event from its widget.
            return false;
        }

    private:
        ManagerPrint& test_;
    };

    // Declared before the owner and the manager, so destroyed after them: the diagrams hold plain
    // pointers to these lines.
    FixtureLines lines{2};
    std::unique_ptr<QWidget> owner;
    TDiaScroll* area = nullptr;
    std::unique_ptr<TMultiDia> multi;
    QString pdf;
    int outputs = 0;
    int eventPrintouts = 0;
    std::int32_t eventHandle = -1;
    // Starts as true so that a check for false also proves the output hook ran.
    bool previewed = true;
    int pageCount = 0;
    QStringList dump;
    std::vector<Window> windows;
    QStringList line2;
    QStringList line3;
    std::function<void(TDiaBasis&)> onPage;
};

// The range is cut into steps and a begun step counts as a page: 7200 / 3600 gives 2, while 7201
// needs a third page for its last second. Each case runs on the same diagram, so it also shows
// that the previous run left nothing behind.
TEST_F(ManagerPrint, MultiPlotPagesTheTimeRangeAsTheDialogCountsThem) {
    const struct {
        std::int32_t end;
        std::int32_t step;
        int pages;
        int shown;  // an empty range shows 0 and still prints the diagram's first page
    } cases[] = {{7200, 3600, 2, 2}, {7201, 3600, 3, 3}, {kDay, 3600, 24, 24}, {0, 3600, 1, 0}};
    TDiag* d = addYt(QStringLiteral("Kühlhaus Nord"));
    multi->SetFocused(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        // line3 is not cleared with these; the checks after the loop need the entries of the last
        // two cases.
        windows.clear();
        outputs = 0;
        const int shown = multiPlot(c.end, c.step);
        EXPECT_EQ(shown, c.shown) << "the dialog's count";
        ASSERT_EQ(static_cast<int>(windows.size()), c.pages);
        // Every page is a full step wide, the last one too: with end 7201, page index 2 covers
        // 7200 to 10800.
        for (int p = 0; p < c.pages; ++p)
            EXPECT_EQ(windows[static_cast<std::size_t>(p)],
                      (Window{kPrintT0 + p * c.step, kPrintT0 + (p + 1) * c.step}));
        EXPECT_EQ(outputs, 1);
        EXPECT_FALSE(previewed);
        EXPECT_EQ(pdfPages(), c.pages);
        EXPECT_EQ(rp::AutoAuswertung(), nullptr);
        // The user's view is back.
        std::int32_t from = 0;
        std::int32_t to = 0;
        // Printing moved the axis from page to page; afterwards the ten minutes set by addYt must
        // show again.
        d->getAbzissen(from, to);
        EXPECT_EQ((Window{from, to}), (Window{kPrintT0, kPrintT0 + 600}));
        EXPECT_FALSE(d->autoEvaluation());
    }
    // The last entry comes from the empty range with its one page, the one before it from the 24th
    // page of the day.
    EXPECT_EQ(line3.back(), text(1044, "StResPrintPage").arg(1).arg(1)) << "page in diagram, sheet";
    EXPECT_EQ(line3[line3.size() - 2], text(1044, "StResPrintPage").arg(24).arg(24));
}

// Two Y/t diagrams and a display diagram: two sheets, the second begun as a new page; the header is
// cut to 25 characters in the status line of this printout but whole in the Multi-Plot's.
TEST_F(ManagerPrint, FileChangePrintsEveryYtDiagramOnASheetOfItsOwnThenTheEventLists) {
    // 40 characters, so the cut shows: the first 25 are "Kühlhaus Nord Halle 7 Reg".
    const QString longHeader = QStringLiteral("Kühlhaus Nord Halle 7 Regal 12 Fach 0004");
    ASSERT_EQ(longHeader.size(), 40);
    addYt(longHeader, {0});
    // Placed between the two Y/t diagrams so that a sheet number taken from the list position
    // would show as 3. The second Y/t diagram must be sheet 2.
    ASSERT_NE(multi->AddDia(6, true, false), nullptr);
    addYt(QStringLiteral("Tiefkühlzelle"), {1});
    const int before = eventLogWindows();
    QString statusShot;
    onPage = [&](TDiaBasis&) {
        // Taken on the first page, because the status window exists just while the printout runs.
        if (statusShot.isEmpty())
            statusShot = dialogs_test::saveScreenshot(multi->evaluationStatus(), "diagram_print_status");
    };
    multi->DoFileChangePrint();
    onPage = nullptr;
    EXPECT_EQ(outputs, 1);
    EXPECT_FALSE(previewed);
    EXPECT_EQ(pageCount, 2);
    EXPECT_EQ(pdfPages(), 2);
    // Each dump line starts with its page, so a match for both prefixes proves that the curves
    // were spread over two pages and not drawn on one.
    for (const char* sheet : {"^p1 POLY ", "^p2 POLY "})
        EXPECT_FALSE(dump.filter(QRegularExpression(sheet)).isEmpty()) << "a curve on " << sheet;
    const QString text2 = pdfText();
    EXPECT_TRUE(text2.contains(QStringLiteral("Tiefkühlzelle"))) << qPrintable(text2);
    ASSERT_EQ(line2.size(), 2);
    EXPECT_EQ(line2[0], text(1043, "StResWhichDiaPrint").arg(longHeader.left(25)));
    EXPECT_EQ(line3[1], text(1044, "StResPrintPage").arg(2).arg(2));
    EXPECT_EQ(eventPrintouts, 1) << "the event lists follow";
    // The sheets for review next to the status window's screenshot.
    const QString sheets = QFileInfo(statusShot).absolutePath() + "/diagram_file_change_sheet";
    // pdftoppm adds a hyphen and the page number to the given prefix, hence the file ending in
    // -2.png for the second sheet.
    runTool("pdftoppm", {"-png", "-r", "40", pdf, sheets});
    EXPECT_TRUE(QFileInfo::exists(sheets + "-2.png"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(eventLogWindows(), before) << "no event log window is left behind";

    // Same diagram through the Multi-Plot: 3600 seconds in steps of 3600 make one page, so exactly
    // one status line is expected.
    line2.clear();
    multi->SetFocused(0);
    multiPlot(3600, 3600);
    ASSERT_EQ(line2.size(), 1);
    EXPECT_EQ(line2[0], text(1043, "StResWhichDiaPrint").arg(longHeader));
}

TEST_F(ManagerPrint, CancelAfterTheFirstPagePrintsNothing) {
    addYt(QStringLiteral("A"));
    multi->SetFocused(0);
    // The click comes from inside the first page's callback. Three pages were asked for, so a
    // single recorded window proves that the job stopped before the second.
    onPage = [this](TDiaBasis&) { multi->evaluationStatus()->cancelButton()->click(); };
    multiPlot(3 * 3600, 3600);
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_TRUE(multi->printCancelled());
    EXPECT_EQ(outputs, 0) << "nothing printed";
}

TEST_F(ManagerPrint, AThrowInAPageStepRestoresTheViewAndFreesTheDocument) {
    TDiag* d = addYt(QStringLiteral("A"));
    // The exception leaves through the page callback and must reach the caller. TearDown then
    // checks that the document and the status window did not outlive it.
    onPage = [](TDiaBasis&) { throw std::runtime_error("page"); };
    EXPECT_THROW(multi->DoFileChangePrint(), std::runtime_error);
    std::int32_t from = 0;
    std::int32_t to = 0;
    d->getAbzissen(from, to);
    EXPECT_EQ((Window{from, to}), (Window{kPrintT0, kPrintT0 + 600})) << "AutoX was undone";
    EXPECT_FALSE(d->autoEvaluation());
    EXPECT_EQ(outputs, 0);
}

TEST_F(ManagerPrint, TheSetUpPrintoutShowsHeaderFooterSetUpAndTheDiagramList) {
    // Stands in for the measuring set-up's part: it writes into the current print document and
    // returns a y 50 units further on.
    diagrams::services().printMeasurementSetup = [](int x, int y) {
        rp::MyVPE()->TextOut(x, y, QStringLiteral("Messaufbau: 3 Logger"));
        return y + 50;
    };
    addYt(QStringLiteral("Kühlhaus Nord"));
    addYt(QStringLiteral("Tiefkühlzelle"));
    multi->PrintMessAufbau(false);
    // Reset before the first ASSERT, which would leave the test early and keep the hook installed
    // for later tests.
    diagrams::services().printMeasurementSetup = nullptr;
    ASSERT_EQ(outputs, 1);
    const QString all = pdfText();
    for (const QString& expected :
         {text(1080, "StResMULTIDIAPAS2695"), text(1082, "StResMULTIDIAPAS2701"), QStringLiteral("Messaufbau: 3 Logger"),
          text(1079, "StResMULTIDIAPAS2670"), text(1101, "StResDIABASISPAS1099")})
        EXPECT_TRUE(all.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(all);
    // Each diagram's own set-up part, in list order below the title.
    EXPECT_EQ(all.count(text(1101, "StResDIABASISPAS1099")), 2);
}

TEST_F(ManagerPrint, NoPrintoutStartsWhileAPrintDocumentExists) {
    addYt(QStringLiteral("A"));
    multi->SetFocused(0);
    {
        // Holds a print document for the length of this block. Both calls must return without
        // touching it, and it is freed at the brace, before TearDown looks for leftovers.
        rp::PrintJob other;
        multi->PrintFokussiert(nullptr, false);
        multi->PrintMessAufbau(false);
    }
    EXPECT_EQ(outputs, 0);
    EXPECT_TRUE(windows.empty());
}

// The paper shows overview and legend as the diagram asks for them; the screen gets its own state back.
TEST_F(ManagerPrint, TheFocusedDiagramPrintsWithThePapersStripsAndKeepsItsOwn) {
    TDiag* d = addYt(QStringLiteral("A"));
    multi->SetFocused(0);
    multi->makeFocusLarge();
    // Wanted on paper but hidden on screen: the two states differ, so the test can tell which one
    // was used at each point.
    d->ShouldShowOverView = true;
    d->ShouldShowLegende = true;
    d->AddOverAndLegende(false, false);
    bool onPaper[2] = {false, false};
    // Asked during the page, since the screen's state is back once PrintFokussiert returns.
    onPage = [&](TDiaBasis&) { d->HasOverAndLegende(onPaper[0], onPaper[1]); };
    multi->PrintFokussiert(nullptr, false);
    EXPECT_EQ(outputs, 1);
    EXPECT_TRUE(onPaper[0]);
    EXPECT_TRUE(onPaper[1]);
    // Starts as true, so the false values below must really have come from the diagram.
    bool now[2] = {true, true};
    d->HasOverAndLegende(now[0], now[1]);
    EXPECT_FALSE(now[0]);
    EXPECT_FALSE(now[1]);
    EXPECT_FALSE(d->autoEvaluation());
    EXPECT_EQ(pdfPages(), 1);
}

TEST_F(ManagerPrint, TheCustomerPrintoutMakesOneDiagramPerActiveLine) {
    const QString section = QStringLiteral("DNMFCP");
    foundation::settings::WriteIniBoolean(section, QStringLiteral("SKAL2INT"), true);
    foundation::settings::WriteIniBoolean(section, QStringLiteral("AUTOSKAL"), false);
    foundation::settings::WriteIniLongInt(section, QStringLiteral("HAUPT"), 99);
    // Must exist before the printout, as it collects the messages logged while it lives.
    const foundation::app::MessageRecorder messages;
    const std::int32_t from = kPrintT0 + 3600;
    const std::int32_t to = kPrintT0 + 7200;
    std::vector<XAxisSet> axes;
    // The axis settings are copied in the page callback because each diagram is freed after its
    // page and cannot be asked later.
    onPage = [&](TDiaBasis& d) { axes.push_back(qobject_cast<TDiag*>(&d)->getXAxisSet()); };
    // No active line: an empty document, then the event lists.
    for (int i = 0; i < 2; ++i)
        lines.line(i)->kanalRecord()->setInUse(0);
    multi->DNMDoFileChangePrint(from, to);
    EXPECT_EQ(outputs, 1);
    EXPECT_EQ(pageCount, 1) << "one empty sheet";
    EXPECT_TRUE(windows.empty()) << "no diagram page";
    EXPECT_EQ(eventPrintouts, 1);

    for (int i = 0; i < 2; ++i)
        lines.line(i)->kanalRecord()->setInUse(1);
    outputs = 0;
    windows.clear();
    const RecordNewDiagrams recorder(*this);
    multi->DNMDoFileChangePrint(from, to);
    EXPECT_EQ(outputs, 1);
    EXPECT_EQ(pdfPages(), 2);
    EXPECT_EQ(windows, (std::vector<Window>{{from, to}, {from, to}})) << "SKAL2INT: the job's interval";
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].auxIndex, 17);
    EXPECT_FALSE(axes[0].autoInterval);
    EXPECT_EQ(axes[0].format, QStringLiteral("dd"));
    EXPECT_EQ(messages.texts(foundation::app::MessageKind::Log).size(), 2) << "HAUPT 99 names no interval, once per diagram";
    // eventPrintouts was not reset between the runs, so this is one for the empty job and one for
    // this job.
    EXPECT_EQ(eventPrintouts, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(multi->GetAnzahlDias(), 0) << "each diagram is freed after its page";
}

TEST_F(ManagerPrint, TheEventJobPrintsTheLinesPageAndTheEvent) {
    // Gives the job an old diagram to remove; without it the count of one below would prove less.
    addYt(QStringLiteral("weg"));
    const int before = eventLogWindows();
    const RecordNewDiagrams recorder(*this);
    // The line is passed by its handle, not by pointer; the check of the diagram's line list shows
    // that the handle led to the right one.
    multi->PrintLineAndEvent(lines.line(1)->identity().LineHandle, kPrintT0 + 600, kPrintT0 + 1200, eventHandle);
    ASSERT_EQ(multi->GetAnzahlDias(), 1) << "the old diagrams went first";
    auto* d = qobject_cast<TDunmoreDia*>(multi->GetDia(0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GettDLineList(), (std::vector<TDLine*>{lines.line(1)}));
    EXPECT_EQ(outputs, 1);
    EXPECT_EQ(windows, (std::vector<Window>{{kPrintT0 + 600, kPrintT0 + 1200}}));
    EXPECT_EQ(pdfPages(), 1);
    EXPECT_EQ(eventPrintouts, 1) << "the event entry";
    // -1 stands for no event: nothing is printed and the count stays at one.
    multi->PrintDunmoreEvent(-1);
    EXPECT_EQ(eventPrintouts, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(eventLogWindows(), before);
}

// The preview waits with events running; a diagram closed meanwhile ends the job cleanly.
TEST_F(ManagerPrint, ADiagramClosedWhileThePreviewWaitsEndsTheJob) {
    // Without the output hook the real preview opens, and PrintFokussiert waits in it until it is
    // closed.
    multi->printOutput = nullptr;
    addYt(QStringLiteral("A"));
    multi->SetFocused(0);
    // Fires from the event loop that runs while the job waits. The diagram goes first, then
    // closing the preview lets PrintFokussiert return and finish without its diagram.
    QTimer::singleShot(0, [this] {
        multi->FreeDia(0);
        ASSERT_NE(rp::MyVPE(), nullptr);
        rp::MyVPE()->PreviewForm()->close();
    });
    multi->PrintFokussiert(nullptr, true);
    EXPECT_TRUE(multi->previewClosed());
    EXPECT_EQ(multi->GetAnzahlDias(), 0);
}

// The main window, and the manager with it, may go while a Multi-Plot's preview waits.
TEST_F(ManagerPrint, TheManagerGoneWhileTheMultiPlotsPreviewWaitsEndsTheJob) {
    multi->printOutput = nullptr;
    addYt(QStringLiteral("A"));
    multi->SetFocused(0);
    // Once the preview shows (the dialog runs its own event loop first).
    std::function<void()> closeAll = [&] {
        // Asks again every millisecond until the preview is visible, because the timer can first
        // fire in the dialog's loop. The function captures itself by reference; that holds because
        // multiPlot blocks, so the local outlives its timers.
        if (!rp::MyVPE() || !rp::MyVPE()->PreviewForm()->isVisible()) {
            QTimer::singleShot(1, closeAll);
            return;
        }
        // Destroys the manager while its own DoAutoAuswertung is still on the stack. The print
        // document survives this, so the preview can still be closed through it.
        multi.reset();
        rp::MyVPE()->PreviewForm()->close();
    };
    QTimer::singleShot(0, closeAll);
    multiPlot(7200, 3600, false, true);
    EXPECT_EQ(multi, nullptr);
    // Both pages, 7200 / 3600, were drawn before the preview opened, so they are recorded although
    // the manager is gone.
    EXPECT_EQ(windows.size(), 2u);
}

TEST_F(ManagerPrint, AClosedPreviewIsToldToTheOpenValueListWhichTheManagerFreesWithTheEventLog) {
    multi->ZeigeEvents();
    const QPointer<events::eventlog::TfrmEventliste> log = multi->eventList();
    ASSERT_TRUE(log);
    // Has no parent, so nothing but the manager will delete it. The QPointer turns null when that
    // happens, which the test relies on.
    const QPointer<QWidget> values = new QWidget;
    int told = 0;
    multi->setValueListWindow(values, [&told] { ++told; });
    // Called directly, as if a preview window had just been closed; no document is needed for it.
    multi->VPEngine1DestroyWindow(nullptr);
    EXPECT_TRUE(multi->previewClosed());
    EXPECT_EQ(told, 1);
    multi->DeleteMessListeUndEventListe();
    EXPECT_FALSE(log);
    EXPECT_FALSE(values);
    EXPECT_EQ(multi->eventList(), nullptr);
    multi->VPEngine1DestroyWindow(nullptr);
    EXPECT_EQ(told, 1) << "a freed window is told nothing";
}

// The toolbar's print commands: 60 prints the focused diagram, 61 previews it, 62 previews the
// set-up printout.
TEST_F(ManagerPrint, TheToolbarsPrintTagsReachTheirPrintouts) {
    addYt(QStringLiteral("Halle"));
    const std::pair<int, bool> cases[] = {{60, false}, {61, true}, {62, true}};
    int expected = 0;
    // The output hook of SetUp is still in place, so the preview tags return at once instead of
    // waiting. outputs is never reset, hence a total that grows by one per tag.
    for (const auto& [tag, preview] : cases) {
        multi->CallFromSpeedBar(tag);
        EXPECT_EQ(outputs, ++expected) << tag;
        EXPECT_EQ(previewed, preview) << tag;
    }
}

TEST_F(ManagerPrint, TheSetUpPrintoutNamesEveryDisplayDiagramsKindAndHeader) {
    registerDisplayContainers();
    const std::vector<std::pair<int, QString>> kinds = {{2, text(1099, "StResDIAPAS5569")},
                                                        {3, text(1098, "StResDIAPAS4634")},
                                                        {7, text(1807, "StResTextAnzeige")},
                                                        {8, text(1806, "StResWindrose")}};
    // The index in the header makes each text unique, for example "Halle 7", so every diagram can
    // be found separately in the PDF.
    for (const auto& [index, name] : kinds)
        multi->AddDia(index, true, false)->SetHbText(QStringLiteral("Halle %1").arg(index));
    multi->PrintMessAufbau(false);
    // These kinds are not among those TearDown removes, so they are taken out here, ahead of the
    // ASSERT that could end the test early.
    for (int index : {2, 3, 4, 5, 7, 8})
        registerDiagramKind(index, nullptr);
    ASSERT_EQ(outputs, 1);
    const QString all = pdfText();
    for (const auto& [index, name] : kinds) {
        EXPECT_TRUE(all.contains(name)) << qPrintable(name) << "\n" << qPrintable(all);
        EXPECT_TRUE(all.contains(QStringLiteral("Halle %1").arg(index))) << index;
    }
}

}  // namespace
