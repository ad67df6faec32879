/*
 * Works out which parts of the options dialog are enabled and carries out its OK.
 * currentOptionsAccess takes a snapshot of the accounts, and optionsEnabling depends on nothing
 * but that snapshot and the check boxes, so it can be called again after each click. The two Write
 * functions store the values and then bring what depends on them up to date.
 */
#include "foundation/app/options_rules.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"

namespace foundation::app {

OptionsAccess currentOptionsAccess() {
    OptionsAccess a;
    a.withAccounts = userAccounts() != nullptr;
    a.systemOpen = SystemOffen();
    a.plainUser = RoleIsUser();
    a.master = RoleIsMaster();
    return a;
}

OptionsEnabling optionsEnabling(const OptionsAccess& access, const OptionsChecks& checks) {
    OptionsEnabling e;
    const bool configure = access.withAccounts && access.mayConfigure();
    e.pages[0] = true;
    e.pages[6] = true;
    // With accounts, pages 1 to 5 share the one answer in configure. Without them pages 1 and 5
    // join 0 and 6, while 2 to 4 keep their default of false.
    if (access.withAccounts) {
        for (int page = 1; page <= 5; ++page)
            e.pages[static_cast<std::size_t>(page)] = configure;
    } else {
        e.pages[1] = true;
        e.pages[5] = true;
    }
    e.eventControls = checks.useEV;
    if (access.withAccounts) {
        e.externalAlarm = checks.useEV && configure;
        e.autoPrint = checks.useEV && configure;
    } else {
        e.externalAlarm = checks.useEV;
        e.autoPrint = false;
        e.clearRelayAssignments = true;
    }
    // Each "Konfigurieren..." button while its box is checked and enabled.
    e.externalConfigure = e.externalAlarm && checks.email;
    e.autoPrintConfigure = e.autoPrint && checks.quitAutoPrint;
    // configure is false without accounts, so the panel stays off there, in step with
    // clearRelayAssignments.
    e.relayPanel = e.eventControls && configure && checks.useRelais;
    e.zipRunErrors = e.pages[1] && checks.createRunErrors;
    return e;
}

int otherNameLengthAfterRaise(int raised, int other) {
    // Raising one length to 10 while the other is 7 makes 17, so 6 comes back. It gives way by one
    // only, which fits a raise in single steps.
    return raised + other > kNameLengthBudget ? other - 1 : other;
}

bool validateNameLengths(int& deviceLength, int& channelLength) {
    if (deviceLength == 0 && channelLength == 0)
        channelLength = kNameLengthBudget;
    return deviceLength + channelLength <= kNameLengthBudget;
}

void WriteOptions(const settings::OptionValues& values) {
    settings::writeOptionKeys(values);
    const tGlobalNotifyObject* hub = GlobalNotify();
    const bool measuring = hub && hub->MessungLaeuft();
    // Compared before the new reduction is stored below, while the cached flag can still differ
    // from it.
    if (measuring && settings::cachedSettings().screenReduction && !values.screenReduction) {
        if (DiagramManager* diagrams = services().diagrams)
            diagrams->InvalidateLineDias();
    }
    settings::writeDrawingAndNameKeys(values);
    settings::ReadRelaisVars();
    settings::RequeryZeit();
}

void WriteAutoAlarmPrintSettings(const settings::AutoAlarmPrintSettings& s) {
    // Stored first, so that the reload works with the new rules.
    settings::writeAutoAlarmPrintSettings(s);
    if (AlarmServices* alarms = services().alarms)
        alarms->reloadAlarmPrintoutRules();
}

}  // namespace foundation::app
