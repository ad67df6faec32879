/*
 * Decides when the measurement editors are available and runs them as dialogs that block until
 * closed. The enabling checks share one editing condition and add what the line list must hold.
 * The open functions do not repeat these checks, so a caller has to ask first.
 */
#include "measuring/ui/editors/editor_commands.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"
#include "measuring/ui/editors/mean_para.h"
#include "measuring/ui/editors/pd_wert_vars.h"
#include "measuring/ui/editors/rules_select.h"
#include "measuring/ui/editors/sum_para.h"
#include "measuring/ui/editors/vars_select.h"

namespace measuring::editors {

namespace {

bool measurementRuns() {
    const foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
    // Either source is enough to block editing; without a hub the line list alone decides.
    return list::MultiLine().Messung() || (hub != nullptr && hub->MessungLaeuft());
}

// No measurement runs and the logged-on user may change the set-up.
bool mayEdit() {
    return !measurementRuns() && foundation::SystemOffen() && !foundation::RoleIsUser();
}

}  // namespace

bool varsEditorEnabled() {
    return mayEdit() && list::MultiLine().HasLines();
}

bool rulesEditorOffered() {
    return services().options.isHalvorSpec;
}

bool rulesEditorEnabled() {
    // The option is tested first, so without it the rules editor stays disabled whatever the other
    // conditions say.
    return rulesEditorOffered() && mayEdit() && list::MultiLine().HasLines();
}

bool meanDialogEnabled() {
    // Depends on HasDatas, unlike the variables and rules editors, which need only HasLines.
    return mayEdit() && list::MultiLine().HasDatas();
}

bool sumDialogEnabled() {
    return mayEdit() && list::MultiLine().HasDatas();
}

void openVarsEditor(QWidget* parent, formula::VarTabPtr* table) {
    TfrmVarsSelect editor(parent, table);
    editor.exec();
}

void openRulesEditor(QWidget* parent) {
    TfrmRulesSelect editor(parent);
    editor.exec();
}

void openMeanDialog(QWidget* parent) {
    TfrmMittelPara dialog(parent);
    dialog.exec();
}

void openSumDialog(QWidget* parent) {
    TfrmSummePara dialog(parent);
    dialog.exec();
}

std::optional<line::TPdParams> askPdWertVars(QWidget* parent) {
    TfrmPdWertVars dialog(parent);
    // Leaving the dialog without accepting yields no parameters, which callers must tell apart
    // from a filled result.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    line::TPdParams params;
    dialog.getVars(params);
    return params;
}

}  // namespace measuring::editors
