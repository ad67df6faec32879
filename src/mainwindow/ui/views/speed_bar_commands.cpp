// TfrmMain: the table of the diagram toolbar's commands that the window carries out
// (`MultiDia1CallSpeedBarFunction`). Every id of the table counts as handled, also when its command
// finds nothing to do (196 without the hot keys of the installation); any other id is the diagram
// manager's. Commands whose window comes with another part run their menu entry, which stays
// without a command (and the toolbar entry without effect) until that part installs it.

#include "mainwindow/ui/main_window.h"

#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/visual/bild_select_dialog.h"
#include "diagrams/ui/visual/visual_line_add_dialog.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/ui/hot_keys/hot_key_configuration.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "mainwindow/ui/visual_wiring.h"

namespace mainwindow::ui {

namespace {

namespace fd = foundation::dialogs;

bool askYesNo(int id, const char* name, std::uint8_t type) {
    const QString text = foundation::text::GetText(id, QString::fromLatin1(name));
    return fd::ShowMessageBox(text, type, fd::mb::Yes | fd::mb::No, false, 0) == fd::mr::Yes;
}

}  // namespace

void TfrmMain::installSpeedBarCommands() {
    const auto entry = [this](const char* name) {
        return [this, command = QString::fromLatin1(name)] {
            if (hasCommand(command))
                runCommand(command);
        };
    };
    const auto addViews = [this](std::uint8_t kind) { return [this, kind] { AddBasicView(kind); }; };
    speedBarCommands_ = {
        {22,
         [this] {
             core_->setBackgroundVisible(!core_->backgroundVisible());
             writeBackgroundVisible(core_->backgroundVisible());
         }},
        {79, [this] { ownLists_->MessdatenListeFuerAlle(false); }},
        {170, [this] { ownLists_->MessdatenListeFuerAlle(true); }},
        {127,
         [this] {
             diagrams::ui::TfrmBildSelect dialog(visualProject(), this);
             dialog.exec();
         }},
        {128,
         [] {
             if (askYesNo(1965, "StResDeleteDrawing", fd::mt::Confirmation))
                 if (diagrams::ui::tVisualPrj* project = visualProject())
                     project->DeleteCurrent();
         }},
        {129,
         [] {
             if (askYesNo(1966, "StResDeleteVProjekt", fd::mt::Warning))
                 if (diagrams::ui::tVisualPrj* project = visualProject())
                     project->ClearAll();
         }},
        {130, addViews(0)},
        {132, addViews(1)},
        {134, addViews(2)},
        {133, addViews(3)},
        {131,
         [] {
             if (diagrams::ui::tVisualPrj* project = visualProject())
                 project->AddSquareView(false);
         }},
        {189, entry("ConfigureWebServer")},
        {190, entry("SelbrookReport")},
        {196,
         [this] {
             // Hot keys are configured only in the installations that offer them.
             if (readInstallationOptions().dunmoreVariant)
                 HotKeyConfig(this);
         }},
        {198, [this] { core_->target().post(foundation::main_messages::kMktDialog); }},
    };
}

void TfrmMain::speedBarCommand(std::int32_t tag, bool& handled) {
    const auto command = speedBarCommands_.find(tag);
    handled = command != speedBarCommands_.end();
    if (handled)
        command->second();
}

void TfrmMain::AddBasicView(std::uint8_t viewKind) {
    if (!MultiDia->GetHasLines())
        return;
    diagrams::ui::TfrmVisualLineAdd dialog(visualProject(), this);
    dialog.SetViewType(viewKind);
    dialog.exec();
}

}  // namespace mainwindow::ui
