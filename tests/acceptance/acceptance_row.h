#pragma once
// A row of the acceptance table: the command as the user finds it (menu path, tool bar item), the
// menu entry or tool bar item's object name, the state it needs (which the rows before it bring
// about) and the check of what the user gets.

#include <QString>

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace acceptance {

struct Row {
    const char* command;  // as the user finds it
    const char* entry;    // the menu entry or tool bar item's name
    const char* needs;
    std::function<void(const Row&)> run;  // gives the command and checks what the user gets
};

// The row's menu entry or tool bar item, checked to be there and enabled; null otherwise.
QAction* enabledEntry(const Row& row);

// Printouts to PDF, the display diagrams, the views panel and layouts (print_rows_test.cpp). They
// need the demo's document with its diagrams, so they run before "Datei > Neu".
std::vector<Row> printAndViewRows();
// The MKT wizard as a user fills it for one day's report saved as name, then "Ausführen"
// (print_rows_test.cpp).
void fillTheMktWizard(QWidget* window, const QString& name);
// A report run in a copy of the program that leaves the user's definitions and settings alone
// (report_copy_rows_test.cpp); it needs today's samples saved, as the MKT printout does, and runs
// right after printAndViewRows.
std::vector<Row> reportCopyRows();

// The web server and its pages in a browser (web_rows_test.cpp); they need the demo's diagrams and run after the tool bar's rows.
std::vector<Row> webRows();

// The diagram tool bar by its tags, the diagrams' pop-up menu, the mouse on a Y/t diagram, the views
// panel's double clicks, the picture-screen page with its items' pop-up menu and the hot-key
// procedures (toolbar_rows_test.cpp). They need the demo's diagram with samples, so they run after
// printAndViewRows and before "Datei > Neu".
std::vector<Row> toolbarRows();

// Printing on a system without a printer (the PDF file printer, printer_alarm_rows_test.cpp). It
// needs the demo's Y/t diagram focused as it opens, so it runs before printAndViewRows.
std::vector<Row> noPrinterRows();
// The demo's alarm windows while measuring (printer_alarm_rows_test.cpp). Measuring moves the
// diagrams' time axes, so they run after the printouts, the tool bar's and the web server's rows.
std::vector<Row> alarmWindowRows();
// Programming a logger from the system-table editor, without and with a measurement, and with the
// port missing (device_programming_rows_test.cpp). They need the demo's logger and run after the web
// server's rows.
std::vector<Row> deviceProgrammingRows();
// Display diagrams made while measuring, display sizes through "Speichern unter" and "Öffnen", the
// locked program and the logon window, the windows the demo's settings switch on
// (live_rows_test.cpp). They run after the web server's rows and before "Datei > Neu".
std::vector<Row> liveRows();
// A free export definition made and used, a second measurement of the day keeping the export rows, the
// device documentation from the system tables, "Beenden" over an alarm window (export_rows_test.cpp).
// They run after the web rows and before "Datei > Neu".
std::vector<Row> exportRows();
// The demo's data after the device programming: the CAN display's page from the system-table editor,
// the memory read-out of the demo's loggers with its text export, and a read by hand that finds
// nothing new (demo_data_rows_test.cpp). They run before the
// export rows, whose scheduled read-out would read the memories first.
std::vector<Row> demoDataRows();
// A variable entered in the variables editor and a formula line over it measured
// (editors_rows_test.cpp). They need the demo's logger measuring as the demo sets it up, so they run
// after the alarm rows and before the live rows.
std::vector<Row> editorRows();
// "Alarmierung" of the system tables' list (system_tables_rows_test.cpp). It needs the demo's lines and
// runs before "Datei > Neu".
std::vector<Row> systemTableRows();
// Dialogs cancelled after changes they write at once (cancel_rows_test.cpp). They run after the export
// rows and before "Datei > Neu".
std::vector<Row> cancelRows();
// "Speichern unter" while measuring into day files with open alarms (save_as_rows_test.cpp); after the
// export rows.
std::vector<Row> saveAsRows();

// "Datei > Beenden" refused over alarms of lines without alarm windows (quit_alarm_rows_test.cpp): the
// first needs the demo's lines and runs right before "Datei > Neu", the second right after it.
std::vector<Row> windowlessAlarmRows();

}  // namespace acceptance
