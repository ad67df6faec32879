// TfrmMain: the hot-key procedures and what follows a change of the interface language.

#include "mainwindow/ui/main_window.h"

#include "diagrams/ui/multi_dia.h"
#include "events/store/event_record.h"
#include "foundation/app/user_messages.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_switcher.h"
#include "mainwindow/hot_keys/hot_key_registry.h"
#include "mainwindow/program/help_map.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/ui/hot_keys/x11_hot_key_manager.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "mainwindow/ui/views/views_panel.h"

#include <QDir>

#include <map>

namespace mainwindow::ui {

namespace {

QString catalogueText(int id, const QString& name) {
    return foundation::text::GetText(id, name);
}

// The program's hot-key registry, made at the first start of the window.
TCVHotKeyProcs& programHotKeyRegistry() {
    if (TCVHotKeyProcs* existing = CVHotKeyProcs())
        return *existing;
    TCVHotKeyProcs::Host host;
    host.file = QDir(foundation::settings::programmPfad()).filePath(QStringLiteral("HotKeys.hks"));
    host.dunmoreVariant = readInstallationOptions().dunmoreVariant;
    host.warn = [](int id, const QString& name) {
        namespace mb = foundation::dialogs::mb;
        foundation::dialogs::ShowMessageBox(catalogueText(id, name), foundation::dialogs::mt::Warning, mb::OK,
                                            false, 0);
    };
    // At exit too the program's receiver is still there: the line reaches the log window and the text log.
    host.log = [](const QString& text) { foundation::app::logMessage(text); };
    installCVHotKeyProcs(std::make_unique<TCVHotKeyProcs>(createHotKeyManager(), std::move(host)));
    return *CVHotKeyProcs();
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
    // The keys of the registered procedures, bound and grabbed by the registry.
    TCVHotKeyProcs& registry = programHotKeyRegistry();
    procs.EnumHotKeyProcs([&registry](const HotKeyProc& proc) {
        registry.registerHotKeyProc(proc.displayText, proc.id, proc.catalogueName);
    });
    registry.SetHotKeyPressed([this](TCVHotKeyProcs&, std::uint32_t, std::int32_t id, HotKeyRecord&) {
        HotKeyPressed(id);
    });
}

void TfrmMain::HotKeyPressed(std::int32_t id) {
    core_->hotKeyProcs().HotKeyPressed(id);
}

void TfrmMain::LanguageWizard1AfterChange(int language) {
    core_->setHelpFile(helpFolder());
    MultiDia->UpdateDialistMenu();
    // The tree's roots and reports are catalogue texts.
    Panel2->InitVirtualTreeAndPanel();
    if (const auto& changed = mainServices().windows.languageChanged)
        changed(language);
    core_->hotKeyProcs().LanguageChanged(catalogueText);
    if (TCVHotKeyProcs* registry = CVHotKeyProcs()) {
        registry->EnumHotKeyProcs([](TCVHotKeyProcs&, HotKeyRecord& record) {
            if (record.catalogueName.isEmpty())
                return;
            int id = 0;
            for (const HotKeyCatalogueEntry& entry : hotKeyCatalogue())
                if (record.catalogueName == QLatin1String(entry.catalogueName))
                    id = entry.catalogueId;
            const QString text = catalogueText(id, record.catalogueName);
            if (!text.isEmpty() && text != foundation::text::kNoStrResFound)
                record.name = text;
        });
    }
    core_->UpdateMenuItems();
}

}  // namespace mainwindow::ui
