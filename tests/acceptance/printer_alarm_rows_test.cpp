// Rows of what a user meets on a machine without a printer and while the demo alarms: the printer
// set-up offers the PDF file printer when the system has no printer, and the focused diagram printed
// there is a PDF whose text pdftotext reads; measuring the demo opens one alarm window per alarm of
// the demo (the limit of "Kühlraum", the pre-limit of "Lager"), over the diagrams and below the menu
// and the tool bar. Screenshots and PDFs go to <build>/acceptance.

#include "acceptance_row.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "events/alarms/ui/alert_message.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "mainwindow/ui/main_window.h"
#include "printouts.h"
#include "program_rig.h"
#include "reports/print/printer_settings.h"
#include "reports/print/ui/printer_setup.h"
#include "support/test_paths_qt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace acceptance {
namespace {

namespace print = reports::print;

// "Datei > Drucker einrichten..." on a system without any printer (and without the rows' PDF
// folder): the list offers the PDF file printer, which is the program's printer; the user names its
// file. The focused diagram printed then ("Ausgabe > Diagramm drucken", its set-up window "Ok") is
// that file, a PDF with the diagram's texts, and a message tells where it went.
void printsIntoAPdfFileWithoutAPrinter(const Row& row) {
    foundation::settings::WriteIniString(QStringLiteral("PRINTER"), QStringLiteral("PdfFolder"), QString());
    print::setInstalledPrintersForTesting([] { return print::InstalledPrinters{}; });
    const auto restore = qScopeGuard([] {
        print::setInstalledPrintersForTesting(nullptr);
        printToPdf();
    });
    QAction* setup = entry(QStringLiteral("Druckereinrichten"));
    ASSERT_TRUE(setup && setup->isEnabled());
    const QString file = rig().folder() + QStringLiteral("/Ausdrucke/Diagramm.pdf");
    QStringList listed;
    QString current;
    bool fileEditable = false;
    const Opened opened = openModal(setup, QStringLiteral("printer_setup_without_printer"), [&](QWidget* modal) {
        if (auto* list = modal->findChild<QListWidget*>(QStringLiteral("lbPrinters")))
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("lblPrinter")))
            current = label->text();
        if (auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("edPdfFile"))) {
            fileEditable = edit->isEnabled();
            edit->setText(file);
        }
        if (auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("OKBtn")))
            ok->click();
        else
            modal->close();
    });
    EXPECT_EQ(opened.name, "frmDefprn");
    EXPECT_EQ(listed, QStringList{print::kPdfFilePrinter});
    EXPECT_EQ(current, print::kPdfFilePrinter);
    EXPECT_TRUE(fileEditable) << "the PDF file printer's file cannot be given";

    QAction* action = enabledEntry(row);
    if (!action)
        return;
    dialogs_test::BoxAnswerer messages("OK");
    const Opened printSetup = openModal(action, QStringLiteral("print_pdf_file_setup"), [](QWidget* modal) {
        if (auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("OKBtn")))
            ok->click();
        else
            modal->close();
    });
    EXPECT_EQ(printSetup.name, "frmDefprn");
    QString text;
    EXPECT_TRUE(waitFor([&] { return !(text = pdfText(file)).isEmpty(); })) << "no PDF " << file.toStdString();
    // One message, no error: it names the file and its folder.
    EXPECT_EQ(messages.count(), 1) << messages.lastText().toStdString();
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("Diagramm.pdf")) &&
                messages.lastText().contains(rig().folder() + QStringLiteral("/Ausdrucke")))
        << messages.lastText().toStdString();
    keepPrintout(file, QStringLiteral("print_without_printer"));
    expectTexts(text, {QStringLiteral("Y/t-Diagramm"), QStringLiteral("°C"), QStringLiteral("Kühlraum")},
                "the diagram printed without a printer");
}

std::size_t measurementQueries() {
    return ixonsim::framesOf(rig().simulatorLog(), true, QStringLiteral("?N")).size();
}

QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The main window with the alarm windows over it, as the user sees them.
void screenshotWithAlarmWindows(const std::vector<events::alarms::TfrmAlertMessage*>& windows) {
    mainwindow::ui::TfrmMain* main = mainWindow();
    QPixmap picture = main->grab();
    QPainter painter(&picture);
    for (events::alarms::TfrmAlertMessage* w : windows)
        painter.drawPixmap(main->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    painter.end();
    QDir().mkpath(testpaths::qBinary("/acceptance"));
    picture.save(testpaths::qBinary("/acceptance/demo_alarm_windows.png"));
}

// Measuring the demo: its first channel crosses its limit and the eight-channel logger's channel its
// pre-limit within the first cycles. Some cycles later each alarm has one window (the channels'
// minimum and maximum lines raise none), and no alarm window covers the menu or the tool bar.
void showsOneWindowPerAlarm(const Row& row) {
    QAbstractButton* start = mainWindow()->speedBar()->getSpeed(diagrams::toolbar::kTagStart);
    ASSERT_NE(start, nullptr);
    entry(QString::fromLatin1(row.entry));  // the way to the button
    ASSERT_TRUE(start->isEnabled() && start->isVisible());
    // Whatever the start asks is answered "Ja" and named in the result.
    QStringList asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        QString text = modal->objectName();
        for (const QLabel* label : modal->findChildren<QLabel*>())
            text += QLatin1Char(' ') + label->text();
        asked << text;
        screenshot(modal, QStringLiteral("alarm_row_start_question"));
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            if (button->objectName() == QLatin1String("YES") || button->text().remove(QLatin1Char('&')) == QLatin1String("Ja")) {
                button->click();
                return;
            }
        modal->close();
    });
    answer.start(50);
    start->click();
    ASSERT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }))
        << "asked: " << asked.join(QStringLiteral(" / ")).toStdString();
    answer.stop();
    const auto stop = qScopeGuard([] {
        QAction* stopping = entry(QStringLiteral("Messungbeenden2"));
        if (!stopping || !stopping->isEnabled())
            return;
        dialogs_test::BoxAnswerer yes("YES");
        stopping->trigger();
        EXPECT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
    });
    const auto alarmAndPreAlarm = [] {
        bool alarm = false, preAlarm = false;
        for (events::alarms::TfrmAlertMessage* w : shownAlarmWindows())
            (w->BinIchVoralarm() ? preAlarm : alarm) = true;
        return alarm && preAlarm;
    };
    ASSERT_TRUE(waitFor(alarmAndPreAlarm)) << shownAlarmWindows().size() << " alarm windows";
    // Five more cycles of both loggers: windows of further lines would have opened by now.
    const std::size_t queries = measurementQueries();
    EXPECT_TRUE(waitFor([&] { return measurementQueries() >= queries + 10; }));
    const std::vector<events::alarms::TfrmAlertMessage*> windows = shownAlarmWindows();
    screenshotWithAlarmWindows(windows);
    EXPECT_EQ(windows.size(), 2u) << "one window for the limit, one for the pre-limit";
    const QRect menu = globalRect(mainWindow()->menuBar());
    const QRect toolBar = globalRect(mainWindow()->speedBar());
    for (events::alarms::TfrmAlertMessage* w : windows) {
        EXPECT_FALSE(w->frameGeometry().intersects(menu)) << "an alarm window covers the menu";
        EXPECT_FALSE(w->frameGeometry().intersects(toolBar)) << "an alarm window covers the tool bar";
    }
}

}  // namespace

std::vector<Row> noPrinterRows() {
    return {
        {"Datei > Drucker einrichten... without any printer: the PDF file printer and its file; tool bar "
         "menu Ausgabe > Diagramm drucken (tag 60) into that file",
         "SpeedBarDiagrammDrucken", "a Y/t diagram focused; no printer installed", printsIntoAPdfFileWithoutAPrinter},
    };
}

std::vector<Row> alarmWindowRows() {
    return {
        {"tool bar: Start (tag 20): the demo's alarm and pre-alarm, one window each, below the menu and tool bar",
         "Messungstarten", "channels switched on; the demo's limits", showsOneWindowPerAlarm},
    };
}

}  // namespace acceptance
