// Rows of the diagram tool bar (each button or tool bar menu item a user can press, by its tag), the
// diagrams' pop-up menu, the mouse on a Y/t diagram, the views panel's double clicks, the
// picture-screen page with its display items' pop-up menu, and the hot-key procedures. What the user
// gets: the window that opens (screenshot into <build>/acceptance), the file written, the diagram
// state changed.

#include "acceptance_row.h"
#include "diagrams/kinds.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "toolbar/toolbar_rig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace acceptance {
namespace toolbar_rows {

// Builds the ordered table of acceptance cases for the diagram tool bar, the pop-up menus, the
// mouse, the picture-screen page and the hot keys. Each entry joins a readable description, a
// command or component name, the state it needs and a callable that takes the row and does the
// pressing and checking. Plain functions stand in the table directly, while factories such as
// stepsViews or axisDoubleClick return a lambda that holds their parameters and looks up the
// diagram only when it runs. The rows share the state of one running program, so many rely on what
// earlier rows left behind, and moving one can break those after it.
std::vector<Row> rows() {
    using diagrams::kind::kSingleChannel;
    using diagrams::kind::kXy;
    using diagrams::kind::kYt;
    // The order carries state from row to row. Take n kept time windows before the drag: dragZooms
    // makes n+1, "Autoskalierung X-Achse" n+2, "Letzte Ansicht X-Achse" n+1 again, and the two
    // pop-up rows go up and down once more. The view from before the drag is then on top, which is
    // why recallsTheTimeWindow can expect a window wider on both sides. A row put in between that
    // keeps or takes a view must undo it. Likewise autozoom goes on, is used and goes off, and the
    // diagrams are hidden before the list entry and "Alle Diagramme anzeigen" bring them back.
    return {
        // New diagrams, then the arrangement of several.
        {"tool bar: Neues Y/t-Diagramm (tag 3)", "TagAddYTDia", "logged on, lines", addsDiagram(kYt)},
        {"tool bar: Neues Einzelkanal Y/t-Diagramm (tag 14)", "TagAddSingleLineYTDia", "lines",
         addsDiagram(kSingleChannel)},
        {"tool bar: Neues X/Y-Diagramm (tag 4)", "TagAddXYDia", "lines", addsDiagram(kXy)},
        {"tool bar: Nächstes Diagramm fokusieren (tag 10)", "TagNextDia", "two diagrams or more",
         changes<std::int16_t>([] { return multi().GetFocused(); },
                               [](const std::int16_t& before, const std::int16_t& after) {
                                   // Only a difference is asked for, not which diagram comes next,
                                   // so the row does not depend on how many diagrams the rows
                                   // above have added or on their order. It does need at least
                                   // two, since with a single one there is no other diagram for
                                   // the focus to move to and the values would be equal. The
                                   // autozoom rows further down use the same helper but ignore the
                                   // value before and check a fixed state, on or off.
                                   EXPECT_NE(after, before) << "the focus stays";
                               })},
        {"tool bar: Diagramme anordnen (tag 8)", "TAGFTile", "two diagrams or more", tiles},
        {"tool bar: Diagramme überlappen (tag 9)", "TagCascade", "two diagrams or more", cascades},
        {"views panel: double click on a diagram's node", "ViewsTree", "diagrams", focusesTheDiagram},
        {"tool bar: Dia-Zoom auf Maximalgröße (tag 2), twice", "TagMakeLarge", "a diagram focused", enlarges},
        {"tool bar menu Diagramme > Diagrammliste... > Alle Diagramme verstecken (tag 165)",
         "SpeedBarAllDiasHide", "diagrams", showsAll(false)},
        {"tool bar menu Diagramme > Diagrammliste... > the first diagram's entry", "Diagrammlist",
         "the diagrams hidden", diagramListItem},
        {"tool bar menu Diagramme > Diagrammliste... > Alle Diagramme anzeigen (tag 164)", "SpeedBarAllDiasShow",
         "diagrams, some hidden", showsAll(true)},
        // The demo's Y/t diagram focused, its lines holding samples (the rows before measured).
        {"tool bar: Diagrammparameter (tag 43)", "TagConfDia", "a diagram focused", opens("frmApply")},
        {"tool bar menu Diagramme > Meßkanalzuordnung... (tag 48)", "SpeedBarDiaLinienzuordnung",
         "a diagram focused", opens("frmApply")},
        {"tool bar menu Diagramme > Achsenzuordnung... (tag 49)", "SpeedBarDiaAchsenzuordnung",
         "a line diagram with lines focused", opens("frmApply")},
        {"tool bar: Linienparameter (tag 41)", "TagConfLines", "lines", opens("frmLineParas")},
        {"tool bar: Dia-Übergreifend (tag 42), twice", "TagForAll", "",
         toggles([] { return multi().AllDiagrams; })},
        {"tool bar: Gitter setzen (tag 44), twice", "TagGitter", "a line diagram focused",
         toggles([] { return focusedYt() && focusedYt()->Grid(); })},
        {"mouse: a rectangle dragged in the plot zooms into it", "TDiag", "a Y/t diagram with samples", dragZooms},
        {"tool bar: Autoskalierung X-Achse (tag 45)", "TagAutoX", "a zoomed line diagram with samples",
         stepsViews(false, true, +1)},
        {"tool bar: Letzte Ansicht X-Achse (tag 152)", "TagLastXView", "a time window to go back to",
         stepsViews(false, true, -1)},
        {"tool bar: Autoskalierung Y-Achse (tag 46)", "TagAutoY", "a zoomed line diagram with samples",
         stepsViews(false, false, +1)},
        {"tool bar: Letzte Ansicht Y-Achse (tag 47)", "TagLastYView", "value axes to go back to",
         stepsViews(false, false, -1)},
        {"pop-up: Autoskalierung X-Achse", "MultiDiaAutoSkalierungXAchse", "a zoomed Y/t diagram",
         stepsViews(true, true, +1)},
        {"pop-up: Letzte Ansicht X-Achse", "MultiDiaLetzterXAusschnitt", "a time window to go back to",
         stepsViews(true, true, -1)},
        {"pop-up: Autoskalierung Y-Achse", "MultiDiaAutoSkalierungYAchse", "a zoomed Y/t diagram",
         stepsViews(true, false, +1)},
        {"pop-up: Letzte Ansicht Y-Achse", "MultiDiaLetzterYAusschnitt", "value axes to go back to",
         stepsViews(true, false, -1)},
        {"tool bar: Letzte Ansicht X-Achse (tag 152) back to before the mouse zoom", "TagLastXView",
         "the time window before the zoom kept", recallsTheTimeWindow},
        {"mouse: double click on the time axis", "TDiag", "a Y/t diagram", axisDoubleClick(true)},
        {"mouse: double click on the value axis", "TDiag", "a Y/t diagram with lines", axisDoubleClick(false)},
        {"mouse: double click on the diagram's header", "TDiag", "a diagram", headerDoubleClick},
        {"tool bar: Autozoom (tag 167), on", "TagSmartZoom", "a Y/t diagram with samples",
         changes<bool>([] { return demoYt().GetSmartZoom(); },
                       [](const bool&, const bool& after) { EXPECT_TRUE(after); })},
        {"mouse: double click into the plot with autozoom on", "TDiag", "autozoom on", smartZoomDoubleClick},
        {"tool bar: Autozoom (tag 167), off", "TagSmartZoom", "autozoom on",
         changes<bool>([] { return demoYt().GetSmartZoom(); },
                       [](const bool&, const bool& after) { EXPECT_FALSE(after); })},
        {"tool bar menu Diagramme > Tageswechsel (tag 52), twice", "SpeedBarTageswechsel",
         "a Y/t diagram with samples", dayChange},
        {"tool bar: Kopieren in Zwischenablage (tag 59)", "TagCopyToClip", "a diagram", copiesThePicture(false)},
        {"tool bar: Seitenansicht (tag 61)", "TagPreview", "a line diagram focused", opens("PreviewForm")},
        {"tool bar: Globale Ereignisliste (tag 170)", "TagGlobalErrorList", "samples", opens("frmMainList")},
        {"views panel: double click on a window's node (the value list, hidden)", "ViewsTree",
         "the value list open", bringsTheWindowForward},
        {"views panel: double click on the second report", "ViewsTree", "samples, not measuring", runsReport(1)},
        {"views panel: double click on the third report", "ViewsTree", "samples, not measuring", runsReport(2)},
        {"tool bar: Variablen eingeben/editieren (tag 68)", "TagEditVars", "lines, not measuring",
         opens("frmVarsSelect")},
        {"tool bar: Formeln eingeben/editieren (tag 70)", "TagEditFormula", "lines", opens("frmFormulaEntry")},
        {"tool bar: Mittelwertbildungen (tag 71)", "TagMittelWert", "samples, not measuring",
         opens("frmMittelPara")},
        {"tool bar: Summenbildung (tag 72)", "TagSummen", "samples, not measuring", opens("frmSummePara")},
        {"tool bar menu Auswerten > MKT Stabilitätsreport (tag 198)", "SpeedBarMKT", "samples", opens("frmMKT")},
        {"tool bar: Fensterliste (tag 187)", "TagFenster", "", opens("frmFensterliste")},
        {"tool bar menu Optionen > Integrierter Webserver... (tag 189)", "SpeedWebServer", "",
         opens("frmHttpServerConfig")},
        {"tool bar menu Optionen > Tastenkombinationen konfigurieren... (tag 196)", "SpeedbarTastenkominationen",
         "administrator; hot keys offered ([Variant] DunmoreVariant)", configuresHotKeys},
        // The diagrams' pop-up menu on the demo's Y/t diagram.
        {"pop-up: Diagrammparameter...", "MultiDiaDiagrammparameter", "a diagram", popupOpens("frmApply")},
        {"pop-up: Messkanalzuordnung...", "MultiDiaLinienzuordnung", "a diagram", popupOpens("frmApply")},
        {"pop-up: Achsenzuordnung...", "MultiDiaAchsenzuordnung", "a diagram with lines", popupOpens("frmApply")},
        {"pop-up: Messdatenliste...", "MultiDiaMesswertliste", "samples", popupOpens("frmMainList")},
        {"pop-up: Diagramm speichern unter...", "Einzeldiaspeichern", "samples", popupSavesTheDiagram},
        {"pop-up: Kopieren in Zwischenablage...", "MultiDiaCopyToClipBoard", "a diagram", copiesThePicture(true)},
        {"pop-up: Gitter, twice", "MultiDiaGitter", "a Y/t diagram", popupToggles([](TDiag& d) { return d.Grid(); })},
        {"pop-up: Übersichtsdia An/Aus, twice", "MultiDiaOverViewAn", "samples, not measuring",
         popupToggles([](TDiag& d) { return d.ShouldShowOverView; })},
        {"pop-up: Legende An/Aus, twice", "MultiDiaLegendeAn", "a diagram with lines",
         popupToggles([](TDiag& d) { return d.ShouldShowLegende; })},
        {"pop-up: Datencursor An/Aus, twice", "MultiDiaMarkerAn", "samples",
         popupToggles([](TDiag& d) { return d.dataCursorOn(); })},
        {"pop-up: Zwei Datencursor An/Aus, twice", "MultiDiaMarkerAn2", "samples, the data cursor on",
         popupToggles([](TDiag& d) { return d.twoCursors(); })},
        {"pop-up: Statistik-Diagramm, twice", "MultiDiaMeridiaAn", "samples", popupStatistics},
        // Tool bar start and stop.
        {"tool bar: Start, then Messung stoppen (tag 21)", "TagStopMessung", "channels switched on", stopButton},
        // The picture-screen page and its display items.
        {"tab Projekt-Visualisierung", "mDiaTabs", "", showsPage(1)},
        {"tool bar menu Visualisierung > Zeichnung hinzufügen... (tag 127)", "SpeedBarVisAddDraw", "the page shown",
         addsDrawing},
        {"tool bar menu Visualisierung > Anzeige hinzufügen... (tag 130)", "SpeedBarVisAddLed", "a drawing, lines",
         addsDisplayItem()},
        {"tool bar menu Visualisierung > Balken-Anzeige hinzufügen... (tag 133)", "SpeedBarVisAddBar",
         "a drawing, lines", addsDisplayItem()},
        {"tool bar menu Visualisierung > Text-Anzeige hinzufügen... (tag 132)", "SpeedBarVisAddText",
         "a drawing, lines", addsDisplayItem()},
        {"tool bar menu Visualisierung > Windrosen-Anzeige hinzufügen... (tag 134)", "SpeedBarVisAddRose",
         "a drawing, lines", addsDisplayItem()},
        {"display item pop-up: Messdatenliste...", "svMessdatenliste", "a display item", itemOpens("frmMainList")},
        {"display item pop-up: Position fixiert, twice", "svPositionFixiert", "a display item", itemFixesPosition()},
        {"display item pop-up: Messkanalzuordnung...", "svMesskanalzuordnung", "a display item",
         itemOpens("frmSquareApply")},
        {"display item pop-up: Ansicht schliessen", "svAnsichtSchliessen", "a display item", itemCloses()},
        // The status-square row and its pop-up menu.
        {"tool bar menu Visualisierung > Textbox hinzufügen... (tag 131): two lines, OK", "SpeedBarVisAddTextbox",
         "a drawing, lines", addsSquareRow},
        {"status-square row pop-up: Messdatenliste...", "svMessdatenliste", "a status-square row",
         itemOpens("frmMainList", squareRowItem)},
        {"status-square row pop-up: Position fixiert, twice", "svPositionFixiert", "a status-square row",
         itemFixesPosition(squareRowItem)},
        {"status-square row pop-up: Messkanalzuordnung..., a third line, OK", "svMesskanalzuordnung",
         "a status-square row, lines", squareRowTakesALine},
        {"status-square row pop-up: Messkanal-Kurzbezeichnung..., a sign, OK", "svKurzbezeichnung",
         "a status-square row", squareRowSigns},
        {"status-square row: double click on a square, then Anzeige schliessen", "TempAnzeigeSchliessen",
         "a status-square row with three lines", squarePopsUpADisplay},
        {"status-square row pop-up: Ansicht schliessen", "svAnsichtSchliessen", "a status-square row",
         itemCloses(squareRowItem)},
        {"tool bar menu Visualisierung > Aktuelle Zeichnung und Inhalte löschen... (tag 128), Ja",
         "SpeedBarVisDelDraw", "a drawing", deletesDrawing},
        {"tool bar menu Visualisierung > Projekt löschen... (tag 129)", "SpeedBarDelPrj", "the page shown",
         [](const Row& row) {
             // The press is looked up first and carried out later, which leaves room to set up the
             // answer to the question box in between. The entry is written out here instead of
             // using a helper like opens because its result is a question to be answered, not a
             // named window. The lambda captures nothing and takes all it needs from the row, so
             // it stays valid however long the table is kept.
             const std::function<void()> press = pressOf(row);
             // pressOf can hand back an empty function, and calling an empty std::function throws
             // std::bad_function_call. Leaving here also skips the count below, which would
             // otherwise complain about a missing question although nothing was pressed.
             // stepsViews and recallsTheTimeWindow guard their press in the same way.
             if (!press)
                 return;
             // The answerer has to exist before the press, because the question comes up while the
             // press is still running and no later statement could answer it. It must also be a
             // named object: it then lives to the end of the lambda, whereas a temporary would be
             // destroyed at the end of its own statement, before the press. The answer is "NO", so
             // the row tests that the program asks before it deletes the project and does not ask
             // for the deletion itself. The row before it, which removes a drawing, is the one
             // that goes through with "Ja".
             dialogs_test::BoxAnswerer no("NO");
             // The count is read straight after this call without any waiting, so the question
             // must have been shown and answered by the time the press returns. This differs from
             // stepsViews, which polls for up to 5000 ms for its result. If the question were ever
             // posted to appear later, the count would still be 0 here and the row would fail.
             press();
             // Exactly one question is expected. A count of 0 means the program did not ask, and 2
             // would mean that a further box followed the refusal; both fail the row, and both
             // print the same message, so look at the reported count to tell them apart. A
             // non-fatal check is enough because nothing after it depends on the result.
             EXPECT_EQ(no.count(), 1) << "no question";
         }},
        {"tab Standard", "mDiaTabs", "the picture-screen page shown", showsPage(0)},
        // The hot-key procedures.
        {"hot key: Ereignisprotokoll anzeigen (procedure 1)", "HotKey1", "", hotKeyShows(1, "frmEventliste")},
        {"hot key: Ereignislisten drucken (procedure 2)", "HotKey2", "", hotKeyShows(2, "PreviewForm")},
        {"hot key: aktiven Ereigniseintrag drucken (procedure 3): preview, Drucken", "HotKey3",
         "the event log open, a limit violation selected", printsTheSelectedEvent},
        {"hot key: alle Ereignisse drucken (procedure 4): preview, Drucken", "HotKey4", "events stored",
         printsAllEvents},
        {"hot key: Messwertliste anzeigen (procedure 5)", "HotKey5", "samples", hotKeyShows(5, "frmMainList")},
        {"hot key: Messwertliste drucken (procedure 6)", "HotKey6", "samples", hotKeyShows(6, "PreviewForm")},
        {"hot key: nicht quittierte Ereignisse (procedure 7)", "HotKey7", "", hotKeyShows(7, "frmEventsUnquit")},
    };
}

}  // namespace toolbar_rows

// The one function here that sits directly in the acceptance namespace, as webRows does for the
// web server's cases. The table and its helpers stay in the nested toolbar_rows namespace, so that
// their names cannot meet those of other acceptance files when these are compiled as one unit.
std::vector<Row> toolbarRows() {
    // Every call builds a fresh vector that belongs to the caller. The table itself remembers
    // nothing between calls; what the rows depend on lives in the running program, so the caller
    // has to keep the order of the entries.
    return toolbar_rows::rows();
}

}  // namespace acceptance
