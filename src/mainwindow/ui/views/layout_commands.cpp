// TfrmMain: the layout commands of the views panel. Both need a set-up with lines and no running
// measurement; their dialogs are of the layout type and start in the layouts folder, whose last
// chosen folder is stored back. Loading rebuilds the views tree in any case; both refresh the menu.

#include "mainwindow/ui/main_window.h"

#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/layout_file.h"
#include "mainwindow/ui/views/views_panel.h"
#include "mainwindow/ui/visual_wiring.h"
#include "platform/message_target.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>

namespace mainwindow::ui {

namespace {

// Number under which the settings keep the layouts folder. layoutFolder and rememberFolder must
// use the same one, or the dialogs would no longer start where the last file was chosen.
constexpr int kLayoutFolder = 17;
constexpr int kHelpLoadLayout = 2010;
constexpr int kHelpSaveLayout = 2020;

// Writing and reading a layout both pass this value, narrowed to 32 bits. It is how a file is
// matched against the present devices: a read that answers OtherDevices ends in message 1834.
// Changing how it is formed would affect the files already written.
std::int32_t deviceIdentity() {
    return static_cast<std::int32_t>(logger::tables::SystemTables().BuildDeviceKennung());
}

// When no layouts folder is known, the program folder takes its place, so the dialogs are not
// handed an empty path here.
QString layoutFolder() {
    const QString folder = foundation::settings::welcherPfad(kLayoutFolder, true);
    return folder.isEmpty() ? foundation::settings::programmPfad() : folder;
}

// Keeps the folder, not the file: from D:/plant/a.lay it stores D:/plant. Both callers run it
// before the file is touched, so the folder is remembered even if saving or loading then fails,
// and a std::exception while storing does not stop the command.
void rememberFolder(const QString& fileName) {
    try {
        foundation::settings::SetWelcherPfad(kLayoutFolder, QFileInfo(fileName).absolutePath());
    } catch (const std::exception&) {
        // The folder is only a convenience for the next dialog.
    }
}

void errorBox(int id, const char* name) {
    namespace fd = foundation::dialogs;
    fd::ShowMessageBox(foundation::text::GetText(id, QString::fromLatin1(name)), fd::mt::Error, fd::mb::OK,
                       false, 0);
}

// Without a notification hub no measurement counts as running, and the lines alone decide.
bool layoutCommandsAllowed(const diagrams::ui::TMultiDia& multi) {
    const auto* hub = foundation::app::GlobalNotify();
    return !(hub && hub->MessungLaeuft()) && multi.GetHasLines();
}

}  // namespace

void TfrmMain::LayoutSpeichernunter() {
    if (!layoutCommandsAllowed(*MultiDia))
        return;
    const QString folder = layoutFolder();
    // chooseLayoutToSave, when set, replaces the file dialog, and only it receives the help
    // number. An empty answer means that nothing was chosen: then neither the folder nor a file is
    // written, but the menu is still refreshed.
    const QString chosen = chooseLayoutToSave ? chooseLayoutToSave(folder, kHelpSaveLayout)
                                              : foundation::dialogs::chooseFileToSave(
                                                    this, folder, foundation::dialogs::layoutFiles());
    if (!chosen.isEmpty()) {
        rememberFolder(chosen);
        SaveLayoutFile(chosen);
    }
    core_->UpdateMenuItems();
}

void TfrmMain::SaveLayoutFile(const QString& fileName) {
    LayoutBlocks blocks;
    // The diagram list block of documents (`LayoutfileStreamOut`), with its answer.
    blocks.writeDiagrams = [multi = MultiDia](QIODevice& stream) { return multi->SaveToFile(stream); };
    // Without a picture-screen project the writer stays empty, and the layout is written with the
    // diagram block alone to offer.
    if (diagrams::ui::tVisualPrj* project = visualProject())
        blocks.writeVisualisation = [project](QIODevice& stream) {
            return project->LayoutfileStreamOut(stream);
        };
    // The qualified name is needed: inside the class the plain name finds this method, not the
    // free function that writes the file.
    const LayoutWrite written = mainwindow::SaveLayoutFile(fileName, deviceIdentity(), blocks,
                                                           foundation::settings::BakDateienanlegen());
    // Every result other than Written is reported by message and not by a box from here.
    if (written != LayoutWrite::Written)
        platform::postMessage(platform::mainMessageTarget(), foundation::main_messages::kFileError);
    core_->UpdateMenuItems();
}

void TfrmMain::LayoutOeffnenClick() {
    if (!layoutCommandsAllowed(*MultiDia))
        return;
    const QString folder = layoutFolder();
    const QString chosen = chooseLayoutToOpen ? chooseLayoutToOpen(folder, kHelpLoadLayout)
                                              : foundation::dialogs::chooseFileToOpen(
                                                    this, folder, foundation::dialogs::layoutFiles());
    if (!chosen.isEmpty()) {
        rememberFolder(chosen);
        OeffnelayoutFile(chosen);
    }
    // Must follow the read, so that the tree lists the diagrams as the file left them. It also
    // runs after a cancelled dialog.
    Panel2->InitVirtualTreeAndPanel();
    core_->UpdateMenuItems();
}

void TfrmMain::OeffnelayoutFile(const QString& fileName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    // Undoes both settings on every way out, an exception from a block reader included. Qt stacks
    // override cursors, so the one set above needs exactly one restore.
    const auto restore = qScopeGuard([this] {
        setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    LayoutBlocks blocks;
    blocks.readDiagrams = [multi = MultiDia](QIODevice& stream) {
        return multi->LayoutfileStreamIn(&stream);
    };
    if (diagrams::ui::tVisualPrj* project = visualProject())
        blocks.readVisualisation = [project](QIODevice& stream) {
            return project->LayoutfileStreamIn(&stream);
        };
    switch (mainwindow::OeffnelayoutFile(fileName, deviceIdentity(), blocks)) {
        case LayoutRead::NotALayout:
            errorBox(1833, "StResViewsTree7");
            break;
        case LayoutRead::OtherDevices:
            errorBox(1834, "StResViewsTree8");
            break;
        default:
            // Read, damaged (the block's owner reported it) or not opened (silently).
            break;
    }
}

}  // namespace mainwindow::ui
