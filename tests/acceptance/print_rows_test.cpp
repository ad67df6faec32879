// Rows of printouts, display diagrams, the views panel and layouts. Printouts go through the print
// layer's PDF mode (printouts.h); each PDF is copied to <build>/acceptance and its text (pdftotext)
// must hold what the user expects to read.

#include "acceptance_row.h"
#include "diagrams/services.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/od_list_view.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "mainwindow/hot_keys/hot_key_procs.h"
#include "mainwindow/ui/main_window.h"
#include "measuring/ui/lineselect/line_select_list.h"
#include "reports/mkt/ui/mkt_wizard.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/views/views_tree.h"
#include "printouts.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItem>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace acceptance {
namespace {

// The document the program shows now (the measurement may have moved it to a day file).
QString currentFileName() {
    return QFileInfo(foundation::app::GlobalNotify()->currentFile()).fileName();
}

diagrams::ui::TMultiDia& diagramsOfMain() {
    return *mainWindow()->multiDia();
}

// "Diagramm drucken": the printer set-up window comes first ("Ok"), then the focused Y/t diagram
// is printed.
void printsTheDiagram(const Row& row) {
    printToPdf();
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    const qsizetype before = printedFiles().size();
    dialogs_test::BoxAnswerer errors("OK");
    const Opened setup = openModal(action, QStringLiteral("print_diagram_setup"), [](QWidget* modal) {
        if (auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("OKBtn")))
            ok->click();
        else
            modal->close();
    });
    EXPECT_EQ(setup.name, "frmDefprn");
    const QString text = nextPrintout(before, QStringLiteral("print_diagram"));
    EXPECT_EQ(errors.count(), 0) << errors.lastText().toStdString();
    ASSERT_FALSE(text.isEmpty()) << "no printout";
    // The document's path over the diagram, its title, the unit, the end of the time axis and the legend's
    // channel names.
    expectTexts(text,
                {currentFileName(), QStringLiteral("Y/t-Diagramm"), QStringLiteral("°C"),
                 QStringLiteral("00:10:00"), QStringLiteral("Kühlraum")},
                "the diagram printout");
}

void printsTheSetup(const Row& row) {
    // The header with the file, the cycle, the channels and the diagrams of the set-up.
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    printFromThePreview([action] { action->trigger(); }, QStringLiteral("print_setup"),
                        {QStringLiteral("Messaufbau der Datei ") + currentFileName(), QStringLiteral("Zykluszeit"),
                         QStringLiteral("IX01/Kühlraum"), QStringLiteral("IX291/Lager"),
                         QStringLiteral("Y/t-Diagramm")},
                        row.command);
}

QWidget* visibleWindow(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Einstellungen > Messaufbau..., "Bearbeiten" on the demo's table, "Ixon-Protokoll": the title
// window ("OK"), then the device documentation in the preview, printed there.
void printsTheDeviceDocumentation(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    ModalAnswer title("frmIxonReport", [](QWidget* window) {
        screenshot(window, QStringLiteral("device_documentation_title"));
        clickButton(window, "Button1");
    });
    ModalAnswer editor("frmSystem", [](QWidget* window) {
        screenshot(window, QStringLiteral("device_documentation_editor"));
        clickButton(window, "Button1");
        window->close();
    });
    Opened tables;
    printFromThePreview(
        [&] {
            tables = openModal(action, QStringLiteral("device_documentation_tables"), [](QWidget* list) {
                clickButton(list, "btnEdit");
                list->close();
            });
        },
        QStringLiteral("print_device_documentation"),
        // The form's title, a logger of the demo with its first channel and its logging parameters.
        {QStringLiteral("Formblatt zur Inbetriebnahme"), QStringLiteral("Ixon 200"), QStringLiteral("Kanal 1"),
         QStringLiteral("Kühlraum"), QStringLiteral("Loggingparameter Messkanal")},
        row.command);
    EXPECT_EQ(tables.name, "frmAllSystem");
    EXPECT_EQ(editor.count(), 1);
    EXPECT_EQ(title.count(), 1);
}

// Reports evaluate an hour, a day or a month from two samples on (one sample gives no mean).
constexpr std::int32_t kSamplesToEvaluate = 3;

// The most samples a line of the measurement holds (lines of channels that log nothing hold none).
std::int32_t mostSamples() {
    diagrams::DiagramLines* lines = diagrams::services().lines;
    std::int32_t most = 0;
    if (!lines)
        return most;
    for (diagrams::TDLine* line : lines->allLines()) {
        const diagrams::TDLineView view(*line);
        std::lock_guard guard(view.Lock());
        most = std::max(most, view.getAnzahl());
    }
    return most;
}

bool linesHoldSamples() {
    return mostSamples() >= kSamplesToEvaluate;
}

// Measures (tool bar Start) until the lines hold enough samples to evaluate, then ends the
// measurement.
void measureSomeSamples() {
    QAbstractButton* start = mainWindow()->speedBar()->getSpeed(diagrams::toolbar::kTagStart);
    entry(QStringLiteral("Messungstarten"));  // the way to the button
    ASSERT_TRUE(start && start->isEnabled());
    start->click();
    EXPECT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }));
    EXPECT_TRUE(waitFor(linesHoldSamples)) << mostSamples() << " samples";
    QAction* stop = entry(QStringLiteral("Messungbeenden2"));
    ASSERT_TRUE(stop && stop->isEnabled());
    dialogs_test::BoxAnswerer yes("YES");
    stop->trigger();
    ASSERT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
}

// Today as the printouts' page headers show it, "dddd, d. mmmm yyyy".
// The German program names today's day and month in German, whatever the machine's locale speaks.
QString todayHeading() {
    return QLocale(QLocale::German, QLocale::Germany)
        .toString(QDate::currentDate(), QStringLiteral("dddd, d. MMMM yyyy"));
}

// The global value list of the samples measured: its "Drucken" button prints it.
void printsTheValueList(const Row& row) {
    if (!linesHoldSamples())
        measureSomeSamples();
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    action->trigger();
    QWidget* list = nullptr;
    ASSERT_TRUE(waitFor([&] { return (list = visibleWindow(QStringLiteral("frmMainList"))) != nullptr; }))
        << "no value list";
    auto* print = list->findChild<QAbstractButton*>(QStringLiteral("btnDrucken"));
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(waitFor([&] { return print->isEnabled(); })) << "nothing to print";
    screenshot(list->window(), QStringLiteral("value_list"));
    const QString text =
        printFromThePreview([print] { print->click(); }, QStringLiteral("print_value_list"),
                            // The title with the file, the channels' heads, a sample row's statistics, and
                            // over them today (day and month named as the system names them).
                            {QStringLiteral("Messwertliste der Datei"), QStringLiteral("Kühlraum °C"),
                             QStringLiteral("IX291/Lager"), QStringLiteral("Minimum"), QStringLiteral("Maximum"),
                             QStringLiteral("Mittelwert"), todayHeading()},
                            row.command);
    // The first row's number stands apart from its time.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\s)1\\s+\\d\\d\\.\\d\\d\\.\\d{4} "))))
        << "row 1 runs into its date:\n" << text.left(2000).toStdString();
    list->close();
    EXPECT_TRUE(waitFor([&] { return visibleWindow(QStringLiteral("frmMainList")) == nullptr; }));
}

// "Seitenansicht": the printer set-up window ("Ok"), then the focused Y/t diagram in the preview,
// printed there.
void previewsTheDiagram(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    Opened setup;
    printFromThePreview(
        [&] {
            setup = openModal(action, QStringLiteral("preview_diagram_setup"), [](QWidget* modal) {
                clickButton(modal, "OKBtn");
            });
        },
        QStringLiteral("print_diagram_preview"),
        {currentFileName(), QStringLiteral("Y/t-Diagramm"), QStringLiteral("°C"), QStringLiteral("Kühlraum")},
        row.command);
    EXPECT_EQ(setup.name, "frmDefprn");
}

// "Multi-Plot": its window ("Start", the printout without preview) prints the focused diagram's
// pages over its samples.
void printsTheMultiPlot(const Row& row) {
    if (!linesHoldSamples())
        measureSomeSamples();
    printToPdf();
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    const qsizetype before = printedFiles().size();
    dialogs_test::BoxAnswerer errors("OK");
    const Opened dialog = openModal(action, QStringLiteral("multi_plot"), [](QWidget* modal) {
        if (auto* preview = modal->findChild<QAbstractButton*>(QStringLiteral("cbVorschau")))
            preview->setChecked(false);
        if (auto* legend = modal->findChild<QAbstractButton*>(QStringLiteral("cbLegende")))
            legend->setChecked(true);
        clickButton(modal, "OKBtn");
    });
    EXPECT_EQ(dialog.name, "frmAutoAuswertung");
    const QString text = nextPrintout(before, QStringLiteral("print_multi_plot"));
    EXPECT_EQ(errors.count(), 0) << errors.lastText().toStdString();
    ASSERT_FALSE(text.isEmpty()) << "no printout";
    expectTexts(text, {currentFileName(), QStringLiteral("Y/t-Diagramm"), QStringLiteral("°C"),
                       QStringLiteral("Kühlraum")},
                row.command);
}

// The hot key "Ereignislisten drucken" (as the hot-key registry hands on a pressed key): the event
// lists in the preview, printed there. The rows before logged on and started measurements.
void printsTheEventLists(const Row& row) {
    printFromThePreview([] { mainWindow()->HotKeyPressed(mainwindow::hot_key::kPrintEventLists); },
                        QStringLiteral("print_event_lists"),
                        // The title, the user who printed, the file, the demo's limit violations and
                        // the user actions with their headings.
                        {QStringLiteral("Ereignisprotokoll"),
                         QStringLiteral("Gedruckt von: ") + QString::fromLatin1(kMasterName), currentFileName(),
                         QStringLiteral("Grenzwertverletzungen"), QStringLiteral("GW.Max"),
                         QStringLiteral("Anwender-Aktionen"), QStringLiteral("Aktion")},
                        row.command);
}

// Views panel, Auswertungen > Tages-, Monats- or Jahresbericht (double click): all channels ("Ok"),
// the period the form offers, today's ("Ausführen"), then the report window; its "Tabelle drucken"
// prints the table from the preview.
// `slotLabel` matches the label of a data row (an hour, a day, a month): one of them shows a value.
std::function<void(const Row&)> printsTheTimeReport(int kind, const char* title, const char* name,
                                                    const char* slotLabel) {
    return [kind, title, name, slotLabel](const Row& row) {
        mainwindow::ui::TViewsTree& tree = mainWindow()->viewsPanel().tree();
        entry(QStringLiteral("Neu"));  // the user's way to the panel; the nodes follow the menu state
        QStandardItem* reports = tree.root(mainwindow::ui::views_node::kReportsRoot);
        ASSERT_TRUE(reports && reports->rowCount() > kind);
        QStandardItem* node = reports->child(kind);
        ASSERT_TRUE(node->isEnabled()) << row.command << ": the report is disabled";
        const QString shot = QString::fromLatin1(name);
        ModalAnswer channels("frmKanSelectBericht", [shot](QWidget* window) {
            // The list's "select all" and "check the selected" buttons.
            auto* lines = window->findChild<measuring::lineselect::TVNLineSelectList*>(
                QStringLiteral("VNLineSelectList1"));
            EXPECT_NE(lines, nullptr);
            if (lines) {
                lines->SelectAll();
                lines->CheckAllSelected();
            }
            screenshot(window, shot + QStringLiteral("_channels"));
            clickButton(window, "OkBtn");
        });
        ModalAnswer time("TimeReportsForm", [shot](QWidget* window) {
            screenshot(window, shot + QStringLiteral("_time"));
            clickButton(window, "btnRun");
        });
        emit tree.doubleClicked(node->index());
        QWidget* report = nullptr;
        ASSERT_TRUE(waitFor([&] { return (report = visibleWindow(QStringLiteral("FrmBerichte"))) != nullptr; }))
            << "no report window";
        auto* print = report->findChild<QAbstractButton*>(QStringLiteral("btnDrucken"));
        ASSERT_NE(print, nullptr);
        screenshot(report->window(), shot);
        // The caption, the file, a channel with its unit, the footer's statistics, today.
        const QString text =
            printFromThePreview([print] { print->click(); }, QStringLiteral("print_") + shot,
                                {QString::fromUtf8(title), QStringLiteral("Datendatei: ") + currentFileName(),
                                 QStringLiteral("Kühlraum"), QStringLiteral("°C"), QStringLiteral("Minimum"),
                                 todayHeading()},
                                row.command);
        // A data row (its number, its label) of the period measured in holds a mean.
        const QRegularExpression measuredRow(
            QStringLiteral("^\\s*\\d+\\s+%1[ \\t]+-?\\d+[.,]\\d+(?=\\s|$)").arg(QString::fromLatin1(slotLabel)),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(text.contains(measuredRow)) << "no row with a value:\n" << text.toStdString();
        report->close();
        EXPECT_TRUE(waitFor([] { return visibleWindow(QStringLiteral("FrmBerichte")) == nullptr; }));
    };
}

// Tool bar menu "MKT Stabilitätsreport": the wizard, then the report runs in a copy of the program
// ("/MKT"; its progress window here while it runs). The copy shows the report in its preview, where
// its user prints it (program_main.cpp).
void printsTheMktReport(const Row& row) {
    printToPdf();
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    const qsizetype before = printedFiles().size();
    dialogs_test::BoxAnswerer errors("OK");
    ModalAnswer wizard("frmMKT", [](QWidget* w) { fillTheMktWizard(w, QStringLiteral("Abnahme")); });
    action->trigger();
    EXPECT_TRUE(waitFor([&] { return wizard.count() > 0; })) << "no MKT wizard";
    const QString text = nextPrintout(before, QStringLiteral("print_mkt_report"));
    EXPECT_EQ(errors.count(), 0) << errors.lastText().toStdString();
    ASSERT_FALSE(text.isEmpty()) << "no printout of the MKT copy";
    // The head with the user who asked, a channel, today as the period asked for and as the one the
    // samples cover, and its MKT.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString period = QRegularExpression::escape(today + QStringLiteral(" -> ") + today);
    for (const QString& expected :
         {QStringLiteral("MKT Stabilitätsreport"),
          QStringLiteral("Ausgedruckt von:\\s+") + QLatin1String(kMasterName), QStringLiteral("Kanal:.*Kühlraum"),
          QStringLiteral("Auswertezeitraum:\\s+") + period, QStringLiteral("Tatsächlicher Zeitraum:\\s+") + period,
          QStringLiteral("MKT-Wert:\\s+-?\\d+[.,]\\d+ °C")})
        EXPECT_TRUE(text.contains(QRegularExpression(expected))) << expected.toStdString() << "\n"
                                                                  << text.left(3000).toStdString();
    // The copy has ended: its progress window is gone.
    EXPECT_TRUE(waitFor([] { return visibleWindow(QStringLiteral("frmMKTProcess")) == nullptr; }));
}

// The views panel lists every diagram; unchecking a node hides its diagram, checking shows it again.
void viewsListTheDiagrams(const Row&) {
    diagrams::ui::TMultiDia& multi = diagramsOfMain();
    mainwindow::ui::TViewsTree& tree = mainWindow()->viewsPanel().tree();
    QStandardItem* diagrams = tree.root(mainwindow::ui::views_node::kDiagramsRoot);
    ASSERT_NE(diagrams, nullptr);
    ASSERT_GT(multi.GetAnzahlDias(), 0);
    ASSERT_EQ(diagrams->rowCount(), multi.GetAnzahlDias());
    for (int i = 0; i < diagrams->rowCount(); ++i)
        EXPECT_EQ(mainwindow::ui::TViewsTree::objectOf(*diagrams->child(i)), multi.GetDia(std::int16_t(i)));
    screenshot(&mainWindow()->viewsPanel(), QStringLiteral("views_panel"));
    QStandardItem* first = diagrams->child(0);
    auto* diagram = static_cast<QWidget*>(multi.GetDia(0));
    ASSERT_TRUE(diagram->isVisible());
    first->setCheckState(Qt::Unchecked);  // as the user's click into the check box
    EXPECT_TRUE(waitFor([&] { return !diagram->isVisible(); })) << "unchecked, the diagram still shows";
    first->setCheckState(Qt::Checked);
    EXPECT_TRUE(waitFor([&] { return diagram->isVisible(); })) << "checked, the diagram does not show";
}

QString layoutFile() {
    return rig().folder() + QStringLiteral("/Abnahme.lof");
}

// The file dialog the button opens takes the layout file.
void chooseLayout(const QString& shot) {
    const Opened opened = openModal(nullptr, shot, [](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialogs_test::typeFileName(*dialog, layoutFile());
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(opened.className, "QFileDialog");
}

int layoutDiagrams = 0;

// "Aktuelle Ansicht speichern..." in the views panel: the layout file is written.
void savesTheLayout(const Row&) {
    QToolButton* save = mainWindow()->viewsPanel().saveButton();
    entry(QStringLiteral("Neu"));  // the user's way to the panel
    ASSERT_TRUE(save->isEnabled());
    QFile::remove(layoutFile());
    layoutDiagrams = diagramsOfMain().GetAnzahlDias();
    QTimer::singleShot(0, save, [save] { save->click(); });
    chooseLayout(QStringLiteral("layout_save"));
    EXPECT_TRUE(waitFor([] { return QFileInfo(layoutFile()).size() > 0; })) << "no layout file";
}

// "Gespeicherte Ansichten laden...": the diagrams are those of the layout again.
void loadsTheLayout(const Row&) {
    QToolButton* open = mainWindow()->viewsPanel().openButton();
    entry(QStringLiteral("Neu"));
    ASSERT_TRUE(open->isEnabled());
    ASSERT_NE(diagramsOfMain().GetAnzahlDias(), layoutDiagrams) << "the rows before add diagrams";
    dialogs_test::BoxAnswerer errors("OK");
    QTimer::singleShot(0, open, [open] { open->click(); });
    chooseLayout(QStringLiteral("layout_load"));
    EXPECT_TRUE(waitFor([] { return diagramsOfMain().GetAnzahlDias() == layoutDiagrams; }))
        << diagramsOfMain().GetAnzahlDias() << " diagrams, the layout holds " << layoutDiagrams;
    EXPECT_EQ(errors.count(), 0) << errors.lastText().toStdString();
    EXPECT_EQ(mainWindow()->viewsPanel().tree().root(mainwindow::ui::views_node::kDiagramsRoot)->rowCount(),
              layoutDiagrams);
    screenshot(mainWindow(), QStringLiteral("layout_loaded"));
}

// The set-up of a new diagram: the first line of the demo is assigned ("Meßkanalzuordnung": the line
// selected, ">"), then "OK".
void answerDiagramSetup(QDialog& setup) {
    auto* lines = setup.findChild<foundation::controls::TODListView*>(QStringLiteral("All_Lines"));
    auto* add = setup.findChild<QAbstractButton*>(QStringLiteral("AddBtn"));
    if (lines && add) {
        lines->SetItemIndex(0);
        add->click();
    }
    if (auto* ok = setup.findChild<QAbstractButton*>(QStringLiteral("OKBtn")))
        ok->click();
    else
        setup.accept();
}

// A new-diagram command of the tool bar menu: one more diagram, shown, of the named kind.
std::function<void(const Row&)> addsDiagram(const char* className) {
    return [className](const Row& row) {
        QAction* action = enabledEntry(row);
        if (!action)
            return;
        diagrams::ui::TMultiDia& multi = diagramsOfMain();
        const int before = multi.GetAnzahlDias();
        // The window the new diagram asks its set-up with is answered "Ok" (it runs inside the command).
        int asked = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            screenshot(modal, QStringLiteral("new_diagram_") + QString::fromLatin1(row.entry) +
                                  QStringLiteral("_setup"));
            ++asked;
            answerDiagramSetup(*modal);
        });
        answer.start(10);
        action->trigger();
        ASSERT_TRUE(waitFor([&] { return multi.GetAnzahlDias() == before + 1; })) << "no new diagram";
        answer.stop();
        auto* diagram = static_cast<QWidget*>(multi.GetDia(std::int16_t(before)));
        EXPECT_TRUE(waitFor([&] { return diagram->isVisible(); }));
        EXPECT_STREQ(diagram->metaObject()->className(), className) << "asked " << asked << " times";
        screenshot(diagram, QStringLiteral("new_diagram_") + QString::fromLatin1(row.entry));
    };
}

}  // namespace

// The MKT wizard as a user fills it: a new definition ("Konfigurieren"), every temperature line
// checked, today as the period ("Zufügen >>"), incomplete intervals used (the samples start during
// the day), saved as name, "Ausführen".
void fillTheMktWizard(QWidget* window, const QString& name) {
    auto* wizard = qobject_cast<reports::mkt::ui::TfrmMKT*>(window);
    if (!wizard) {
        ADD_FAILURE() << "the MKT wizard is a " << window->metaObject()->className();
        window->close();
        return;
    }
    wizard->newChoice()->click();
    wizard->configureButton()->click();
    wizard->lineList()->SelectAll();
    wizard->lineList()->CheckAllSelected();
    wizard->nextButton()->click();
    clickButton(wizard, "SpeedButton1");
    EXPECT_EQ(wizard->periodTable()->rowCount(), 1) << "one period";
    wizard->nextButton()->click();
    if (auto* incomplete = wizard->findChild<QCheckBox*>(QStringLiteral("cbIncomplete")))
        incomplete->setChecked(true);
    wizard->nextButton()->click();
    wizard->nameField()->setText(name);
    clickButton(wizard, "Button5");
    screenshot(wizard, QStringLiteral("mkt_wizard_summary"));
    EXPECT_TRUE(wizard->executeButton()->isVisible() && wizard->executeButton()->isEnabled());
    wizard->executeButton()->click();
}

std::vector<Row> printAndViewRows() {
    return {
        {"tool bar menu Ausgabe > Diagramm drucken (tag 60), printing to PDF", "SpeedBarDiagrammDrucken",
         "a Y/t diagram focused", printsTheDiagram},
        {"tool bar menu Ausgabe > Seitenansicht (tag 61): printer set-up, preview, Drucken",
         "SpeedBarSeitenansicht", "a Y/t diagram focused", previewsTheDiagram},
        {"tool bar menu Ausgabe > Meßaufbau drucken (tag 62): preview, Drucken", "SpeedBarMessaufbaudrucken",
         "a configured document", printsTheSetup},
        {"Einstellungen > Messaufbau..., Bearbeiten, Ixon-Protokoll: title, preview, Drucken", "MeAufbau1",
         "the demo's system table, not measuring", printsTheDeviceDocumentation},
        {"tool bar menu Diagramme > Globale Messwertliste (tag 79): Drucken, preview, Drucken",
         "SpeedBarGlobalValueList", "samples (measured here when the lines hold fewer than three)",
         printsTheValueList},
        {"tool bar menu Ausgabe > Multi-Plot (tag 51): Start, printing to PDF", "SpeedBarAutoAuswertung",
         "a Y/t diagram with samples, not measuring", printsTheMultiPlot},
        {"hot key Ereignislisten drucken: preview, Drucken", "HotKeys",
         "events stored (logon, measurements, the demo's limit violations)",
         printsTheEventLists},
        {"views panel: Auswertungen > Tagesbericht (double click), Tabelle drucken", "ViewsTree",
         "samples, not measuring", printsTheTimeReport(0, "Tagesbericht vom", "day_report", "\\d\\d:00")},
        {"views panel: Auswertungen > Monatsbericht (double click), Tabelle drucken", "ViewsTree",
         "samples, not measuring", printsTheTimeReport(1, "Monatsbericht", "month_report", "\\d\\d\\.\\d\\d\\.\\d{4}")},
        {"views panel: Auswertungen > Jahresbericht (double click), Tabelle drucken", "ViewsTree",
         "samples, not measuring", printsTheTimeReport(2, "Jahresbericht", "year_report", "\\d\\d/\\d{4}")},
        {"tool bar menu Auswerten > MKT Stabilitätsreport (tag 198): the wizard, Ausführen; the MKT copy's "
         "preview, Drucken",
         "SpeedBarMKT", "samples of today saved, logged on", printsTheMktReport},
        {"views panel: the tree of the diagrams, unchecking hides one", "Panel2", "diagrams", viewsListTheDiagrams},
        {"views panel: Aktuelle Ansicht speichern... (layout saved as)", "SpeedButton2", "lines, not measuring",
         savesTheLayout},
        {"tool bar menu Diagramme > Neue Digital-Anzeige (tag 6)", "SpeedBarNeueDigitalAnzeige", "lines",
         addsDiagram("diagrams::ui::TCustomDigiGraph")},
        {"tool bar menu Diagramme > Neues Balken-Diagramm (tag 5)", "SpeedBarNeuesBalkenDiagramm", "lines",
         addsDiagram("diagrams::ui::TCustomBarGraph")},
        {"tool bar menu Diagramme > Neues Textanzeigen-Diagramm (tag 12)", "SpeedBarNeuesSimpleDigi", "lines",
         addsDiagram("diagrams::ui::TCustomFLexLEDGraph")},
        {"tool bar menu Diagramme > Neues Windrosen-Diagramm (tag 13)", "SpeedBarNeuesrosenDia", "lines",
         addsDiagram("diagrams::ui::TCustomWindrosenGraph")},
        {"views panel: Gespeicherte Ansichten laden... (layout loaded)", "SpeedButton3",
         "a saved layout, other diagrams now", loadsTheLayout},
    };
}

}  // namespace acceptance
