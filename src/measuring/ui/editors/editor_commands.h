#pragma once
// The commands that open the editors and the derived-line dialogs, each with its rule for when it is
// offered and enabled: never while a measurement runs, only with the system open and not for the
// plain user role; the variables and rules editors need lines, the averaging and sum dialogs samples;
// the rules editor is offered only with isHalvorSpec. Main thread.

#include "measuring/formula/var_tab.h"
#include "measuring/line/dline_parts.h"

#include <optional>

class QWidget;

namespace measuring::editors {

bool varsEditorEnabled();
bool rulesEditorOffered();
bool rulesEditorEnabled();
bool meanDialogEnabled();
bool sumDialogEnabled();

// Modal. The formula entry hands its own table to the variables editor.
void openVarsEditor(QWidget* parent, formula::VarTabPtr* table = nullptr);
void openRulesEditor(QWidget* parent);
void openMeanDialog(QWidget* parent);
void openSumDialog(QWidget* parent);
// The comfort-value parameters on OK; nothing on cancel.
std::optional<line::TPdParams> askPdWertVars(QWidget* parent);

}  // namespace measuring::editors
