/*
 * Holds the toolbar's commands as three constant tables of buttons, top-level submenus and menu
 * items, each handed out as a read-only span. The tag ties a button to the menu item of the same
 * command, as 41 does in both tables. standardBarLayout() turns the order of the button rows into
 * positions, and toolbarEnabling() walks the buttons and then the items to settle the enabled
 * states. The rules there name commands by number, so a tag changed here has to change there too.
 */
#include "diagrams/toolbar_commands.h"

#include <array>

namespace diagrams::toolbar {

namespace {

// These four names stand for the two bools that end each button row, oneImage and then groupStart.
// Both have the same type, so swapped names still compile: kGap, kTwo would mean a single image
// and no gap.
constexpr bool kOne = true;
// The common case; only the rows tagged 11, 187, 74 and 75 use kOne.
constexpr bool kTwo = false;
// Makes the step from the previous button 24 + 3 = 27 pixels instead of 24. In the first row it
// would have no effect, because that button stands at kFirstLeft in either case.
constexpr bool kGap = true;
constexpr bool kNext = false;

// Row order fixes the positions, since standardBarLayout() adds them up row by row. The first
// eight buttons start at 3, 27, 51 and so on to 171; tag 79 opens a group and starts at 171 + 24 +
// 3 = 198. With 40 rows and 16 gaps the last one starts at 3 + 39 * 24 + 16 * 3 = 987, and an
// inserted row shifts everything to its right. Tags are unique here: hideClosingUp() would hide
// every button sharing one. The array size is deduced, so each row must name its type.
constexpr std::array kButtons{
    ButtonSpec{3, "TagAddYTDia", "addytdia", "Neues Y/t-Diagramm", kTwo, kNext},
    ButtonSpec{14, "TagAddSingleLineYTDia", "addsingledia", "Neues Einzelkanal Y/t-Diagramm", kTwo, kNext},
    ButtonSpec{4, "TagAddXYDia", "addxydia", "Neues X/Y-Diagramm", kTwo, kNext},
    ButtonSpec{6, "TagAddDigiDia", "adddigi", "Neues Digitalanzeigen-Diagramm", kTwo, kNext},
    ButtonSpec{11, "TagAddPanelDia", "addpanel", "Neues Funktions-Panel", kOne, kNext},
    ButtonSpec{5, "TagAddBarDia", "addbardia", "Neues Balkenanzeigen-Diagramm", kTwo, kNext},
    ButtonSpec{12, "TagAddSimpledigi", "addtextdia", "Neues Textanzeigen-Diagramm", kTwo, kNext},
    ButtonSpec{13, "TagAddRosen", "addrosendia", "Neues Windrosen-Diagramm", kTwo, kNext},
    ButtonSpec{79, "TagGlobalValueList", "globalvalueList", "Globale Messwertliste", kTwo, kGap},
    ButtonSpec{170, "TagGlobalErrorList", "globalerrorList", "Globale Ereignisliste", kTwo, kNext},
    ButtonSpec{59, "TagCopyToClip", "copytoclip", "Kopieren in Zwischenablage", kTwo, kGap},
    ButtonSpec{2, "TagMakeLarge", "larger", "Dia-Zoom auf Maximalgröße", kTwo, kGap},
    ButtonSpec{8, "TAGFTile", "tile", "Diagramme anordnen", kTwo, kNext},
    ButtonSpec{9, "TagCascade", "cascade", "Diagramme überlappen", kTwo, kNext},
    ButtonSpec{10, "TagNextDia", "arright", "Nächstes Diagramm fokusieren", kTwo, kGap},
    ButtonSpec{20, "TagStartMessung", "messung", "Messung starten", kTwo, kGap},
    ButtonSpec{21, "TagStopMessung", "messungstop", "Messung stoppen", kTwo, kNext},
    ButtonSpec{43, "TagConfDia", "CnfDia", "Diagrammparameter", kTwo, kGap},
    ButtonSpec{41, "TagConfLines", "CnfLines", "Linienparameter", kTwo, kNext},
    ButtonSpec{159, "TagAlertDelay", "ALDELAY", "Verzögerung für Grenzwertprotokollierung", kTwo, kGap},
    ButtonSpec{42, "TagForAll", "Alle", "Dia-Übergreifend", kTwo, kGap},
    ButtonSpec{44, "TagGitter", "Gitter", "Gitter setzen", kTwo, kGap},
    ButtonSpec{167, "TagSmartZoom", "Smartzoom", "Autozoom", kTwo, kGap},
    ButtonSpec{45, "TagAutoX", "AutoX", "Autoskalierung X-Achse", kTwo, kGap},
    ButtonSpec{46, "TagAutoY", "AutoY", "Autoskalierung Y-Achse", kTwo, kNext},
    ButtonSpec{47, "TagLastYView", "lastviewy", "Letzte Ansicht Y-Achse", kTwo, kNext},
    ButtonSpec{152, "TagLastXView", "lastviewx", "Letzte Ansicht X-Achse", kTwo, kNext},
    ButtonSpec{60, "TagPrintIt", "PRINTER", "Diagramm drucken", kTwo, kGap},
    ButtonSpec{61, "TagPreview", "PREVIEW", "Seitenansicht", kTwo, kNext},
    ButtonSpec{51, "TagAutoAuswertung", "AUTOAUSWERT", "Multi-Plot", kTwo, kNext},
    ButtonSpec{68, "TagEditVars", "FUNKTVARS", "Variablen eingeben/editieren", kTwo, kGap},
    ButtonSpec{69, "TagEditRules", "FUNKTRULES", "Regeln eingeben/editieren", kTwo, kNext},
    ButtonSpec{70, "TagEditFormula", "FUNKT", "Formeln eingeben/editieren", kTwo, kNext},
    ButtonSpec{71, "TagMittelWert", "STATS", "Mittelwertbildungen", kTwo, kGap},
    ButtonSpec{72, "TagSummen", "SUMME", "Summenbildung", kTwo, kNext},
    ButtonSpec{73, "TagPDWert", "PD", "PPD-Wert", kTwo, kNext},
    ButtonSpec{186, "TagPumpe", "PUMPE", "Pumpensteuerung Partikelzähler", kTwo, kGap},
    ButtonSpec{187, "TagFenster", "FENSTER", "Fensterliste", kOne, kNext},
    ButtonSpec{74, "TagPasswort", "KEY", "Passworteingabe", kOne, kGap},
    ButtonSpec{75, "TagPasswortZu", "KEY1", "Verriegeln", kOne, kNext},
};

// DiagramList has no row because it hangs under the item tagged kTagDiagramList. The group indexes
// do not fall from row to row (80, 80, 81, 83, 84), and as the first two are equal, only the row
// order puts Diagramme before Visualisierung. In a Qt menu caption the & makes the next letter the
// mnemonic, here the g.
constexpr std::array kSubmenus{
    SubmenuSpec{Submenu::Diagramme, "SpeedBarDiagramme", "Dia&gramme", 80},
    SubmenuSpec{Submenu::Visualisierung, "SpeedbarVisual", "Visualisierung", 80},
    SubmenuSpec{Submenu::Ausgabe, "SpeedBarAusgabe", "Ausgabe", 81},
    SubmenuSpec{Submenu::Auswerten, "SpeedBarAuswerten", "Auswerten", 83},
    SubmenuSpec{Submenu::Optionen, "SpeedBarOptionen", "Optionen", 84},
};

using S = Submenu;

// Rows of one submenu need not be adjacent: the three DiagramList rows stand between Diagramme
// rows, so a reader must go by each row's menu field. A caption of just "-" makes a separator
// whatever its tag. toolbarEnabling() skips separators, so enabledOf() answers -1 for 166. Such a
// tag still serves for hiding: alwaysHiddenTags() lists separator 160 along with item 161, and
// staticTrimming() lists 194 with 193 and 195.
constexpr std::array kItems{
    MenuItemSpec{S::Diagramme, "SpeedBarLinienParameter", "Linienparameter", 41},
    MenuItemSpec{S::Diagramme, "XN1", "-", 0},
    MenuItemSpec{S::Diagramme, "SpeedBarAlertDelay", "Verzögerung für Grenzwertprotokollierung...", 159},
    MenuItemSpec{S::Diagramme, "XN26", "-", 166},
    MenuItemSpec{S::Diagramme, "SpeedBarNeuesYtDiagramm", "Neues Y/t-Diagramm", 3},
    MenuItemSpec{S::Diagramme, "SpeedBarNeuesSinglelineYtDiagramm", "Neues Einzelkanal Y/t-Diagramm", 14},
    MenuItemSpec{S::Diagramme, "SpeedBarNeuesXYDiagramm", "Neues X/Y-Diagramm", 4},
    MenuItemSpec{S::Diagramme, "SpeedBarNeueDigitalAnzeige", "Neue Digital-Anzeige", 6},
    MenuItemSpec{S::Diagramme, "SpeedBarNeuesFunktionspanel", "Neues Funktions-Panel", 11},
    MenuItemSpec{S::Diagramme, "SpeedBarNeuesBalkenDiagramm", "Neues Balken-Diagramm", 5},
    MenuItemSpec{S::Diagramme, "SpeedBarNeuesSimpleDigi", "Neues Textanzeigen-Diagramm", 12},
    MenuItemSpec{S::Diagramme, "SpeedBarNeuesrosenDia", "Neues Windrosen-Diagramm", 13},
    MenuItemSpec{S::Diagramme, "XN2", "-", 0},
    MenuItemSpec{S::Diagramme, "Diagrammlist", "Diagrammliste...", kTagDiagramList, true},
    MenuItemSpec{S::DiagramList, "SpeedBarAllDiasShow", "Alle Diagramme anzeigen", 164},
    MenuItemSpec{S::DiagramList, "SpeedBarAllDiasHide", "Alle Diagramme verstecken", 165},
    MenuItemSpec{S::DiagramList, "XN28", "-", 0},
    MenuItemSpec{S::Diagramme, "XN18", "-", 0},
    MenuItemSpec{S::Diagramme, "SpeedBarGlobalValueList", "Globale Messwertliste", 79},
    MenuItemSpec{S::Diagramme, "SpeedBarGlobalErrorList", "Globale Ereignisliste", 170},
    MenuItemSpec{S::Diagramme, "XN3", "-", 0},
    MenuItemSpec{S::Diagramme, "SpeedBarDiagrammParameter", "Diagrammparameter...", 43},
    MenuItemSpec{S::Diagramme, "SpeedBarDiaLinienzuordnung", "Meßkanalzuordnung...", 48},
    MenuItemSpec{S::Diagramme, "SpeedBarDiaAchsenzuordnung", "Achsenzuordnung...", 49},
    MenuItemSpec{S::Diagramme, "XN4", "-", 0},
    MenuItemSpec{S::Diagramme, "SpeedBarAuswerteAnsicht", "Dia-Zoom auf Maximalgröße", 2},
    MenuItemSpec{S::Diagramme, "SpeedBarAnordnen", "Anordnen", 8},
    MenuItemSpec{S::Diagramme, "SpeedBarUeberlappen", "Überlappen", 9},
    MenuItemSpec{S::Diagramme, "XN5", "-", 0},
    MenuItemSpec{S::Diagramme, "SpeedBarGitter", "Gitter", 44},
    MenuItemSpec{S::Diagramme, "SpeedBarAutoSkalierungXAchse", "Autoskalierung X-Achse", 45},
    MenuItemSpec{S::Diagramme, "SpeedBarAutoSkalierungYAchse", "Autoskalierung Y-Achse", 46},
    MenuItemSpec{S::Diagramme, "SpeedBarTageswechsel", "Tageswechsel", kTagDayChange},
    MenuItemSpec{S::Diagramme, "XN6", "-", 0},
    MenuItemSpec{S::Diagramme, "SpeedBarNaechstesDiagramm", "Nächstes Diagramm", 10},

    MenuItemSpec{S::Visualisierung, "SpeedBarDelPrj", "Projekt löschen...", 129},
    MenuItemSpec{S::Visualisierung, "SpeedBarVisDelDraw", "Aktuelle Zeichnung und Inhalte löschen...", 128},
    MenuItemSpec{S::Visualisierung, "XN37", "-", 0},
    MenuItemSpec{S::Visualisierung, "SpeedBarVisAddDraw", "Zeichnung hinzufügen...", 127},
    MenuItemSpec{S::Visualisierung, "XN21", "-", 0},
    MenuItemSpec{S::Visualisierung, "SpeedBarVisAddLed", "Anzeige hinzufügen...", 130},
    MenuItemSpec{S::Visualisierung, "SpeedBarVisAddBar", "Balken-Anzeige hinzufügen...", 133},
    MenuItemSpec{S::Visualisierung, "SpeedBarVisAddText", "Text-Anzeige hinzufügen...", 132},
    MenuItemSpec{S::Visualisierung, "SpeedBarVisAddRose", "Windrosen-Anzeige hinzufügen...", 134},
    MenuItemSpec{S::Visualisierung, "SpeedBarVisAddTextbox", "Textbox hinzufügen...", 131},

    MenuItemSpec{S::Ausgabe, "SpeedBarDiagrammDrucken", "Diagramm drucken", 60},
    MenuItemSpec{S::Ausgabe, "SpeedBarSeitenansicht", "Seitenansicht", 61},
    MenuItemSpec{S::Ausgabe, "XN10", "-", 0},
    MenuItemSpec{S::Ausgabe, "SpeedBarAutoAuswertung", "Multi-Plot", 51},
    MenuItemSpec{S::Ausgabe, "SpeedBarMessaufbaudrucken", "Meßaufbau drucken", 62},
    MenuItemSpec{S::Ausgabe, "XN27", "-", 160},
    MenuItemSpec{S::Ausgabe, "SpeedBarPardeckProtdrucken", "Meßprotokoll drucken", 161},

    MenuItemSpec{S::Auswerten, "SpeedBarEditVars", "Variablen eingeben/editieren", 68},
    MenuItemSpec{S::Auswerten, "SpeedBarEditRules", "Regeln eingeben/editieren", 69},
    MenuItemSpec{S::Auswerten, "SpeedBarEditFormula", "Formeln eingeben/editieren", 70},
    MenuItemSpec{S::Auswerten, "XN13", "-", 0},
    MenuItemSpec{S::Auswerten, "SpeedBarCalcMittel", "Mittelwertberechnungen", 71},
    MenuItemSpec{S::Auswerten, "SpeedbarCalcSumme", "Summenbildung", 72},
    MenuItemSpec{S::Auswerten, "XN14", "-", 155},
    MenuItemSpec{S::Auswerten, "SpeedbarPPDWert", "PPD-Wert", 73},
    MenuItemSpec{S::Auswerten, "XN25", "-", 25},
    MenuItemSpec{S::Auswerten, "SpeedbarRegression", "Regressionsdiagramm", 24},
    MenuItemSpec{S::Auswerten, "XN34", "-", 192},
    MenuItemSpec{S::Auswerten, "SpeedbarAbwasser", "Auswertung Wasserwirtschaft", 190},
    MenuItemSpec{S::Auswerten, "XN38", "-", 199},
    MenuItemSpec{S::Auswerten, "SpeedBarMKT", "MKT Stabilitätsreport", 198},

    MenuItemSpec{S::Optionen, "SpeedbarJahresPrg", "Jahresplanung", 171},
    MenuItemSpec{S::Optionen, "XN31", "-", 177},
    MenuItemSpec{S::Optionen, "SpeedBarService", "Service-Informationen", 181},
    MenuItemSpec{S::Optionen, "XN32", "-", 182},
    MenuItemSpec{S::Optionen, "SpeedBarPDFExportConfig", "DBF-Export konfigurieren", 193},
    MenuItemSpec{S::Optionen, "SpeedBarPDFExportNow", "Aktuelle Datei nach DBF exportieren", 195},
    MenuItemSpec{S::Optionen, "XN35", "-", 194},
    MenuItemSpec{S::Optionen, "SpeedBarPassworteingabe", "Passworteingabe", 74},
    MenuItemSpec{S::Optionen, "SpeedBarverriegeln", "Verriegeln", 75},
    MenuItemSpec{S::Optionen, "XN15", "-", 156},
    MenuItemSpec{S::Optionen, "SpeedEreignis", "Ereignisprotokoll", 77},
    MenuItemSpec{S::Optionen, "SpeedUnquit", "Nicht quittierte Alarme...", 185},
    MenuItemSpec{S::Optionen, "SpeedSPUnquit", "Beim Speicherauslesen ermittelte Ereignisse...", 200},
    MenuItemSpec{S::Optionen, "XN19", "-", 158},
    MenuItemSpec{S::Optionen, "Speedbarzeitvorgabe", "Systemeinstellungen...", 76},
    MenuItemSpec{S::Optionen, "XN36", "-", 197},
    MenuItemSpec{S::Optionen, "SpeedbarTastenkominationen", "Tastenkombinationen konfigurieren...", 196},
    MenuItemSpec{S::Optionen, "XN30", "-", 183},
    MenuItemSpec{S::Optionen, "SpeedWochenstart", "Wochenstart und Messpause...", 184},
    MenuItemSpec{S::Optionen, "XN33", "-", 188},
    MenuItemSpec{S::Optionen, "SpeedWebServer", "Integrierter Webserver...", 189},
};

}  // namespace

// The table has static storage, so a caller may keep the span for the whole run. toolbarEnabling()
// reads it before the menu items, which puts the button tags without a rule of their own (159, 42,
// 73, 187) ahead of such item tags in its result.
std::span<const ButtonSpec> barButtons() {
    return kButtons;
}

// A caller that builds menus from these rows still has to make the one for Submenu::DiagramList,
// at the item whose holdsDiagramList is set.
std::span<const SubmenuSpec> barSubmenus() {
    return kSubmenus;
}

// Separators are included, so a caller that wants commands filters with isSeparator(). An item
// whose tag has no rule of its own follows the lock alone: 164 is enabled with operator access and
// disabled without it. A tag that is also on a button, such as 41, meets the lock twice, which
// changes nothing the second time.
std::span<const MenuItemSpec> barMenuItems() {
    return kItems;
}

}  // namespace diagrams::toolbar
