// TfrmMain: the hot-key procedures and what follows a change of the interface language.

#include "mainwindow/ui/main_window.h"

#include "diagrams/ui/multi_dia.h"
#include "events/store/event_record.h"
#include "foundation/text/lang.h"
#include "mainwindow/help_map.h"
#include "mainwindow/main_services.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/ui/valuelist/own_lists.h"

#include <map>

namespace mainwindow::ui {

namespace {

QString catalogueText(int id, const QString& name) {
    return foundation::text::GetText(id, name);
}

}  // namespace

void TfrmMain::registerHotKeyProcs() {
    THotKeyProcs& procs = core_->hotKeyProcs();
    diagrams::ui::TMultiDia* multi = MultiDia;
    // In the order of their catalogue entries, each under its entry's text.
    const std::map<std::int32_t, THotKeyProcs::Procedure> procedures{
        {hot_key::kShowEventLog, [multi] { multi->ZeigeEvents(); }},
        {hot_key::kPrintEventLists, [multi] { multi->PrintEvents(true); }},
        {hot_key::kPrintSelectedEvent, [multi] { multi->AktivenEventEintragDrucken(); }},
        // The events from the missing-time marker to one second after it: all of them.
        {hot_key::kPrintAllEvents,
         [multi] { multi->PrintTimedEvents(events::kNoTime, events::kNoTime + 1); }},
        {hot_key::kShowUnacknowledged, [multi] { multi->ZeigeUnquitEvents(); }},
        {hot_key::kShowValueList, [this] { ownLists_->MessdatenListeFuerAlle(false); }},
        {hot_key::kPrintValueList,
         [this] {
             if (TfrmMainList* list = ownLists_->MessdatenListeFuerAlle(false))
                 list->PrintValueList();
         }},
    };
    for (const HotKeyCatalogueEntry& entry : hotKeyCatalogue())
        procs.registerHotKeyProc(entry.id, procedures.at(entry.id), catalogueText);
}

void TfrmMain::HotKeyPressed(std::int32_t id) {
    core_->hotKeyProcs().HotKeyPressed(id);
}

void TfrmMain::LanguageWizard1AfterChange(int language) {
    core_->setHelpFile(helpFolder());
    MultiDia->UpdateDialistMenu();
    if (const auto& changed = mainServices().windows.languageChanged)
        changed(language);
    core_->hotKeyProcs().LanguageChanged(catalogueText);
    core_->UpdateMenuItems();
}

}  // namespace mainwindow::ui
