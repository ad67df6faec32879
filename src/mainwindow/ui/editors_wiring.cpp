/*
 * Fills the service tables with four measuring commands, keyed by command name: an action that
 * receives the window and a query that tells whether the command is enabled. The rules editor
 * alone also gets an offered query. Nothing is opened here; the entries call into
 * measuring::editors when they are used.
 */
#include "mainwindow/ui/editors_wiring.h"

#include "measuring/ui/editors/editor_commands.h"

namespace mainwindow::ui {

void wireMeasuringEditors(MainServices& s) {
    namespace editors = measuring::editors;
    s.commands[QStringLiteral("SpeedBarEditVars")] = [](QWidget* window) { editors::openVarsEditor(window); };
    s.commandEnabled[QStringLiteral("SpeedBarEditVars")] = [] { return editors::varsEditorEnabled(); };
    s.commands[QStringLiteral("SpeedBarEditRules")] = [](QWidget* window) {
        editors::openRulesEditor(window);
    };
    s.commandEnabled[QStringLiteral("SpeedBarEditRules")] = [] { return editors::rulesEditorEnabled(); };
    s.commandOffered[QStringLiteral("SpeedBarEditRules")] = [] { return editors::rulesEditorOffered(); };
    s.commands[QStringLiteral("SpeedBarCalcMittel")] = [](QWidget* window) {
        editors::openMeanDialog(window);
    };
    s.commandEnabled[QStringLiteral("SpeedBarCalcMittel")] = [] { return editors::meanDialogEnabled(); };
    // Spelled with a small b, unlike the other names; the key is case-sensitive, so both entries
    // must match.
    s.commands[QStringLiteral("SpeedbarCalcSumme")] = [](QWidget* window) { editors::openSumDialog(window); };
    s.commandEnabled[QStringLiteral("SpeedbarCalcSumme")] = [] { return editors::sumDialogEnabled(); };
}

}  // namespace mainwindow::ui
